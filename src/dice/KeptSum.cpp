#include "dice/KeptSum.h"

#include "dice/BinaryProbability.h"
#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

// The sorted pool is built face by face, lowest face first: placing c dice of face i
// after j dice of lower faces fills sorted positions j to j + c - 1, and the part of
// them inside the kept window adds to the kept sum. The choice of which of the n - j
// remaining dice show face i contributes C(n - j, c) p(i)^c, so the states (dice
// placed, kept sum) carry the probability of every sorted pool at once, without
// factorials and in time polynomial in the dice and the faces. The probabilities are
// carried as BinaryProbability, 128 bits rounded at each product and sum, and become
// Decimals of 38 digits at the end.

namespace kestro::dice {

namespace {

struct Pool {
    std::uint64_t n;
    std::uint64_t lowest;   // kept window starts here
    std::uint64_t keptEnd;  // and ends before this position
    std::uint64_t kept() const { return keptEnd - lowest; }
    // Positions of [first, first + count) inside the kept window.
    std::uint64_t keptAmong(std::uint64_t first, std::uint64_t count) const {
        const std::uint64_t from = std::max(first, lowest);
        const std::uint64_t to = std::min(first + count, keptEnd);
        return to > from ? to - from : 0;
    }
};

// k! and 1/k! for k = 0 to n, so that C(r, c) is three products.
class Factorials {
public:
    explicit Factorials(std::uint64_t n) {
        factorials_.reserve(n + 1);
        inverses_.reserve(n + 1);
        factorials_.push_back(BinaryProbability::fromInteger(1));
        inverses_.push_back(factorials_.back());
        for (std::uint64_t k = 1; k <= n; ++k) {
            factorials_.push_back(factorials_.back() * BinaryProbability::fromInteger(k));
            inverses_.push_back(inverses_.back().dividedBy(k));
        }
    }

    // The factors C(r, c) p^c for c = 0 to r.
    void placementFactors(std::uint64_t r, const BinaryProbability& p, std::vector<BinaryProbability>& factors) const {
        factors.resize(r + 1);
        BinaryProbability power = BinaryProbability::fromInteger(1);
        for (std::uint64_t c = 0; c <= r; ++c) {
            factors[c] = factorials_[r] * inverses_[c] * inverses_[r - c] * power;
            power = power * p;
        }
    }

private:
    std::vector<BinaryProbability> factorials_;
    std::vector<BinaryProbability> inverses_;
};

// Faces on a grid: value(i) = first + step × offset(i) with whole offsets. Sums over the
// grid then index a dense array.
struct Grid {
    Decimal first;
    Decimal step = Decimal::one();
    std::vector<std::uint64_t> offsets;
};

// The grid of the die's decimal faces, when their digits allow one.
bool gridOfFaces(const std::vector<Evaluation>& faces, Grid& grid) {
    constexpr __int128 kLimit = __int128(1) << 62;
    int exponent = faces.front().quantity().exponent();
    for (const Evaluation& e : faces) exponent = std::min(exponent, e.quantity().exponent());
    std::vector<__int128> whole;
    for (const Evaluation& e : faces) {
        const Decimal& q = e.quantity();
        __int128 value = static_cast<__int128>(q.coefficient());
        if (value >= kLimit) return false;
        for (int k = exponent; value != 0 && k < q.exponent(); ++k) {
            value *= 10;
            if (value >= kLimit) return false;
        }
        whole.push_back(q.isNegative() ? -value : value);
    }
    std::uint64_t divisor = 0;
    for (const __int128 w : whole) divisor = std::gcd(divisor, static_cast<std::uint64_t>(w - whole.front()));
    if (divisor == 0) divisor = 1;
    grid.offsets.clear();
    for (const __int128 w : whole) grid.offsets.push_back(static_cast<std::uint64_t>(w - whole.front()) / divisor);
    grid.first = faces.front().quantity();
    grid.step = Decimal::decimalNumberWithMantissa(divisor, exponent, false);
    return true;
}

// States on the grid: row j holds, per kept offset sum t, the probability that the
// faces so far fill the lowest j sorted positions with that kept sum.
class DenseStates {
public:
    DenseStates(const Pool& pool, const Grid& grid, const Factorials& factorials)
        : pool_(pool), grid_(grid), factorials_(factorials) {
        const std::uint64_t largest = grid.offsets.back();
        long double cells = 0;
        for (std::uint64_t j = 0; j <= pool.n; ++j)
            cells += static_cast<long double>(pool.keptAmong(0, j)) * largest + 1;
        EvaluationBudget::checkOutcomes(cells >= 1e18L ? SIZE_MAX : static_cast<std::size_t>(cells));
        rows_.resize(pool.n + 1);
        for (std::uint64_t j = 0; j <= pool.n; ++j)
            rows_[j].assign(pool.keptAmong(0, j) * largest + 1, BinaryProbability());
        low_.assign(pool.n + 1, 1);
        high_.assign(pool.n + 1, 0);
        rows_[0][0] = BinaryProbability::fromInteger(1);
        low_[0] = high_[0] = 0;
    }

    // Places face i; rows are visited downwards so that each row is spread before the
    // higher rows it feeds are read again.
    void place(std::size_t i, const BinaryProbability& probability, bool lastFace) {
        const std::uint64_t offset = grid_.offsets[i];
        for (std::uint64_t j = pool_.n + 1; j-- > 0;) {
            if (low_[j] > high_[j]) continue;
            const std::uint64_t r = pool_.n - j;
            EvaluationBudget::chargeWork((r + 1) * (high_[j] - low_[j] + 1));
            factorials_.placementFactors(r, probability, factors_);
            const std::uint64_t fewest = lastFace ? r : 1;
            for (std::uint64_t c = std::max<std::uint64_t>(fewest, 1); c <= r; ++c)
                spread(j, j + c, pool_.keptAmong(j, c) * offset, factors_[c]);
            if (lastFace && r > 0) clear(j);
        }
    }

    std::vector<Evaluation> outcomes() const {
        std::vector<Evaluation> result;
        const std::vector<BinaryProbability>& last = rows_[pool_.n];
        const Decimal base = Decimal(static_cast<std::int64_t>(pool_.kept())) * grid_.first;
        if (low_[pool_.n] > high_[pool_.n]) return result;
        for (std::uint64_t t = low_[pool_.n]; t <= high_[pool_.n]; ++t) {
            if (last[t].isZero()) continue;
            result.emplace_back(base + Decimal(static_cast<std::int64_t>(t)) * grid_.step, last[t].toDecimal());
        }
        return result;
    }

private:
    void spread(std::uint64_t from, std::uint64_t to, std::uint64_t shift, const BinaryProbability& factor) {
        if (factor.isZero()) return;
        const std::vector<BinaryProbability>& source = rows_[from];
        std::vector<BinaryProbability>& target = rows_[to];
        for (std::uint64_t t = low_[from]; t <= high_[from]; ++t) {
            if (source[t].isZero()) continue;
            BinaryProbability& cell = target[t + shift];
            cell = cell + source[t] * factor;
        }
        if (low_[to] > high_[to]) {
            low_[to] = low_[from] + shift;
            high_[to] = high_[from] + shift;
        } else {
            low_[to] = std::min(low_[to], low_[from] + shift);
            high_[to] = std::max(high_[to], high_[from] + shift);
        }
    }

    void clear(std::uint64_t j) {
        std::fill(rows_[j].begin(), rows_[j].end(), BinaryProbability());
        low_[j] = 1;
        high_[j] = 0;
    }

    const Pool& pool_;
    const Grid& grid_;
    const Factorials& factorials_;
    std::vector<std::vector<BinaryProbability>> rows_;
    std::vector<std::uint64_t> low_;
    std::vector<std::uint64_t> high_;
    std::vector<BinaryProbability> factors_;
};

// States for faces on no usable grid: row j lists (kept sum, probability) pairs.
class SparseStates {
public:
    SparseStates(const Pool& pool, const Factorials& factorials)
        : pool_(pool), factorials_(factorials), rows_(pool.n + 1) {
        rows_[0].push_back({Decimal::zero(), BinaryProbability::fromInteger(1)});
    }

    void place(const Decimal& value, const BinaryProbability& probability, bool lastFace) {
        // Every placement is listed before equal sums merge, so count them first.
        long double listed = 0;
        for (std::uint64_t j = 0; j <= pool_.n; ++j)
            listed += static_cast<long double>(rows_[j].size()) * (lastFace ? 2 : pool_.n - j + 1);
        EvaluationBudget::checkOutcomes(listed >= 1e18L ? SIZE_MAX : static_cast<std::size_t>(listed));
        for (std::uint64_t j = pool_.n + 1; j-- > 0;) {
            if (rows_[j].empty()) continue;
            const std::uint64_t r = pool_.n - j;
            EvaluationBudget::chargeWork((r + 1) * rows_[j].size());
            factorials_.placementFactors(r, probability, factors_);
            const std::uint64_t fewest = lastFace ? r : 1;
            for (std::uint64_t c = std::max<std::uint64_t>(fewest, 1); c <= r; ++c) {
                const Decimal added = Decimal(static_cast<std::int64_t>(pool_.keptAmong(j, c))) * value;
                std::vector<State>& target = rows_[j + c];
                for (const auto& [sum, p] : rows_[j]) target.push_back({sum + added, p * factors_[c]});
            }
            if (lastFace && r > 0) rows_[j].clear();
        }
        std::size_t states = 0;
        for (auto& row : rows_) {
            mergeEqualSums(row);
            states += row.size();
        }
        EvaluationBudget::checkOutcomes(states);
    }

    std::vector<Evaluation> outcomes() const {
        std::vector<Evaluation> result;
        for (const auto& [sum, p] : rows_[pool_.n]) {
            if (!p.isZero()) result.emplace_back(sum, p.toDecimal());
        }
        return result;
    }

private:
    // (kept sum, probability)
    using State = std::pair<Decimal, BinaryProbability>;

    static void mergeEqualSums(std::vector<State>& row) {
        std::sort(row.begin(), row.end(), [](const State& a, const State& b) { return a.first < b.first; });
        std::size_t kept = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (kept > 0 && row[kept - 1].first == row[k].first)
                row[kept - 1].second = row[kept - 1].second + row[k].second;
            else
                row[kept++] = row[k];
        }
        row.resize(kept);
    }

    const Pool& pool_;
    const Factorials& factorials_;
    std::vector<std::vector<State>> rows_;
    std::vector<BinaryProbability> factors_;
};

// Dense rows pay for every offset between the lowest and highest kept sum; beyond
// this many cells a sparse list of the sums that occur is cheaper.
constexpr long double kDenseCellLimit = 1 << 24;

bool denseIsWorthIt(const Pool& pool, const Grid& grid) {
    const long double width = static_cast<long double>(pool.kept()) * grid.offsets.back() + 1;
    return width * static_cast<long double>(pool.n + 1) <= kDenseCellLimit;
}

// After the lowest face every row holds a state, and each face but the last spreads
// every row over all counts of that face.
void refuseHopelessPool(const Pool& pool, std::size_t faces) {
    if (!EvaluationBudget::active() || faces < 3) return;
    const auto rows = static_cast<long double>(pool.n) + 1;
    const long double spreads = static_cast<long double>(faces - 2) * rows * (rows + 1) / 2;
    if (spreads > static_cast<long double>(EvaluationBudget::limits().maxWork))
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The expression needs more computation than Kestro allows for one evaluation.");
}

}  // namespace

Profile keptSum(const Profile& die, std::uint64_t n, std::uint64_t highest, std::uint64_t lowest) {
    // 1. Only a defined die with something kept has a kept sum.
    Profile result;
    if (!die.isAlwaysDefined() || highest >= n || lowest >= n - highest) return result;

    // 2. Nothing dropped: the sum of n independent rolls, in exact decimals.
    if (highest == 0 && lowest == 0) {
        Profile multiplier;
        multiplier.addQuantity(Decimal(static_cast<std::int64_t>(n)), die.totalWeight());
        ProfileArguments sum{die.copy(), multiplier};
        return dieMult(sum);
    }

    // 3. The faces in ascending order with their probabilities.
    const std::vector<Evaluation> faces = die.evaluations();
    if (faces.empty()) return result;
    const Pool pool{n, lowest, n - highest};
    refuseHopelessPool(pool, faces.size());
    EvaluationBudget::checkOutcomes(n + 1);
    const Factorials factorials(n);

    // 4. Face by face, lowest first; the last face fills every remaining position.
    const auto probability = [&](std::size_t i) { return BinaryProbability::fromDecimal(faces[i].weight()); };
    Grid grid;
    if (gridOfFaces(faces, grid) && denseIsWorthIt(pool, grid)) {
        DenseStates states(pool, grid, factorials);
        for (std::size_t i = 0; i < faces.size(); ++i) states.place(i, probability(i), i + 1 == faces.size());
        result.addEvaluations(states.outcomes());
    } else {
        SparseStates states(pool, factorials);
        for (std::size_t i = 0; i < faces.size(); ++i)
            states.place(faces[i].quantity(), probability(i), i + 1 == faces.size());
        result.addEvaluations(states.outcomes());
    }
    return result;
}

}  // namespace kestro::dice
