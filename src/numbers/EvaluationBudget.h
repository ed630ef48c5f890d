#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestro {

// The one thing the core reports by exception: a computation that was cancelled or
// would exceed its resource budget. Front ends catch it and tell the user plainly;
// nothing half-built is kept.
class EvaluationAborted : public std::runtime_error {
public:
    enum class Reason { Cancelled, TooManyOutcomes, TooMuchWork, TooMuchMemory };
    EvaluationAborted(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Limits for one evaluation; the defaults suit a machine with a few gigabytes to spare.
struct EvaluationLimits {
    // Outcomes collected by one combination step (pairs before condensing) or held by one profile.
    std::size_t maxOutcomes = 20'000'000;
    // Work units (roughly one per outcome pair or per pool state visited) for one evaluation.
    std::uint64_t maxWork = 4'000'000'000ULL;
    // Bytes of profiles kept by one expressions dictionary.
    std::size_t maxDictionaryBytes = std::size_t(4) << 30;
};

// Installs limits and a cancellation flag for the evaluations run on this thread
// while it lives; scopes nest and the innermost wins. Without one, the default outcome
// limit applies, work is not counted and nothing can cancel: every top-level
// evaluation (Expression::expressionWithString) installs one when none is active.
class EvaluationBudget {
public:
    explicit EvaluationBudget(const EvaluationLimits& limits = {}, const std::atomic<bool>* cancelled = nullptr);
    ~EvaluationBudget();
    EvaluationBudget(const EvaluationBudget&) = delete;
    EvaluationBudget& operator=(const EvaluationBudget&) = delete;

    // The limits in force on this thread.
    static const EvaluationLimits& limits();
    static bool active();
    // Throws EvaluationAborted when the evaluation has been cancelled.
    static void checkpoint();
    // Counts `units` of work against the budget, then checks for cancellation.
    static void chargeWork(std::uint64_t units);
    // Throws when a profile or combination step of `count` outcomes is over the limit.
    static void checkOutcomes(std::size_t count);

private:
    EvaluationLimits limits_;
    const std::atomic<bool>* cancelled_;
    std::uint64_t work_ = 0;
    EvaluationBudget* outer_;
};

}  // namespace kestro
