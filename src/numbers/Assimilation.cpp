#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"

#include <limits>
#include <utility>

namespace kestro {

namespace {

// An operand as assimilation reads it: an empty profile takes part as (NaN, scaledWeight).
const std::vector<Evaluation>& operandOutcomes(const Profile& profile, std::vector<Evaluation>& storage) {
    if (!profile.rawEvaluations().empty()) return profile.rawEvaluations();
    storage = profile.evaluations();
    return storage;
}

std::size_t pairCount(std::size_t left, std::size_t right) {
    if (right != 0 && left > std::numeric_limits<std::size_t>::max() / right)
        return std::numeric_limits<std::size_t>::max();
    return left * right;
}

}  // namespace

void Profile::assimilateProfile(const Profile& other, CombiningFunction function) {
    Profile right = other.copy();
    right.scaleToNormal();
    scaleToNormal();
    assimilateProfileWithoutNormalizing(right, function);
}

void Profile::assimilateProfile(const Profile& other, CombiningRelation relation) {
    Profile right = other.copy();
    right.scaleToNormal();
    scaleToNormal();
    assimilateProfileWithoutNormalizing(right, relation);
}

// «1d6+1d6» from two dice: every pair (f(a, b), weight a × weight b), condensed once.
void Profile::assimilateProfileWithoutNormalizing(const Profile& other, CombiningFunction function) {
    // 1. Both operands as read, an empty one as its single undefined outcome.
    std::vector<Evaluation> leftStorage;
    std::vector<Evaluation> rightStorage;
    const std::vector<Evaluation>& left = operandOutcomes(*this, leftStorage);
    const std::vector<Evaluation>& right = operandOutcomes(other, rightStorage);
    const std::size_t pairs = pairCount(left.size(), right.size());
    EvaluationBudget::checkOutcomes(pairs);
    EvaluationBudget::chargeWork(pairs);

    // 2 and 3 at once when the pairs give integers, as sums of dice do.
    if (sumIntegerProducts(left, right, function)) {
        scaledWeight_ = Decimal::one();
        return;
    }

    // 2. All pairs, left outcome major. Dice have equal weights on every face, so a
    // product is reused while the right weight repeats (the same value either way).
    std::vector<char> repeatsWeight(right.size(), 0);
    for (std::size_t j = 1; j < right.size(); ++j)
        repeatsWeight[j] = right[j].weight().compare(right[j - 1].weight()) == 0;
    // The pairs, and as much again for condensing them (a sort buffer or the merged list).
    const MemoryCharge held(2 * pairs * sizeof(Evaluation));
    std::vector<Evaluation> products;
    products.reserve(pairs);
    for (const Evaluation& a : left) {
        Decimal weight;
        for (std::size_t j = 0; j < right.size(); ++j) {
            if (!repeatsWeight[j]) weight = a.weight() * right[j].weight();
            products.emplace_back(function(a.quantity(), right[j].quantity()), weight);
        }
    }

    // 3. The condensed result replaces the receiver's list; scaledWeight is 1 again.
    condenseProducts(products, left.size(), right.size());
    scaledWeight_ = Decimal::one();
}

// «2d(1d6)»: each pair parametrises a distribution, weighted by the pair's weight.
void Profile::assimilateProfileWithoutNormalizing(const Profile& other, CombiningRelation relation) {
    // 1. Both operands as read; the receiver's own list is replaced below.
    std::vector<Evaluation> leftStorage;
    std::vector<Evaluation> rightStorage;
    const std::vector<Evaluation>& left = operandOutcomes(*this, leftStorage);
    const std::vector<Evaluation>& right = operandOutcomes(other, rightStorage);
    const std::size_t pairs = pairCount(left.size(), right.size());
    EvaluationBudget::checkOutcomes(pairs);
    EvaluationBudget::chargeWork(pairs);

    // 2. Each pair's distribution, scaled by the pair's weight.
    std::vector<Evaluation> collected;
    MemoryCharge held;
    for (const Evaluation& a : left) {
        for (const Evaluation& b : right) {
            const Decimal pairWeight = a.weight() * b.weight();
            const std::vector<Evaluation> outcomes = relation(a.quantity(), b.quantity());
            held.grow(2 * outcomes.size() * sizeof(Evaluation));  // collected, then condensed
            for (Evaluation e : outcomes) {
                e.scale(pairWeight);
                collected.push_back(e);
            }
            EvaluationBudget::checkOutcomes(collected.size());
        }
    }

    // 3. Added to the emptied list and condensed; scaledWeight stays as it was.
    evaluations_.clear();
    if (!collected.empty()) {
        evaluations_ = std::move(collected);
        condense();
    }
    condense();
}

}  // namespace kestro
