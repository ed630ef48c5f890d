#include "expressions/ExpressionConstruction.h"

#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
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
    // The journal keeps every expression an entry replaced alive until the end: a text
    // built again under the same key («a=1;a+a» is kept as «(1)+(1)») is held twice.
    MemoryCharge replaced;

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
// The clock of Expression::lastUse.
std::atomic<std::uint64_t> useClock{0};

// On while the reading pass runs: expressions are parsed and read, not made.
thread_local bool readingOnly = false;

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

// What keeping an entry costs besides the expression itself: the shared control block,
// the dictionary's node and bucket, the rollback journal's entry with its copy of the
// key, and the allocator's headers.
constexpr std::size_t kEntryOverhead = 256;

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
        if (ExpressionPtr built = buildIfSmall(text, expressions)) return built;
        if (ExpressionPtr undefined = readAsUndefined(text, expressions)) return undefined;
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
        if (found != expressions->end() && found->second) {
            found->second->lastUse_ = useClock.fetch_add(1, std::memory_order_relaxed) + 1;
            return found->second;
        }
    }
    std::shared_ptr<Expression> expression = Expression::finalClassForString(text).create();
    expression->rawString_ = std::move(cleaned);
    expression->titleRawString_ = text;
    expression->parseRawStringWithExpressions(expressions);
    if (readingOnly)
        expression->reading_ = expression->readProfileWithExpressions(expressions);
    else
        expression->makeProfileWithExpressions(expressions);
    expression->memoryBytes_ = estimateBytes(*expression);
    expression->lastUse_ = useClock.fetch_add(1, std::memory_order_relaxed) + 1;
    if (expressions) store(*expressions, expression);
    return expression;
}

// Most texts take little work and memory, and reading them first would double their
// cost: they are built within a small budget of their own, and only a text that needs
// more is taken back, read, and then built in full. Under limits no larger than that
// budget, the text is read first.
ExpressionPtr ExpressionConstruction::buildIfSmall(const std::string& text, ExpressionDictionary* expressions) {
    constexpr std::uint64_t kSmallWork = 1'000'000;
    constexpr std::size_t kSmallMemory = std::size_t(16) << 20;
    EvaluationLimits small = EvaluationBudget::limits();
    const std::size_t held = EvaluationBudget::heldBytes();
    if (held >= small.maxMemoryBytes || (small.maxWork <= kSmallWork && small.maxMemoryBytes - held <= kSmallMemory))
        return nullptr;
    small.maxWork = std::min(small.maxWork, kSmallWork);
    small.maxMemoryBytes = std::min(small.maxMemoryBytes, held + kSmallMemory);
    ExpressionPtr built;
    std::uint64_t work = 0;
    try {
        const EvaluationBudget budget(small);
        built = build(text, expressions);
        work = EvaluationBudget::workCharged();
    } catch (const EvaluationAborted& aborted) {
        if (aborted.reason() != EvaluationAborted::Reason::TooMuchWork &&
            aborted.reason() != EvaluationAborted::Reason::TooMuchMemory)
            throw;
    }
    if (built) {
        // The work done counts in the budget the caller set.
        EvaluationBudget::chargeWork(work);
        return built;
    }
    session->rollback();
    session->replaced.shrink(std::numeric_limits<std::size_t>::max());
    return nullptr;
}

// A text with a part that cannot be read («dieMult(6d20,395)+x») is undefined however
// its dice come out, so it is read first, into a dictionary of its own, and nothing is
// made when that shows it. What the reading made whole (the unread parts, numbers,
// the undefined result) is kept as a build would keep it, so that diagnoseText finds
// the unread parts in the dictionary.
ExpressionPtr ExpressionConstruction::readAsUndefined(const std::string& text, ExpressionDictionary* expressions) {
    if (expressions) {
        const auto found = expressions->find(Expression::cleanString(text));
        if (found != expressions->end() && found->second) return nullptr;
    }
    ExpressionDictionary reading(ExpressionDictionary::Use::Working);
    ExpressionPtr read;
    {
        readingOnly = true;
        struct ReadingReset {
            ~ReadingReset() { readingOnly = false; }
        } reset;
        read = build(text, &reading);
    }
    if (!read->readsAsUndefined()) return nullptr;
    if (expressions) {
        for (const auto& [key, expression] : reading) {
            if (expression && expression->reading() != Expression::Reading::Unknown) store(*expressions, expression);
        }
    }
    return read;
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
        if (previous != expressions.end() && previous->second) session->replaced.grow(previous->second->memoryBytes());
        session->journal.emplace_back(
            key, previous == expressions.end() ? std::nullopt : std::optional<ExpressionPtr>(previous->second));
    }
    expressions.assign(key, expression);
    // Over the budget, the rollback takes the entry back out of the kept dictionary.
    EvaluationBudget::checkMemory();
}

// The key is held three times: as the raw text, the dictionary's key and the journal's.
std::size_t ExpressionConstruction::estimateBytes(const Expression& expression) {
    const Profile& profile = expression.profileReference();
    return kEntryOverhead + expression.partBytes() + 3 * Expression::stringBytes(expression.rawString()) +
           Expression::stringBytes(expression.titleRawString()) + Expression::stringBytes(profile.comparatorString()) +
           profile.rawEvaluations().capacity() * sizeof(Evaluation);
}

}  // namespace kestro
