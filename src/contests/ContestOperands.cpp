#include "contests/ContestOperands.h"

#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <numeric>

namespace kestro::Contests {

Profile withUndefinedOperands(Operands& operands, const std::function<Profile(const Operands&)>& contest) {
    // 1. An operand that is never defined leaves nothing to compare.
    for (const Profile& operand : operands)
        if (!operand.isDefined()) return Profile();
    // 2. Split off the undefined share of every operand.
    Decimal defined = Decimal::one();
    bool anyUndefined = false;
    Operands definedParts;
    definedParts.reserve(operands.size());
    for (Profile& operand : operands) {
        operand.scaleToNormal();
        std::vector<Evaluation> outcomes = operand.evaluations();
        if (!operand.isAlwaysDefined()) {
            defined = defined * (Decimal::one() - outcomes.front().weight());
            outcomes.erase(outcomes.begin());
            anyUndefined = true;
        }
        Profile part;
        part.setEvaluations(outcomes);
        part.scaleToNormal();
        definedParts.push_back(std::move(part));
    }
    if (!anyUndefined) return contest(definedParts);
    // 3. The contest of the defined parts, given the chance that all are defined.
    Profile result = contest(definedParts);
    result.scaleToTotalWeight(defined);
    result.addQuantity(Decimal::notANumber(), Decimal::one() - defined);
    return result;
}

namespace {

int compareOutcomeLists(const std::vector<Evaluation>& a, const std::vector<Evaluation>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = a[i].quantity().compare(b[i].quantity())) return c;
        if (const int c = a[i].weight().compare(b[i].weight())) return c;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

ContestField::ContestField(const Operands& operands) : classOf_(operands.size()) {
    std::vector<std::vector<Evaluation>> lists;
    lists.reserve(operands.size());
    std::size_t work = 0;
    for (const Profile& operand : operands) {
        lists.push_back(operand.evaluations());
        work += lists.back().size();
    }
    EvaluationBudget::chargeWork(work);
    std::vector<std::size_t> order(operands.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compareOutcomeLists(lists[a], lists[b]) < 0;
    });
    // Classes are numbered by their first member, so the work runs in written order.
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || compareOutcomeLists(lists[order[k - 1]], lists[order[k]]) != 0) groups.emplace_back();
        groups.back().push_back(order[k]);
    }
    std::sort(groups.begin(), groups.end());
    for (std::vector<std::size_t>& members : groups) {
        for (std::size_t member : members) classOf_[member] = classes_.size();
        classes_.push_back({lists[members.front()], std::move(members)});
    }
}

void ContestField::forEachValue(
    const std::function<void(const Decimal&, const std::vector<ClassAtValue>&)>& visit) const {
    std::vector<Decimal> values;
    for (const OperandClass& c : classes_)
        for (const Evaluation& e : c.outcomes) values.push_back(e.quantity());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());

    std::vector<std::size_t> next(classes_.size(), 0);
    std::vector<ClassAtValue> atValue(classes_.size());
    for (const Decimal& v : values) {
        EvaluationBudget::chargeWork(classes_.size());
        for (std::size_t c = 0; c < classes_.size(); ++c) {
            const std::vector<Evaluation>& outcomes = classes_[c].outcomes;
            ClassAtValue& at = atValue[c];
            at.equal = Decimal::zero();
            if (next[c] < outcomes.size() && outcomes[next[c]].quantity() == v) {
                at.equal = outcomes[next[c]].weight();
                ++next[c];
            }
            at.atMost = at.below + at.equal;
        }
        visit(v, atValue);
        for (ClassAtValue& at : atValue) at.below = at.atMost;
    }
}

Decimal power(const Decimal& x, std::size_t n) {
    if (n == 0) return Decimal::one();
    if (n == 1) return x;
    return x.decimalNumberByRaisingToPower(static_cast<unsigned>(n));
}

}  // namespace kestro::Contests
