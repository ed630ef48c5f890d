#pragma once

// What one evaluation may spend (outcomes, work, memory), the budget that counts it on
// the evaluating thread, and EvaluationAborted, which stops an evaluation over it:
// under EvaluationLimits{.maxOutcomes = 100}, building «1d1000» throws.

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

    // The plain messages of the three budgets.
    static EvaluationAborted tooManyOutcomes();
    static EvaluationAborted tooMuchWork();
    static EvaluationAborted tooMuchMemory();

private:
    Reason reason_;
};

// Limits for one evaluation; the defaults suit a machine with a few gigabytes to spare.
struct EvaluationLimits {
    // Outcomes collected by one combination step (pairs before condensing) or held by one profile.
    std::size_t maxOutcomes = 20'000'000;
    // Work units (roughly one per outcome pair or per pool state visited) for one evaluation.
    std::uint64_t maxWork = 4'000'000'000ULL;
    // Bytes one evaluation may hold: the expressions kept in the dictionary it builds
    // into, and its working data (pair lists, operand copies, dictionaries of its own).
#if SIZE_MAX > UINT32_MAX
    std::size_t maxMemoryBytes = std::size_t(4) << 30;
#else
    // A 32-bit address space (the browser's WebAssembly) holds 4 GB in all, code and
    // the page's own memory included.
    std::size_t maxMemoryBytes = std::size_t(1) << 30;
#endif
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
    // The work counted by the innermost budget so far (0 without one).
    static std::uint64_t workCharged();
    // Throws TooMuchWork when `units` more would exceed the budget; counts nothing.
    static void checkWorkAhead(long double units);
    // Throws when a profile or combination step of `count` outcomes is over the limit.
    static void checkOutcomes(std::size_t count);

    // Memory held on this thread: the running total of the kept dictionary (while a
    // KeptMemory scope names one) and the working bytes.
    static std::size_t heldBytes();
    // Throws TooMuchMemory when what is held, `more` bytes besides, is over the limit.
    static void checkMemory(std::size_t more = 0);
    // Working bytes come and go with the data they stand for; neither call throws.
    static void addWorkingBytes(std::size_t bytes);
    static void removeWorkingBytes(std::size_t bytes);

    // Counts the running total at `bytes` as held while it lives (the outermost
    // construction names its dictionary's total).
    class KeptMemory {
    public:
        explicit KeptMemory(const std::size_t* bytes);
        ~KeptMemory();
        KeptMemory(const KeptMemory&) = delete;
        KeptMemory& operator=(const KeptMemory&) = delete;

    private:
        const std::size_t* outer_;
    };

private:
    EvaluationLimits limits_;
    const std::atomic<bool>* cancelled_;
    std::uint64_t work_ = 0;
    EvaluationBudget* outer_;
};

// Working memory counted against the budget while it lives: take the charge before
// allocating, so a list too large for the limit is refused before it exists.
//
//   MemoryCharge pairs(pairCount * sizeof(Evaluation));  // throws when over the limit
//   products.reserve(pairCount);
class MemoryCharge {
public:
    MemoryCharge() = default;
    explicit MemoryCharge(std::size_t bytes) { grow(bytes); }
    ~MemoryCharge() { EvaluationBudget::removeWorkingBytes(bytes_); }
    MemoryCharge(const MemoryCharge&) = delete;
    MemoryCharge& operator=(const MemoryCharge&) = delete;

    // Adds `bytes`, or throws TooMuchMemory (adding nothing) when they would exceed the budget.
    void grow(std::size_t bytes) {
        EvaluationBudget::checkMemory(bytes);
        bytes_ += bytes;
        EvaluationBudget::addWorkingBytes(bytes);
    }

    // Gives back up to `bytes` of the charge, when part of the data is gone.
    void shrink(std::size_t bytes) {
        const std::size_t released = bytes < bytes_ ? bytes : bytes_;
        bytes_ -= released;
        EvaluationBudget::removeWorkingBytes(released);
    }

private:
    std::size_t bytes_ = 0;
};

}  // namespace kestro
