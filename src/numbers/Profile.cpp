#include "numbers/Profile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestro {

namespace {

constexpr int kMinError = -20;
constexpr int kMaxError = 20;

bool quantityLess(const Evaluation& a, const Evaluation& b) { return a.compare(b) < 0; }

}  // namespace

Profile::Profile() { setDefaultStyles(); }

Profile Profile::copy() const {
    Profile result;
    result.setEvaluations(evaluations_);
    result.setError(error_);
    result.setTitleString(titleString_);
    result.setStyles(styles_);
    result.setComparatorString(comparatorString_);
    result.setEvaluationHistory(evaluationHistory_);
    return result;
}

void Profile::addQuantity(const Decimal& quantity, const Decimal& weight) { addEvaluation(Evaluation(quantity, weight)); }

void Profile::addEvaluation(const std::optional<Evaluation>& evaluation) {
    if (!evaluation) return;
    evaluations_.push_back(*evaluation);
    condense();
}

void Profile::addEvaluations(const std::vector<Evaluation>& evaluations) {
    if (evaluations.empty()) return;
    if (&evaluations == &evaluations_) {
        const std::vector<Evaluation> own(evaluations_);
        evaluations_.insert(evaluations_.end(), own.begin(), own.end());
    } else {
        evaluations_.insert(evaluations_.end(), evaluations.begin(), evaluations.end());
    }
    condense();
}

// Adding an empty profile adds its reading, one undefined outcome of its scaledWeight.
void Profile::addProfile(const Profile& other) { addEvaluations(other.evaluations()); }

void Profile::setEvaluations(const std::vector<Evaluation>& evaluations) {
    if (&evaluations == &evaluations_) {
        condense();  // its own list: nothing to replace
    } else {
        evaluations_.clear();
        addEvaluations(evaluations);
    }
    scaledWeight_ = Decimal::one();
}

void Profile::setEvaluations(std::vector<Evaluation>&& evaluations) {
    evaluations_ = std::move(evaluations);
    if (!evaluations_.empty()) condense();
    scaledWeight_ = Decimal::one();
}

std::vector<Evaluation> Profile::evaluations() const {
    if (evaluations_.empty()) return {Evaluation(Decimal::notANumber(), scaledWeight_)};
    return evaluations_;
}

std::vector<Evaluation> Profile::definedEvaluations() const {
    if (isAlwaysDefined()) return evaluations_;
    if (evaluations_.size() < 2) return {};
    return std::vector<Evaluation>(evaluations_.begin() + 1, evaluations_.end());
}

bool Profile::isDefined() const {
    if (evaluations_.empty()) return false;
    return evaluations_.front().isDefined() || evaluations_.size() > 1;
}

bool Profile::isAlwaysDefined() const { return isDefined() && evaluations_.front().isDefined(); }

Decimal Profile::totalWeight() const {
    if (evaluations_.empty()) return scaledWeight_;
    Decimal total;
    for (const Evaluation& e : evaluations_) total = total + e.weight();
    return total;
}

Decimal Profile::undefinedWeight() const {
    if (!isDefined()) return totalWeight();
    if (isAlwaysDefined()) return Decimal::zero();
    return evaluations_.front().weight();
}

Decimal Profile::definedWeight() const {
    if (!isDefined()) return Decimal::zero();
    if (isAlwaysDefined()) return totalWeight();
    return totalWeight() - evaluations_.front().weight();
}

void Profile::scale(const Decimal& factor) {
    // Weights hold at most 38 digits, so a factor of exactly one changes nothing.
    if (factor.compare(Decimal::one()) == 0) return;
    for (Evaluation& e : evaluations_) e.scale(factor);
    scaledWeight_ = scaledWeight_ * factor;
}

void Profile::scaleToTotalWeight(const Decimal& target) { scale(target / totalWeight()); }

void Profile::scaleToNormal() { scaleToTotalWeight(Decimal::one()); }

void Profile::scaleQuantities(const Decimal& factor) {
    for (Evaluation& e : evaluations_) e.scaleQuantity(factor);
    condense();
}

void Profile::roundToPrecision(int places) {
    for (Evaluation& e : evaluations_) e.setQuantity(decimalWithPrecision(e.quantity(), places));
    condense();
}

Decimal Profile::decimalWithPrecision(const Decimal& value, int places) {
    if (value.isNaN()) return value;
    // A multiple of 10^-places is its own rounding; integers take this path.
    if (value.exponent() >= -places) return value;
    return NSDecimalRound(value, places, RoundingMode::Plain);
}

bool Profile::decimalIsWithinErrorOf(const Decimal& a, const Decimal& b) const {
    if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
    return decimalWithPrecision(a, error_).compare(decimalWithPrecision(b, error_)) == 0;
}

void Profile::setError(int error) {
    if (error >= kMinError && error <= kMaxError) error_ = error;
}

void Profile::setTitleString(const std::optional<std::string>& title) {
    if (title) titleString_ = *title;
}

void Profile::setComparatorString(const std::optional<std::string>& comparator) {
    comparatorString_ = comparator.value_or(std::string());
}

// Exactly one kestroRandom() per draw of a non-empty profile, none for an empty one.
Evaluation Profile::evaluation() {
    Evaluation drawn;
    if (!evaluations_.empty()) {
        // 1. u in [0, 1) from one random value, through a double as the draw always has.
        const double u = std::ldexp(static_cast<double>(kestroRandom()), -31);
        // 2. The target within the total weight.
        const Decimal target = Decimal::decimalNumberWithDouble(u) * totalWeight();
        // 3. The first outcome whose running weight passes the target.
        Decimal running;
        for (const Evaluation& e : evaluations_) {
            running = running + e.weight();
            if (target.compare(running) < 0) {
                drawn = e;
                break;
            }
        }
    }
    evaluationHistory_.push_back(drawn);
    return drawn;
}

Decimal Profile::evaluate() { return evaluation().quantity(); }

void Profile::setEvaluationHistory(const std::vector<Evaluation>& history) { evaluationHistory_ = history; }

bool Profile::hasPositiveWeight(const Evaluation& evaluation) {
    const Decimal& weight = evaluation.weight();
    return !weight.isNaN() && !weight.isZero() && !weight.isNegative();
}

// Keeps the list canonical: positive weights, ascending quantities, same outcomes merged.
void Profile::condense() {
    // 1. Drop outcomes whose weight is not above zero (undefined weights included).
    std::erase_if(evaluations_, [](const Evaluation& e) { return !hasPositiveWeight(e); });
    // 2. Sort by quantity, undefined first; most lists arrive sorted already.
    if (!std::is_sorted(evaluations_.begin(), evaluations_.end(), quantityLess))
        std::stable_sort(evaluations_.begin(), evaluations_.end(), quantityLess);
    // 3. Merge neighbours that are the same outcome.
    mergeSameOutcomes();
    releaseSpareCapacity();
}

// A condensed product can be far shorter than the pairs it came from; the slack keeps
// repeated single additions from reallocating every time.
void Profile::releaseSpareCapacity() {
    constexpr std::size_t kSlack = 64;
    if (evaluations_.capacity() > 2 * evaluations_.size() + kSlack) evaluations_.shrink_to_fit();
}

// Walks from the end: a run of same outcomes keeps its last (largest) quantity and sums
// its weights from the back, weight(i) + weight(i + 1).
void Profile::mergeSameOutcomes() {
    const std::size_t count = evaluations_.size();
    if (count < 2) return;
    std::size_t out = count;  // [out, count) holds the merged outcomes in order
    Evaluation kept = evaluations_[count - 1];
    Decimal keptKey = decimalWithPrecision(kept.quantity(), error_);
    for (std::size_t i = count - 1; i-- > 0;) {
        const Evaluation& current = evaluations_[i];
        const Decimal key = decimalWithPrecision(current.quantity(), error_);
        if (key.compare(keptKey) == 0) {
            kept.setWeight(current.weight() + kept.weight());
        } else {
            evaluations_[--out] = kept;
            kept = current;
            keptKey = key;
        }
    }
    evaluations_[--out] = kept;
    std::move(evaluations_.begin() + static_cast<std::ptrdiff_t>(out), evaluations_.end(), evaluations_.begin());
    evaluations_.resize(count - out);
}

}  // namespace kestro
