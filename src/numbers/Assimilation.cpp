#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"

#include <cstdint>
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

// Equal-step runs through the product list: run r starts at r * startStep and visits
// `length` outcomes `stride` apart.
struct RunLayout {
    std::size_t count;
    std::size_t startStep;
    std::size_t stride;
    std::size_t length;
};

bool runsAreSorted(const std::vector<Evaluation>& products, const RunLayout& layout) {
    for (std::size_t r = 0; r < layout.count; ++r) {
        std::size_t position = r * layout.startStep;
        for (std::size_t t = 1; t < layout.length; ++t) {
            const std::size_t next = position + layout.stride;
            if (products[next].compare(products[position]) < 0) return false;
            position = next;
        }
    }
    return true;
}

// The product of sorted lists A and B, left-major, consists of |B| sorted columns when
// f is monotone in its left argument (sums, differences by the left) and of |A| sorted
// rows when it is monotone in its right one. Fewer runs merge faster, so try those first.
bool findSortedRuns(const std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount,
                    RunLayout& found) {
    const RunLayout columns{rightCount, 1, rightCount, leftCount};
    const RunLayout rows{leftCount, rightCount, 1, rightCount};
    const RunLayout first = rightCount <= leftCount ? columns : rows;
    const RunLayout second = rightCount <= leftCount ? rows : columns;
    for (const RunLayout& layout : {first, second}) {
        if (runsAreSorted(products, layout)) {
            found = layout;
            return true;
        }
    }
    return false;
}

// A min-heap of run heads, ordered by quantity and then by position in the product
// list, so that the merge gives exactly the stable sort of that list.
class RunMerger {
public:
    RunMerger(const std::vector<Evaluation>& products, const RunLayout& layout)
        : products_(products), stride_(layout.stride) {
        heads_.reserve(layout.count);
        for (std::size_t r = 0; r < layout.count; ++r) {
            const std::size_t start = r * layout.startStep;
            if (layout.length > 0) heads_.push_back({start, start + layout.length * layout.stride});
        }
        for (std::size_t i = heads_.size() / 2; i-- > 0;) siftDown(i);
    }

    // Appends the outcomes with positive weight in sorted order.
    template <typename Keep>
    void mergeInto(std::vector<Evaluation>& out, Keep keep) {
        while (!heads_.empty()) {
            Head& top = heads_.front();
            const Evaluation& smallest = products_[top.position];
            if (keep(smallest)) out.push_back(smallest);
            top.position += stride_;
            if (top.position == top.end) {
                top = heads_.back();
                heads_.pop_back();
            }
            if (!heads_.empty()) siftDown(0);
        }
    }

private:
    struct Head {
        std::size_t position;
        std::size_t end;
    };

    bool before(const Head& a, const Head& b) const {
        const int c = products_[a.position].compare(products_[b.position]);
        return c < 0 || (c == 0 && a.position < b.position);
    }

    void siftDown(std::size_t i) {
        const std::size_t count = heads_.size();
        const Head moving = heads_[i];
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= count) break;
            if (child + 1 < count && before(heads_[child + 1], heads_[child])) ++child;
            if (!before(heads_[child], moving)) break;
            heads_[i] = heads_[child];
            i = child;
        }
        heads_[i] = moving;
    }

    const std::vector<Evaluation>& products_;
    std::size_t stride_;
    std::vector<Head> heads_;
};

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

    // 2. All pairs, left outcome major. Dice have equal weights on every face, so a
    // product is reused while the right weight repeats (the same value either way).
    std::vector<bool> repeatsWeight(right.size(), false);
    for (std::size_t j = 1; j < right.size(); ++j)
        repeatsWeight[j] = right[j].weight().compare(right[j - 1].weight()) == 0;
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
    for (const Evaluation& a : left) {
        for (const Evaluation& b : right) {
            const Decimal pairWeight = a.weight() * b.weight();
            for (Evaluation e : relation(a.quantity(), b.quantity())) {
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

// The same result as condense() on `products`, merging its sorted runs instead of
// sorting when it has them.
void Profile::condenseProducts(std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount) {
    RunLayout layout{};
    if (!findSortedRuns(products, leftCount, rightCount, layout)) {
        evaluations_ = std::move(products);
        condense();
        return;
    }
    // 1 and 2: drop non-positive weights while merging; dropping keeps the stable order.
    evaluations_.clear();
    evaluations_.reserve(products.size());
    RunMerger(products, layout).mergeInto(evaluations_, hasPositiveWeight);
    // 3. Merge neighbours that are the same outcome.
    mergeSameOutcomes();
    releaseSpareCapacity();
}

}  // namespace kestro
