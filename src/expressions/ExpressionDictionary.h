#pragma once

// ExpressionDictionary, the memory of built expressions from cleaned text to expression,
// and the memory it keeps: «3d6» built twice is found the second time.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace kestro {

class Expression;
using ExpressionPtr = std::shared_ptr<const Expression>;

// The caller-owned memory of built expressions, from cleaned text to expression.
// A null entry counts as absent. It keeps the running total of what its entries hold
// (Expression::memoryBytes plus the key), so a budget check costs nothing however many
// expressions a long batch has kept:
//
//   ExpressionDictionary expressions;
//   expressions.assign("", blank);            // memoryBytes() grows by blank's bytes
//   expressions.erase("");                    // and shrinks back to 0
//
// A working dictionary (one an expression builds into for itself, never kept) also
// counts its total as working memory of the evaluation while it lives.
class ExpressionDictionary {
public:
    using Entries = std::unordered_map<std::string, ExpressionPtr>;
    using const_iterator = Entries::const_iterator;
    enum class Use { Kept, Working };

    ExpressionDictionary() = default;
    explicit ExpressionDictionary(Use use) : working_(use == Use::Working) {}
    // A copy is always a kept dictionary: it is a snapshot, never an evaluation's own.
    ExpressionDictionary(const ExpressionDictionary& other) : entries_(other.entries_), bytes_(other.bytes_) {}
    ExpressionDictionary& operator=(const ExpressionDictionary& other);
    ~ExpressionDictionary();

    const_iterator find(const std::string& key) const { return entries_.find(key); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const ExpressionPtr& at(const std::string& key) const { return entries_.at(key); }
    bool contains(const std::string& key) const { return entries_.contains(key); }
    std::size_t count(const std::string& key) const { return entries_.count(key); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Stores `expression` under `key`, replacing what was there.
    void assign(const std::string& key, ExpressionPtr expression);
    void erase(const std::string& key);
    void clear();

    // Removes the least recently used entries (Expression::lastUse) until the entries
    // hold at most `bytes`, or nothing more can go. Only entries nothing else holds go,
    // so the memory they stood for is freed: an operand goes once the expressions built
    // on it have gone. A long batch keeps its recent work and never outgrows its budget.
    void evictLeastRecentlyUsed(std::size_t bytes);

    // What the entries hold, in bytes; the reference follows every change.
    std::size_t memoryBytes() const { return bytes_; }
    const std::size_t& runningMemoryBytes() const { return bytes_; }

    friend bool operator==(const ExpressionDictionary& a, const ExpressionDictionary& b) {
        return a.entries_ == b.entries_;
    }

private:
    static std::size_t entryBytes(const std::string& key, const ExpressionPtr& expression);
    void account(std::size_t added, std::size_t removed);

    Entries entries_;
    std::size_t bytes_ = 0;
    bool working_ = false;
};

}  // namespace kestro
