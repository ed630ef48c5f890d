#include "contests/ContestOperands.h"

#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <numeric>

namespace kestro::contests {

Profile withUndefinedOperands(Operands& operands, const std::function<Profile(const Operands&)>& contest) {
    // 1. An operand that is never defined leaves nothing to compare.
    for (const Profile& operand : operands)
        if (!operand.isDefined()) return Profile();
    // 2. Normalise; operands that are always defined take part as they are.
    bool anyUndefined = false;
    for (Profile& operand : operands) {
        operand.scaleToNormal();
        anyUndefined = anyUndefined || !operand.isAlwaysDefined();
    }
    if (!anyUndefined) return contest(operands);
    // 3. Otherwise the contest of the defined parts, given the chance that all are defined.
    Decimal defined = Decimal::one();
    Operands definedParts;
    definedParts.reserve(operands.size());
    for (const Profile& operand : operands) {
        std::vector<Evaluation> outcomes = operand.evaluations();
        if (!operand.isAlwaysDefined()) {
            defined = defined * (Decimal::one() - outcomes.front().weight());
            outcomes.erase(outcomes.begin());
        }
        Profile part;
        part.setEvaluations(outcomes);
        part.scaleToNormal();
        definedParts.push_back(std::move(part));
    }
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
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return compareOutcomeLists(lists[a], lists[b]) < 0; });
    // Classes are numbered by their first member, so the work runs in written order.
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || compareOutcomeLists(lists[order[k - 1]], lists[order[k]]) != 0) groups.emplace_back();
        groups.back().push_back(order[k]);
    }
    std::sort(groups.begin(), groups.end());
    for (std::vector<std::size_t>& members : groups) {
        for (std::size_t member : members) classOf_[member] = classes_.size();
        Decimal total;
        for (const Evaluation& e : lists[members.front()]) total = total + e.weight();
        totals_.push_back(total);
        classes_.push_back({lists[members.front()], std::move(members)});
    }
}

void ContestField::forEachValue(const Visitor& visit) const {
    if (classes_.empty()) return;
    // 1. Start where every operand can roll at most v; each class's chance below it.
    Decimal start = classes_.front().outcomes.front().quantity();
    for (const OperandClass& c : classes_) start = std::max(start, c.outcomes.front().quantity());
    std::vector<ActiveClass> active;
    std::vector<std::size_t> next(classes_.size(), 0);
    std::vector<std::size_t> finished;
    std::vector<Decimal> values;
    for (std::size_t c = 0; c < classes_.size(); ++c) {
        const std::vector<Evaluation>& outcomes = classes_[c].outcomes;
        Decimal below;
        while (next[c] < outcomes.size() && outcomes[next[c]].quantity() < start)
            below = below + outcomes[next[c]++].weight();
        for (std::size_t k = next[c]; k < outcomes.size(); ++k) values.push_back(outcomes[k].quantity());
        if (next[c] == outcomes.size())
            finished.push_back(c);
        else
            active.push_back({c, {Decimal::zero(), below, below}});
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EvaluationBudget::chargeWork(values.size() + classes_.size());

    // 2. Each value in turn; classes leave the active list once past their highest roll.
    for (const Decimal& v : values) {
        EvaluationBudget::chargeWork(active.size());
        for (ActiveClass& a : active) {
            const std::vector<Evaluation>& outcomes = classes_[a.index].outcomes;
            a.at.equal = Decimal::zero();
            if (outcomes[next[a.index]].quantity() == v) a.at.equal = outcomes[next[a.index]++].weight();
            a.at.atMost = a.at.below + a.at.equal;
        }
        visit(v, active, finished);
        finished.clear();
        std::size_t kept = 0;
        for (ActiveClass& a : active) {
            a.at.below = a.at.atMost;
            if (next[a.index] == classes_[a.index].outcomes.size())
                finished.push_back(a.index);
            else
                active[kept++] = a;
        }
        active.resize(kept);
    }
}

Decimal power(const Decimal& x, std::size_t n) {
    if (n == 0) return Decimal::one();
    if (n == 1) return x;
    return x.power(static_cast<unsigned>(n));
}

Decimal finishedFactor(const ContestField& field, const std::vector<std::size_t>& finished, Decimal factor) {
    for (std::size_t c : finished) factor = factor * power(field.total(c), field.classes()[c].members.size());
    return factor;
}

HighestAtValue highestAtValue(const ContestField& field, const std::vector<ActiveClass>& active,
                              const Decimal& finished) {
    // Adding the operands one at a time, track the chance that none, exactly one or
    // at least two of them roll v while the rest roll lower. Every step adds products
    // of chances, never a difference, so a tie that cannot happen stays exactly zero
    // instead of being left over as a rounding residue of "one minus the rest".
    Decimal none = finished;
    Decimal one;
    Decimal several;
    for (const ActiveClass& a : active) {
        const std::size_t members = field.classes()[a.index].members.size();
        if (a.at.equal.isZero()) {
            const Decimal lower = power(a.at.below, members);
            none = none * lower;
            one = one * lower;
            several = several * lower;
            continue;
        }
        for (std::size_t m = 0; m < members; ++m) {
            several = several * a.at.atMost + one * a.at.equal;
            one = one * a.at.below + none * a.at.equal;
            none = none * a.at.below;
        }
    }
    return {one, several};
}

}  // namespace kestro::contests
