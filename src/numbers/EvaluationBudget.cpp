/*
 * Keeps per-thread accounts for running evaluations and stops them by throwing EvaluationAborted.
 * Budgets form a thread-local stack linked through outer_, so they must end in reverse order on
 * the thread that made them. Work is counted per budget, while working bytes are one total that
 * nested budgets share.
 */
#include "numbers/EvaluationBudget.h"

namespace kestro {

namespace {
thread_local EvaluationBudget* current = nullptr;
thread_local const std::size_t* keptBytes = nullptr;
thread_local std::size_t workingBytes = 0;
const EvaluationLimits kDefaultLimits{};
}  // namespace

EvaluationAborted EvaluationAborted::tooManyOutcomes() {
    return {Reason::TooManyOutcomes, "The expression has more outcomes than Kestro can hold."};
}

EvaluationAborted EvaluationAborted::tooMuchWork() {
    return {Reason::TooMuchWork, "The expression needs more computation than Kestro allows for one evaluation."};
}

EvaluationAborted EvaluationAborted::tooMuchMemory() {
    return {Reason::TooMuchMemory, "The expression needs more memory than Kestro may use."};
}

EvaluationBudget::EvaluationBudget(const EvaluationLimits& limits, const std::atomic<bool>* cancelled)
    : limits_(limits), cancelled_(cancelled), outer_(current) {
    current = this;
}

EvaluationBudget::~EvaluationBudget() { current = outer_; }

const EvaluationLimits& EvaluationBudget::limits() { return current ? current->limits_ : kDefaultLimits; }

void EvaluationBudget::checkpoint() {
    // Walks outwards, so cancelling an outer evaluation also stops those nested in it.
    for (const EvaluationBudget* b = current; b; b = b->outer_) {
        if (b->cancelled_ && b->cancelled_->load(std::memory_order_relaxed))
            throw EvaluationAborted(EvaluationAborted::Reason::Cancelled, "The evaluation was cancelled.");
    }
}

bool EvaluationBudget::active() { return current != nullptr; }

void EvaluationBudget::chargeWork(std::uint64_t units) {
    if (!current) return;
    // Added before the test, so the units stay counted after a throw; reaching maxWork exactly
    // still passes.
    current->work_ += units;
    if (current->work_ > current->limits_.maxWork) throw EvaluationAborted::tooMuchWork();
    checkpoint();
}

std::uint64_t EvaluationBudget::workCharged() { return current ? current->work_ : 0; }

void EvaluationBudget::checkWorkAhead(long double units) {
    if (current &&
        static_cast<long double>(current->work_) + units > static_cast<long double>(current->limits_.maxWork))
        throw EvaluationAborted::tooMuchWork();
}

void EvaluationBudget::checkOutcomes(std::size_t count) {
    if (count > limits().maxOutcomes) throw EvaluationAborted::tooManyOutcomes();
}

std::size_t EvaluationBudget::heldBytes() { return workingBytes + (keptBytes ? *keptBytes : 0); }

void EvaluationBudget::checkMemory(std::size_t more) {
    const std::size_t limit = limits().maxMemoryBytes;
    const std::size_t held = heldBytes();
    // Subtracting keeps a huge `more` from wrapping a sum, and the first test keeps the
    // subtraction from wrapping: with limit 100 and held 90, 10 more passes and 11 throws.
    if (held > limit || more > limit - held) throw EvaluationAborted::tooMuchMemory();
}

void EvaluationBudget::addWorkingBytes(std::size_t bytes) { workingBytes += bytes; }

void EvaluationBudget::removeWorkingBytes(std::size_t bytes) { workingBytes -= bytes; }

// Keeps the pointer, not the number, so later growth of the total is seen; the total must outlive
// this scope.
EvaluationBudget::KeptMemory::KeptMemory(const std::size_t* bytes) : outer_(keptBytes) { keptBytes = bytes; }

EvaluationBudget::KeptMemory::~KeptMemory() { keptBytes = outer_; }

}  // namespace kestro
