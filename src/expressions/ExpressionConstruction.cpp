#include "expressions/ExpressionConstruction.h"

#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kestro {

namespace {

// Thrown past the nesting bound and caught by the outermost construction only.
struct NestingTooDeep {};

// What the outermost construction of a thread keeps while it runs.
struct ConstructionSession {
    ExpressionDictionary* root = nullptr;
    // Every entry stored in the root dictionary, with what was there before (absent: none).
    std::vector<std::pair<std::string, std::optional<ExpressionPtr>>> journal;
    int depth = 0;

    void rollback() {
        for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry) {
            if (entry->second) {
                root->assign(entry->first, *entry->second);
            } else {
                root->erase(entry->first);
            }
        }
        journal.clear();
    }
};

thread_local ConstructionSession* session = nullptr;

class DepthGuard {
public:
    DepthGuard() {
        if (++session->depth > ExpressionConstruction::kMaxNesting) {
            --session->depth;
            throw NestingTooDeep{};
        }
    }
    ~DepthGuard() { --session->depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Every level of parentheses costs at least one level of construction, so a text
// nested deeper than the levels left can be refused before any work is done.
int parenthesisDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    for (const char c : text) {
        if (c == '(') deepest = std::max(deepest, ++depth);
        if (c == ')') --depth;
    }
    return deepest;
}

// A rough per-entry overhead: the map node, the shared control block, the profile's
// fixed fields and styles.
constexpr std::size_t kEntryOverhead = 512;

}  // namespace

ExpressionPtr ExpressionConstruction::construct(const std::string& text, ExpressionDictionary* expressions) {
    if (!session) return constructOutermost(text, expressions);
    const DepthGuard guard;
    return build(text, expressions);
}

ExpressionPtr ExpressionConstruction::constructOutermost(const std::string& text, ExpressionDictionary* expressions) {
    std::optional<EvaluationBudget> budget;
    if (!EvaluationBudget::active()) budget.emplace();
    ConstructionSession current;
    current.root = expressions;
    const EvaluationBudget::KeptMemory kept(expressions ? &expressions->runningMemoryBytes() : nullptr);
    session = &current;
    struct SessionReset {
        ~SessionReset() { session = nullptr; }
    } reset;
    try {
        return build(text, expressions);
    } catch (const NestingTooDeep&) {
        current.rollback();
        auto blank = std::make_shared<Expression>();
        blank->rawString_ = Expression::cleanString(text);
        blank->titleRawString_ = text;
        blank->diagnostic_ = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return blank;
    } catch (...) {
        current.rollback();
        throw;
    }
}

// Steps: 1 clean, 2 look up, 3 pick the class and set the texts, 4 parse, 5 make the
// profile and title it, 6 store.
ExpressionPtr ExpressionConstruction::build(const std::string& text, ExpressionDictionary* expressions) {
    EvaluationBudget::checkpoint();
    checkNesting(text);
    std::string cleaned = Expression::cleanString(text);
    if (expressions) {
        const auto found = expressions->find(cleaned);
        if (found != expressions->end() && found->second) return found->second;
    }
    std::shared_ptr<Expression> expression = Expression::finalClassForString(text).create();
    expression->rawString_ = std::move(cleaned);
    expression->titleRawString_ = text;
    expression->parseRawStringWithExpressions(expressions);
    expression->makeProfileWithExpressions(expressions);
    expression->memoryBytes_ = estimateBytes(*expression);
    if (expressions) store(*expressions, expression);
    return expression;
}

void ExpressionConstruction::checkNesting(std::string_view text) {
    if (session && session->depth + parenthesisDepth(text) > kMaxNesting) throw NestingTooDeep{};
}

ExpressionConstruction::FreshNesting::FreshNesting() {
    if (!session) return;
    saved_ = session->depth;
    session->depth = 0;
}

ExpressionConstruction::FreshNesting::~FreshNesting() {
    if (session) session->depth = saved_;
}

void ExpressionConstruction::store(ExpressionDictionary& expressions, const ExpressionPtr& expression) {
    const std::string& key = expression->rawString();
    if (&expressions == session->root) {
        const auto previous = expressions.find(key);
        session->journal.emplace_back(
            key, previous == expressions.end() ? std::nullopt : std::optional<ExpressionPtr>(previous->second));
    }
    expressions.assign(key, expression);
    // Over the budget, the rollback takes the entry back out of the kept dictionary.
    EvaluationBudget::checkMemory();
}

std::size_t ExpressionConstruction::estimateBytes(const Expression& expression) {
    return kEntryOverhead + expression.rawString().capacity() + expression.titleRawString().capacity() +
           expression.profileReference().evaluations().size() * sizeof(Evaluation);
}

}  // namespace kestro
