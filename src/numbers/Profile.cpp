#include "numbers/Profile.h"

#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/IntIndexedArray.h"
#include "numbers/PowerOfTenDivision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace kestro {

namespace {

constexpr int kMinMergePlaces = -20;
constexpr int kMaxMergePlaces = 20;

// Decimal::compare, inlined for the common case of equal exponents (integer outcomes):
// condensing spends most of its comparisons there.
[[gnu::always_inline]] inline int compareQuantities(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN() || a.exponent() != b.exponent()) return a.compare(b);
    const bool aNegative = a.isNegative();
    const bool bNegative = b.isNegative();
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    const int magnitude = a.coefficient() < b.coefficient() ? -1 : a.coefficient() > b.coefficient() ? 1 : 0;
    return aNegative ? -magnitude : magnitude;
}

[[gnu::always_inline]] inline int compareQuantities(const Evaluation& a, const Evaluation& b) {
    return compareQuantities(a.quantity(), b.quantity());
}

using u128 = unsigned __int128;

constexpr IntIndexedArray<u128, 39> makePowersOfTen() {
    IntIndexedArray<u128, 39> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
}
constexpr auto kPowersOfTen = makePowersOfTen();  // 10^0 ... 10^38

// For a coefficient (below 10^38, so the guess stays within the table).
int digitCount(u128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const int bits =
        high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(static_cast<std::uint64_t>(value) | 1);
    const int guess = (bits * 1233) >> 12;  // 1233 / 4096 is just above log10(2)
    return guess + (value >= kPowersOfTen[guess] ? 1 : 0);
}

// value / 10^k and its remainder: the library's 128-bit division dominated big pools.
u128 dividePowerOfTen(u128 value, int k, u128& remainder) {
    if (k <= 19) {
        std::uint64_t rest = 0;
        const u128 quotient = powers::dividePowerOfTen(value, k, rest);
        remainder = rest;
        return quotient;
    }
    const u128 quotient = value / kPowersOfTen[k];
    remainder = value - quotient * kPowersOfTen[k];
    return quotient;
}

// a + b for two positive weights. Summing probabilities of different magnitudes is the
// hot spot of big pools, and Decimal's general addition rounds through a 256-bit
// division there; this rounds the same exact sum once, half away from zero, to the same
// 38-digit coefficient with 128-bit steps. Other operands take Decimal's addition.
Decimal addWeights(const Decimal& a, const Decimal& b) {
    const bool plain = !a.isNaN() && !b.isNaN() && !a.isNegative() && !b.isNegative() && !a.isZero() && !b.isZero() &&
                       a.exponent() != b.exponent();
    if (!plain) return a + b;
    const Decimal& high = a.exponent() > b.exponent() ? a : b;
    const Decimal& low = a.exponent() > b.exponent() ? b : a;
    const int gap = high.exponent() - low.exponent();
    const int highDigits = digitCount(high.coefficient());
    // 1. Digits to drop from the aligned sum before any carry; when none, the sum is
    //    cheap for Decimal itself.
    const int drop = highDigits + gap - Decimal::kDigits;
    if (drop <= 0) return a + b;
    // 2. The kept part: high shifted to 38 digits plus what of low lies above the cut.
    const u128 lowCoefficient = low.coefficient();
    u128 below = lowCoefficient;
    const u128 above = drop <= Decimal::kDigits ? dividePowerOfTen(lowCoefficient, drop, below) : 0;
    const u128 kept = high.coefficient() * kPowersOfTen[gap - drop] + above;
    // 3. Round once: a carry into a 39th digit moves the cut one digit up.
    u128 rounded;
    std::int64_t exponent = static_cast<std::int64_t>(low.exponent()) + drop;
    if (kept >= kPowersOfTen[Decimal::kDigits]) {
        u128 lastDigit = 0;
        rounded = dividePowerOfTen(kept, 1, lastDigit);
        rounded += lastDigit >= 5 ? 1 : 0;
        ++exponent;
    } else {
        const bool halfOrMore = drop <= Decimal::kDigits && below >= kPowersOfTen[drop] - below;
        rounded = kept + (halfOrMore ? 1 : 0);
    }
    // 4. Near the exponent limits the general rounding applies.
    if (exponent < Decimal::kMinExponent || exponent + 1 > Decimal::kMaxExponent) return a + b;
    return Decimal::fromMantissa(rounded, static_cast<int>(exponent), false);
}

bool quantityLess(const Evaluation& a, const Evaluation& b) { return compareQuantities(a, b) < 0; }

bool hasPositiveWeight(const Evaluation& evaluation) {
    const Decimal& weight = evaluation.weight();
    return !weight.isNaN() && !weight.isZero() && !weight.isNegative();
}

}  // namespace

Profile Profile::copy() const {
    Profile result;
    result.setEvaluations(evaluations_);
    result.setMergePlaces(mergePlaces_);
    result.setComparatorString(comparatorString_);
    return result;
}

void Profile::addQuantity(const Decimal& quantity, const Decimal& weight) {
    addEvaluation(Evaluation(quantity, weight));
}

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
    for (const Evaluation& e : evaluations_) total = addWeights(total, e.weight());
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
    if (value.exponent() >= -static_cast<std::int64_t>(places)) return value;
    return value.rounded(places);
}

bool Profile::decimalIsWithinErrorOf(const Decimal& a, const Decimal& b) const {
    if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
    return decimalWithPrecision(a, mergePlaces_).compare(decimalWithPrecision(b, mergePlaces_)) == 0;
}

void Profile::setMergePlaces(int places) {
    if (places >= kMinMergePlaces && places <= kMaxMergePlaces) mergePlaces_ = places;
}

void Profile::setComparatorString(const std::optional<std::string>& comparator) {
    comparatorString_ = comparator.value_or(std::string());
}

namespace {

// Takes a sorted list from its largest quantity down: a run of same outcomes keeps the
// quantity of its last member and sums its weights from the back, weight(i) + weight(i + 1).
template <typename Emit>
class SameOutcomeRun {
public:
    SameOutcomeRun(int places, Emit emit) : mergePlaces_(places), emit_(emit) {}

    void feed(const Evaluation& e) {
        if (started_) {
            // An equal quantity rounds equally; only a different one needs its rounding.
            if (compareQuantities(e.quantity(), quantity_) == 0) {
                weight_ = addWeights(e.weight(), weight_);
                return;
            }
            Decimal key = Profile::decimalWithPrecision(e.quantity(), mergePlaces_);
            if (compareQuantities(key, key_) == 0) {
                weight_ = addWeights(e.weight(), weight_);
                return;
            }
            emit_(Evaluation(quantity_, weight_));
            key_ = key;
        } else {
            key_ = Profile::decimalWithPrecision(e.quantity(), mergePlaces_);
            started_ = true;
        }
        quantity_ = e.quantity();
        weight_ = e.weight();
    }

    void finish() {
        if (started_) emit_(Evaluation(quantity_, weight_));
    }

private:
    int mergePlaces_;
    Emit emit_;
    bool started_ = false;
    Decimal quantity_;  // of the run's last member, which the run keeps
    Decimal weight_;
    Decimal key_;
};

// Equal-step runs through a product list: run r starts at r * startStep and visits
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
            if (compareQuantities(products[next], products[position]) < 0) return false;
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
    const bool columnsFirst = rightCount <= leftCount;
    for (const RunLayout& layout : {columnsFirst ? columns : rows, columnsFirst ? rows : columns}) {
        if (runsAreSorted(products, layout)) {
            found = layout;
            return true;
        }
    }
    return false;
}

// Integer quantities within reach of a 64-bit key.
bool hasSmallIntegerKey(const Decimal& q) {
    return q.exponent() == 0 && q.coefficient() < (static_cast<unsigned __int128>(1) << 62);
}

std::int64_t smallIntegerKey(const Decimal& q) {
    const auto magnitude = static_cast<std::int64_t>(q.coefficient());
    return q.isNegative() ? -magnitude : magnitude;
}

// The span of a list of integer (and undefined) quantities, when it has one not much
// wider than the list: then a bucket per value replaces comparing.
struct IntegerRange {
    std::int64_t lowest;
    std::uint64_t width;

    // Bucket 0 holds the undefined outcomes, which order first.
    std::size_t bucketOf(const Decimal& q) const {
        return q.isNaN() ? 0 : 1 + static_cast<std::size_t>(smallIntegerKey(q) - lowest);
    }
};

std::optional<IntegerRange> integerRangeOf(const std::vector<Evaluation>& products) {
    constexpr std::uint64_t kSlack = 1024;
    if (products.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const Evaluation& e : products) {
        const Decimal& q = e.quantity();
        if (q.isNaN()) continue;
        if (!hasSmallIntegerKey(q)) return std::nullopt;
        lowest = std::min(lowest, smallIntegerKey(q));
        highest = std::max(highest, smallIntegerKey(q));
    }
    const std::uint64_t width = lowest > highest ? 0 : static_cast<std::uint64_t>(highest - lowest) + 1;
    if (width > 2 * products.size() + kSlack) return std::nullopt;
    return IntegerRange{lowest, width};
}

// Sums of outcomes by integer value, filled from the back of a product list so that each
// value sums from its last member. It declines quantities that are neither undefined nor
// small integers, and a span of values wider than `maxWidth`.
class IntegerSums {
public:
    explicit IntegerSums(std::uint64_t maxWidth) : maxWidth_(maxWidth) {}

    bool add(const Decimal& quantity, const Decimal& weight) {
        if (weight.isNaN() || weight.isZero() || weight.isNegative()) return true;  // vanishes
        if (quantity.isNaN()) {
            accumulate(undefined_, quantity, weight);
            return true;
        }
        if (!hasSmallIntegerKey(quantity) || !reach(smallIntegerKey(quantity))) return false;
        accumulate(sums_[static_cast<std::size_t>(smallIntegerKey(quantity) - lowest_)], quantity, weight);
        return true;
    }

    // add() for a defined quantity known by its key; `quantity` makes it for the first
    // weight of its value only.
    template <typename MakeQuantity>
    bool addKey(std::int64_t key, const Decimal& weight, MakeQuantity quantity) {
        if (weight.isNaN() || weight.isZero() || weight.isNegative()) return true;  // vanishes
        if (!reach(key)) return false;
        Evaluation& sum = sums_[static_cast<std::size_t>(key - lowest_)];
        sum = sum.weight().isZero() ? Evaluation(quantity(), weight)
                                    : Evaluation(sum.quantity(), addWeights(weight, sum.weight()));
        return true;
    }

    // The condensed outcomes, undefined first, in a list of their exact length that
    // counts against the budget while the sums live.
    std::vector<Evaluation> outcomes() {
        std::size_t count = undefined_.weight().isZero() ? 0 : 1;
        for (const Evaluation& e : sums_) count += e.weight().isZero() ? 0 : 1;
        memory_.grow(count * sizeof(Evaluation));
        std::vector<Evaluation> result;
        result.reserve(count);
        if (!undefined_.weight().isZero()) result.push_back(undefined_);
        for (const Evaluation& e : sums_) {
            if (!e.weight().isZero()) result.push_back(e);
        }
        return result;
    }

private:
    // An empty sum has weight 0; a sum of positive weights never has.
    static void accumulate(Evaluation& sum, const Decimal& quantity, const Decimal& weight) {
        sum = sum.weight().isZero() ? Evaluation(quantity, weight)
                                    : Evaluation(sum.quantity(), addWeights(weight, sum.weight()));
    }

    // Widens the buckets to hold `key`, at least doubling them.
    bool reach(std::int64_t key) {
        if (sums_.empty()) {
            lowest_ = key;
            sums_.resize(1);
            return true;
        }
        const std::int64_t highest = lowest_ + static_cast<std::int64_t>(sums_.size()) - 1;
        if (key >= lowest_ && key <= highest) return true;
        const std::int64_t low = std::min(key, lowest_);
        const std::int64_t high = std::max(key, highest);
        const std::uint64_t needed = static_cast<std::uint64_t>(high - low) + 1;
        if (needed > maxWidth_) return false;
        const std::uint64_t width =
            std::min<std::uint64_t>(maxWidth_, std::max<std::uint64_t>(needed, 2 * sums_.size()));
        const std::int64_t newLowest = key < lowest_ ? high - static_cast<std::int64_t>(width) + 1 : low;
        // Both lists are held while the sums move over.
        memory_.grow(width * sizeof(Evaluation));
        std::vector<Evaluation> grown(width);
        std::move(sums_.begin(), sums_.end(), grown.begin() + (lowest_ - newLowest));
        memory_.shrink(sums_.size() * sizeof(Evaluation));
        sums_ = std::move(grown);
        lowest_ = newLowest;
        return true;
    }

    std::uint64_t maxWidth_;
    Evaluation undefined_{Decimal::notANumber(), Decimal::zero()};
    std::vector<Evaluation> sums_;
    MemoryCharge memory_;  // the buckets and the outcomes
    std::int64_t lowest_ = 0;
};

// Visits every pair of two lists from the last, left outcome major, with the pair's
// weight, until `visit` returns false. Dice have equal weights on every face: a product is
// reused while the right weight repeats (the same value either way).
template <typename Visit>
bool visitPairsFromLast(const std::vector<Evaluation>& left, const std::vector<Evaluation>& right, Visit visit) {
    std::vector<char> repeatsNext(right.size(), 0);
    for (std::size_t j = 0; j + 1 < right.size(); ++j)
        repeatsNext[j] = right[j].weight().compare(right[j + 1].weight()) == 0;
    for (std::size_t i = left.size(); i-- > 0;) {
        Decimal weight;
        for (std::size_t j = right.size(); j-- > 0;) {
            if (!repeatsNext[j]) weight = left[i].weight() * right[j].weight();
            if (!visit(i, j, weight)) return false;
        }
    }
    return true;
}

// The sums of two lists of integer outcomes under addition: the same pairs, in the same
// order, into the same IntegerSums as the general loop, but the value of a pair is the
// sum of two integer keys instead of a Decimal addition turned back into a key. Declines
// (nullopt) when an outcome is undefined or not a small integer, or the sums span more
// than `maxWidth` values.
std::optional<std::vector<Evaluation>> addIntegerLists(const std::vector<Evaluation>& left,
                                                       const std::vector<Evaluation>& right, std::uint64_t maxWidth) {
    if (left.empty() || right.empty()) return std::nullopt;
    const auto keysOf = [](const std::vector<Evaluation>& list, std::vector<std::int64_t>& keys) {
        keys.reserve(list.size());
        for (const Evaluation& e : list) {
            if (e.quantity().isNaN() || !hasSmallIntegerKey(e.quantity())) return false;
            keys.push_back(smallIntegerKey(e.quantity()));
        }
        return true;
    };
    std::vector<std::int64_t> leftKeys;
    std::vector<std::int64_t> rightKeys;
    if (!keysOf(left, leftKeys) || !keysOf(right, rightKeys)) return std::nullopt;
    const auto [leftLow, leftHigh] = std::minmax_element(leftKeys.begin(), leftKeys.end());
    const auto [rightLow, rightHigh] = std::minmax_element(rightKeys.begin(), rightKeys.end());
    const std::int64_t lowest = *leftLow + *rightLow;
    const auto width = static_cast<std::uint64_t>(*leftHigh + *rightHigh - lowest) + 1;
    if (width > maxWidth) return std::nullopt;

    IntegerSums sums(maxWidth);
    visitPairsFromLast(left, right, [&](std::size_t i, std::size_t j, const Decimal& weight) {
        // The span was checked above: every key is reached.
        return sums.addKey(leftKeys[i] + rightKeys[j], weight,
                           [&] { return combining::add(left[i].quantity(), right[j].quantity()); });
    });
    return sums.outcomes();
}

// Visits the list from its largest quantity down, ties by position backwards: a stable
// counting sort read backwards.
template <typename Visit>
void visitIntegersDescending(const std::vector<Evaluation>& products, const IntegerRange& range, Visit visit) {
    std::vector<std::uint32_t> next(range.width + 2, 0);
    for (const Evaluation& e : products) ++next[range.bucketOf(e.quantity()) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<std::uint32_t> order(products.size());
    for (std::size_t i = 0; i < products.size(); ++i)
        order[next[range.bucketOf(products[i].quantity())]++] = static_cast<std::uint32_t>(i);
    for (std::size_t k = order.size(); k-- > 0;) visit(products[order[k]]);
}

// Visits the product list from its largest outcome down through a max-heap of run tails,
// ordered by quantity and then by position, which is the stable sort of the list read
// backwards.
class DescendingRunMerge {
public:
    DescendingRunMerge(const std::vector<Evaluation>& products, const RunLayout& layout)
        : products_(products), stride_(layout.stride) {
        heads_.reserve(layout.count);
        if (layout.length == 0) return;
        for (std::size_t r = 0; r < layout.count; ++r)
            heads_.push_back({r * layout.startStep + (layout.length - 1) * layout.stride, layout.length});
        for (std::size_t i = heads_.size() / 2; i-- > 0;) siftDown(i);
    }

    template <typename Visit>
    void visit(Visit visitor) {
        while (!heads_.empty()) {
            Head& top = heads_.front();
            visitor(products_[top.position]);
            if (--top.remaining == 0) {
                top = heads_.back();
                heads_.pop_back();
                if (heads_.empty()) break;
            } else {
                top.position -= stride_;
            }
            siftDown(0);
        }
    }

private:
    struct Head {
        std::size_t position;
        std::size_t remaining;
    };

    bool after(const Head& a, const Head& b) const {
        const int c = compareQuantities(products_[a.position], products_[b.position]);
        return c > 0 || (c == 0 && a.position > b.position);
    }

    void siftDown(std::size_t i) {
        const std::size_t count = heads_.size();
        const Head moving = heads_[i];
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= count) break;
            if (child + 1 < count && after(heads_[child + 1], heads_[child])) ++child;
            if (!after(heads_[child], moving)) break;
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

// Keeps the list canonical: positive weights, ascending quantities, same outcomes merged.
void Profile::condense() {
    // 1. Drop outcomes whose weight is not above zero (undefined weights included).
    std::erase_if(evaluations_, [](const Evaluation& e) { return !hasPositiveWeight(e); });
    // 2. Sort by quantity, undefined first. Most lists arrive sorted, or as a condensed
    // list with a sorted batch appended, which a stable merge sorts in one pass.
    const auto sortedEnd = std::is_sorted_until(evaluations_.begin(), evaluations_.end(), quantityLess);
    if (sortedEnd != evaluations_.end()) {
        if (std::is_sorted(sortedEnd, evaluations_.end(), quantityLess))
            std::inplace_merge(evaluations_.begin(), sortedEnd, evaluations_.end(), quantityLess);
        else
            std::stable_sort(evaluations_.begin(), evaluations_.end(), quantityLess);
    }
    // 3. Merge neighbours that are the same outcome.
    mergeSameOutcomes();
    releaseSpareCapacity();
}

// In place, from the end: what is written lies above what is still to be read.
void Profile::mergeSameOutcomes() {
    const std::size_t count = evaluations_.size();
    std::size_t out = count;  // [out, count) holds the merged outcomes in order
    SameOutcomeRun run(mergePlaces_, [&](const Evaluation& e) { evaluations_[--out] = e; });
    for (std::size_t i = count; i-- > 0;) run.feed(evaluations_[i]);
    run.finish();
    std::move(evaluations_.begin() + static_cast<std::ptrdiff_t>(out), evaluations_.end(), evaluations_.begin());
    evaluations_.resize(count - out);
}

// The same result as condense() on `products` (a left-major product of two condensed
// lists), but when the product consists of sorted runs it merges them instead of sorting,
// and sums same outcomes as they come, so no list of all pairs is sorted or copied.
void Profile::condenseProducts(std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount) {
    const std::optional<IntegerRange> range = integerRangeOf(products);
    std::vector<Evaluation> condensed;
    condensed.reserve(leftCount + rightCount);  // exact for sums of integer outcomes
    SameOutcomeRun run(mergePlaces_, [&](const Evaluation& e) { condensed.push_back(e); });
    // Steps 1 to 3 in one descending pass; dropping outcomes keeps the stable order.
    const auto feed = [&](const Evaluation& e) {
        if (hasPositiveWeight(e)) run.feed(e);
    };
    RunLayout layout{};
    if (range) {
        visitIntegersDescending(products, *range, feed);
    } else if (findSortedRuns(products, leftCount, rightCount, layout)) {
        DescendingRunMerge(products, layout).visit(feed);
    } else {
        evaluations_ = std::move(products);
        condense();
        return;
    }
    run.finish();
    std::reverse(condensed.begin(), condensed.end());
    evaluations_ = std::move(condensed);
}

// The function product condensed without collecting its pairs, when every pair gives an
// integer or undefined quantity and the error keeps distinct integers apart. Visiting
// the pairs from the last sums each value from the back, as condensing the list would.
// Declines (false, nothing changed) otherwise.
bool Profile::sumIntegerProducts(const std::vector<Evaluation>& left, const std::vector<Evaluation>& right,
                                 CombiningFunction function) {
    constexpr std::uint64_t kSlack = 1024;
    if (mergePlaces_ < 0) return false;
    const std::uint64_t maxWidth = 2 * static_cast<std::uint64_t>(left.size()) * right.size() + kSlack;
    if (function == &combining::add) {
        if (auto outcomes = addIntegerLists(left, right, maxWidth)) {
            evaluations_ = std::move(*outcomes);
            return true;
        }
    }
    IntegerSums sums(maxWidth);
    const bool summed = visitPairsFromLast(left, right, [&](std::size_t i, std::size_t j, const Decimal& weight) {
        return sums.add(function(left[i].quantity(), right[j].quantity()), weight);
    });
    if (!summed) return false;
    evaluations_ = sums.outcomes();
    return true;
}

// A condensed product can be far shorter than the pairs it came from; the slack keeps
// repeated single additions from reallocating every time.
void Profile::releaseSpareCapacity() {
    constexpr std::size_t kSlack = 64;
    if (evaluations_.capacity() > 2 * evaluations_.size() + kSlack) evaluations_.shrink_to_fit();
}

}  // namespace kestro
