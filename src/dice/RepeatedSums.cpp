#include "dice/RepeatedSums.h"

#include "dice/BinaryProbability.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <limits>
#include <numeric>

// Why the convolution is one copy at a time and not by squaring: for a profile of m
// outcomes over a span of s grid steps, n copies one at a time cost about m s n² / 2
// products, the squarings about s² n² / 3 (the last one alone is (n s / 2)²), so
// squaring wins nothing unless the grid is mostly holes, which is left to assimilation.
// One copy at a time also rounds least: every weight is a sum of at most m products of
// the previous weights, so its error grows by m + 1 roundings a copy.

namespace kestro::dice {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Steps are charged, and cancellation checked, in batches of this many.
constexpr std::size_t kBatch = 1024;
// A grid with more holes than this many per outcome is left to assimilation.
constexpr std::size_t kHolesPerOutcome = 3;
// Grid offsets beyond this are left to assimilation (the outcome limit is far lower).
constexpr u64 kLargestOffset = u64(1) << 40;

std::size_t clampToSize(long double value) {
    const auto largest = static_cast<long double>(std::numeric_limits<std::size_t>::max());
    return value >= largest ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

// The grid of a profile's outcomes: outcome i is at lowest + index[i] × step × 10^-scale.
struct Grid {
    std::vector<std::size_t> index;
    u64 step = 1;
    int scale = 0;
};

std::optional<Grid> gridOf(const std::vector<Evaluation>& outcomes, int places) {
    const Decimal& lowest = outcomes.front().quantity();
    std::vector<Decimal> offsets;
    offsets.reserve(outcomes.size());
    for (const Evaluation& e : outcomes) {
        const Decimal offset = e.quantity() - lowest;
        // An offset that rounded would put the sums off the grid.
        if (offset + lowest != e.quantity()) return std::nullopt;
        offsets.push_back(offset);
    }
    // Quantities closer than `places` merge when condensed; sums on a finer grid
    // would not merge here, so such profiles are left to assimilation.
    const int finest = std::clamp(places, 0, 18);
    for (int scale = 0; scale <= finest; ++scale) {
        const Decimal unit = Decimal::decimalNumberWithMantissa(1, scale, false);
        std::vector<u64> whole;
        whole.reserve(offsets.size());
        bool onGrid = true;
        for (const Decimal& offset : offsets) {
            const Decimal scaled = offset * unit;
            bool changed = false;
            scaled.roundToScale(0, RoundingMode::Plain, &changed);
            if (changed || scaled.compare(Decimal(static_cast<std::int64_t>(kLargestOffset))) > 0) {
                onGrid = false;
                break;
            }
            whole.push_back(scaled.unsignedIntegerValue());
        }
        if (!onGrid) continue;
        Grid grid;
        grid.scale = scale;
        grid.step = 0;
        for (u64 w : whole) grid.step = std::gcd(grid.step, w);
        for (u64 w : whole) grid.index.push_back(static_cast<std::size_t>(w / grid.step));
        return grid;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Evaluation> binomialSum(const Decimal& low, const Decimal& high, std::uint64_t lowWeight,
                                    std::uint64_t highWeight, std::uint64_t n) {
    const std::size_t count = clampToSize(static_cast<long double>(n) + 1);
    EvaluationBudget::checkOutcomes(count);
    EvaluationBudget::checkWorkAhead(static_cast<long double>(count));
    const MemoryCharge held(count * sizeof(Evaluation));
    const u64 total = lowWeight + highWeight;
    // (n - k) × b is exact in 128 bits; (k + 1) × a in 64 when n × a is.
    const bool oneDivision = lowWeight <= std::numeric_limits<u64>::max() / (n + 1);
    const Decimal start = Decimal(static_cast<std::int64_t>(n)) * low;
    const Decimal step = high - low;
    std::vector<Evaluation> result;
    result.reserve(count);
    DecimalConversion toDecimal;
    BinaryProbability p = BinaryProbability::power(BinaryProbability::fromInteger(lowWeight).dividedBy(total), n);
    for (u64 k = 0;; ++k) {
        if (k % kBatch == 0) EvaluationBudget::chargeWork(std::min<u64>(kBatch, n + 1 - k));
        result.emplace_back(start + Decimal(static_cast<std::int64_t>(k)) * step, toDecimal(p));
        if (k == n) break;
        p = p * BinaryProbability::fromInteger(static_cast<u128>(n - k) * highWeight);
        p = oneDivision ? p.dividedBy((k + 1) * lowWeight) : p.dividedBy(k + 1).dividedBy(lowWeight);
    }
    return result;
}

std::optional<std::vector<Evaluation>> repeatedSum(const Profile& base, std::uint64_t n) {
    const std::vector<Evaluation>& outcomes = base.rawEvaluations();
    if (n < 2 || outcomes.size() < 2 || !outcomes.front().isDefined()) return std::nullopt;
    const std::optional<Grid> grid = gridOf(outcomes, base.error());
    if (!grid) return std::nullopt;
    const std::size_t span = grid->index.back();
    if (span + 1 > (kHolesPerOutcome + 1) * outcomes.size()) return std::nullopt;

    const auto copies = static_cast<long double>(n);
    const long double length = copies * static_cast<long double>(span) + 1;
    EvaluationBudget::checkOutcomes(clampToSize(length));
    // One unit a product, as an assimilation charges one a pair.
    const auto products =
        static_cast<long double>(outcomes.size()) * static_cast<long double>(span) * (copies - 1) * copies / 2;
    EvaluationBudget::checkWorkAhead(products);
    const MemoryCharge held(clampToSize(2 * length * sizeof(BinaryProbability) + length * sizeof(Evaluation)));

    // The weights normalised, as an assimilation normalises its operands.
    const Decimal total = base.totalWeight();
    const bool normal = total == Decimal::one();
    std::vector<std::pair<std::size_t, BinaryProbability>> die;
    die.reserve(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Decimal weight = normal ? outcomes[i].weight() : outcomes[i].weight() / total;
        die.emplace_back(grid->index[i], BinaryProbability::fromDecimal(weight));
    }

    const auto size = clampToSize(length);
    std::vector<BinaryProbability> sum(size), next(size);
    for (const auto& [index, weight] : die) sum[index] = weight;
    std::size_t width = span + 1;
    for (u64 copy = 1; copy < n; ++copy) {
        const std::size_t grown = width + span;
        std::fill(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(grown), BinaryProbability());
        for (const auto& [index, weight] : die) {
            BinaryProbability* out = next.data() + index;
            for (std::size_t j = 0; j < width; ++j) out[j] += weight * sum[j];
            EvaluationBudget::chargeWork(width);
        }
        sum.swap(next);
        width = grown;
    }

    std::vector<Evaluation> result;
    result.reserve(width);
    DecimalConversion toDecimal;
    const Decimal start = Decimal(static_cast<std::int64_t>(n)) * outcomes.front().quantity();
    for (std::size_t j = 0; j < width; ++j) {
        if (j % kBatch == 0) EvaluationBudget::chargeWork(std::min(kBatch, width - j));
        if (sum[j].isZero()) continue;
        const Decimal offset =
            Decimal::decimalNumberWithMantissa(static_cast<u128>(j) * grid->step, -grid->scale, false);
        result.emplace_back(start + offset, toDecimal(sum[j]));
    }
    return result;
}

}  // namespace kestro::dice
