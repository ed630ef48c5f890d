#include "expressions/ExpressionDictionary.h"

#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestro {

ExpressionDictionary& ExpressionDictionary::operator=(const ExpressionDictionary& other) {
    if (this == &other) return *this;
    const std::size_t before = bytes_;
    entries_ = other.entries_;
    bytes_ = other.bytes_;
    // working_ is not copied, so the target keeps its own use and swaps its old total for the new
    // one.
    if (working_) {
        EvaluationBudget::removeWorkingBytes(before);
        EvaluationBudget::addWorkingBytes(bytes_);
    }
    return *this;
}

ExpressionDictionary::~ExpressionDictionary() {
    if (working_) EvaluationBudget::removeWorkingBytes(bytes_);
}

void ExpressionDictionary::assign(const std::string& key, ExpressionPtr expression) {
    const std::size_t added = entryBytes(key, expression);
    const auto [entry, inserted] = entries_.try_emplace(key, expression);
    std::size_t removed = 0;
    if (!inserted) {
        // Measured before the old pointer is overwritten: replacing 600 bytes by 700 adds 100 to
        // the total.
        removed = entryBytes(key, entry->second);
        entry->second = std::move(expression);
    }
    account(added, removed);
}

void ExpressionDictionary::erase(const std::string& key) {
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return;
    const std::size_t removed = entryBytes(key, entry->second);
    entries_.erase(entry);
    account(0, removed);
}

void ExpressionDictionary::clear() {
    entries_.clear();
    account(0, bytes_);
}

void ExpressionDictionary::evictLeastRecentlyUsed(std::size_t bytes) {
    std::vector<std::pair<std::uint64_t, const std::string*>> unheld;
    while (bytes_ > bytes) {
        unheld.clear();
        for (const auto& [key, expression] : entries_) {
            if (!expression || expression.use_count() == 1)
                unheld.emplace_back(expression ? expression->lastUse() : 0, &key);
        }
        if (unheld.empty()) return;
        std::sort(unheld.begin(), unheld.end());
        // Erasing one entry leaves the keys of the others in place.
        for (const auto& [lastUse, key] : unheld) {
            if (bytes_ <= bytes) return;
            erase(std::string(*key));
        }
    }
}

std::size_t ExpressionDictionary::entryBytes(const std::string& key, const ExpressionPtr& expression) {
    // A null entry weighs 0, key included, both when stored and when removed.
    return expression ? expression->memoryBytes() + key.size() : 0;
}

void ExpressionDictionary::account(std::size_t added, std::size_t removed) {
    bytes_ = bytes_ + added - removed;
    if (!working_) return;
    EvaluationBudget::addWorkingBytes(added);
    EvaluationBudget::removeWorkingBytes(removed);
}

}  // namespace kestro
