#include "numbers/EvaluationBudget.h"

namespace kestro {

namespace {
thread_local EvaluationBudget* current = nullptr;
const EvaluationLimits kDefaultLimits{};
}  // namespace

EvaluationBudget::EvaluationBudget(const EvaluationLimits& limits, const std::atomic<bool>* cancelled)
    : limits_(limits), cancelled_(cancelled), outer_(current) {
    current = this;
}

EvaluationBudget::~EvaluationBudget() { current = outer_; }

const EvaluationLimits& EvaluationBudget::limits() { return current ? current->limits_ : kDefaultLimits; }

void EvaluationBudget::checkpoint() {
    for (const EvaluationBudget* b = current; b; b = b->outer_) {
        if (b->cancelled_ && b->cancelled_->load(std::memory_order_relaxed))
            throw EvaluationAborted(EvaluationAborted::Reason::Cancelled, "The evaluation was cancelled.");
    }
}

bool EvaluationBudget::active() { return current != nullptr; }

void EvaluationBudget::chargeWork(std::uint64_t units) {
    if (!current) return;
    current->work_ += units;
    if (current->work_ > current->limits_.maxWork) {
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The expression needs more computation than Kestro allows for one evaluation.");
    }
    checkpoint();
}

void EvaluationBudget::checkOutcomes(std::size_t count) {
    if (count > limits().maxOutcomes)
        throw EvaluationAborted(EvaluationAborted::Reason::TooManyOutcomes,
                                "The expression has more outcomes than Kestro can hold.");
}

}  // namespace kestro
