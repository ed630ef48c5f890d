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
// Decimals of 38 digits at the end; small pools of dice such as 1d10, whose states all
// fit in 38 digits, are carried in Decimals and come out exact. A pool dropped at one
// end only can instead be built from that end (OneEndDropped).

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

    const BinaryProbability& factorial(std::uint64_t k) const { return factorials_[k]; }
    const BinaryProbability& inverse(std::uint64_t k) const { return inverses_[k]; }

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

// The numbers a pool's states are carried in. Binary probabilities are fast and their
// binomial counts never overflow; decimals are exact while every state has at most 38
// digits, as small pools of such dice as 1d10 or 1d20 keep: drop(1d10,4,1,0) gives
// 0.0001, not a binary neighbour of it.
class BinaryArithmetic {
public:
    using Number = BinaryProbability;
    explicit BinaryArithmetic(std::uint64_t n) : factorials_(n) {}
    static Number one() { return BinaryProbability::fromInteger(1); }
    static Number of(const Decimal& value) { return BinaryProbability::fromDecimal(value); }
    Decimal decimal(const Number& value) { return conversion_(value); }
    void placementFactors(std::uint64_t r, const Number& p, std::vector<Number>& factors) const {
        factorials_.placementFactors(r, p, factors);
    }

private:
    Factorials factorials_;
    DecimalConversion conversion_;
};

class DecimalArithmetic {
public:
    using Number = Decimal;
    static Number one() { return Decimal::one(); }
    static Number of(const Decimal& value) { return value; }
    static Decimal decimal(const Number& value) { return value; }
    // C(r, c) p^c for c = 0 to r; the binomial by the ratio of neighbours, exact while
    // it has at most 38 digits.
    static void placementFactors(std::uint64_t r, const Number& p, std::vector<Number>& factors) {
        factors.resize(r + 1);
        Decimal binomial = Decimal::one();
        Decimal power = Decimal::one();
        for (std::uint64_t c = 0; c <= r; ++c) {
            factors[c] = binomial * power;
            binomial = binomial * Decimal(static_cast<std::int64_t>(r - c)) / Decimal(static_cast<std::int64_t>(c + 1));
            power = power * p;
        }
    }
};

// Whether n dice keep every state of the pool within 38 digits in decimals: the states
// are multiples of 10^-(n × places) below 1, `places` the most decimal places of a
// face's probability (1 for 1d10, 2 for 1d20, none short for 1d6).
bool decimalsStayExact(const std::vector<Evaluation>& faces, std::uint64_t n) {
    std::int64_t places = 0;
    for (const Evaluation& face : faces) {
        unsigned __int128 coefficient = face.weight().coefficient();
        std::int64_t exponent = face.weight().exponent();
        for (; coefficient != 0 && coefficient % 10 == 0; coefficient /= 10) ++exponent;
        places = std::max(places, -exponent);
    }
    return places == 0 || n <= static_cast<std::uint64_t>(Decimal::kDigits / places);
}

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
    grid.step = Decimal::fromMantissa(divisor, exponent, false);
    return true;
}

// States on the grid: row j holds, per kept offset sum t, the probability that the
// faces so far fill the lowest j sorted positions with that kept sum.
template <typename Arithmetic>
class DenseStates {
public:
    using Number = typename Arithmetic::Number;

    DenseStates(const Pool& pool, const Grid& grid, Arithmetic& arithmetic)
        : pool_(pool), grid_(grid), arithmetic_(arithmetic) {
        // Rows past the window's end stay empty: what fills the window goes to the last row.
        const std::uint64_t largest = grid.offsets.back();
        const auto used = [&](std::uint64_t j) { return j < pool.keptEnd || j == pool.n; };
        long double cells = 0;
        for (std::uint64_t j = 0; j <= pool.n; ++j)
            if (used(j)) cells += static_cast<long double>(pool.keptAmong(0, j)) * largest + 1;
        EvaluationBudget::checkOutcomes(cells >= 1e18L ? SIZE_MAX : static_cast<std::size_t>(cells));
        rows_.resize(pool.n + 1);
        for (std::uint64_t j = 0; j <= pool.n; ++j)
            if (used(j)) rows_[j].assign(pool.keptAmong(0, j) * largest + 1, Number());
        low_.assign(pool.n + 1, 1);
        high_.assign(pool.n + 1, 0);
        rows_[0][0] = Arithmetic::one();
        low_[0] = high_[0] = 0;
    }

    // Places face i; rows are visited downwards so that each row is spread before the
    // higher rows it feeds are read again. `later` is the probability of the faces after
    // this one.
    void place(std::size_t i, const Number& probability, const Number& later, bool lastFace) {
        const std::uint64_t offset = grid_.offsets[i];
        laterPowers_.resize(pool_.n + 1);
        laterPowers_[0] = Arithmetic::one();
        for (std::uint64_t k = 1; k <= pool_.n; ++k) laterPowers_[k] = laterPowers_[k - 1] * later;
        for (std::uint64_t j = pool_.n; j-- > 0;) {
            if (low_[j] > high_[j]) continue;
            const std::uint64_t r = pool_.n - j;
            EvaluationBudget::chargeWork((r + 1) * (high_[j] - low_[j] + 1));
            arithmetic_.placementFactors(r, probability, factors_);
            if (lastFace) {
                spread(j, pool_.n, pool_.keptAmong(j, r) * offset, factors_[r]);
                clear(j);
                continue;
            }
            // From `edge` dice of this face on, the kept window is full: the dice left show
            // the later faces in every way, with probability later^(r - c), and add nothing
            // kept. Those placements go to the last row at once, as one spread.
            const std::uint64_t edge = pool_.keptEnd - j;
            for (std::uint64_t c = 1; c < edge && c <= r; ++c)
                spread(j, j + c, pool_.keptAmong(j, c) * offset, factors_[c]);
            if (edge > r) continue;
            Number past;
            for (std::uint64_t c = edge; c <= r; ++c) past = past + factors_[c] * laterPowers_[r - c];
            spread(j, pool_.n, pool_.keptAmong(j, edge) * offset, past);
        }
    }

    std::vector<Evaluation> outcomes() {
        std::vector<Evaluation> result;
        const std::vector<Number>& last = rows_[pool_.n];
        const Decimal base = Decimal(static_cast<std::int64_t>(pool_.kept())) * grid_.first;
        if (low_[pool_.n] > high_[pool_.n]) return result;
        for (std::uint64_t t = low_[pool_.n]; t <= high_[pool_.n]; ++t) {
            if (last[t].isZero()) continue;
            result.emplace_back(base + Decimal(static_cast<std::int64_t>(t)) * grid_.step,
                                arithmetic_.decimal(last[t]));
        }
        return result;
    }

private:
    void spread(std::uint64_t from, std::uint64_t to, std::uint64_t shift, const Number& factor) {
        if (factor.isZero()) return;
        const std::vector<Number>& source = rows_[from];
        std::vector<Number>& target = rows_[to];
        for (std::uint64_t t = low_[from]; t <= high_[from]; ++t) {
            if (source[t].isZero()) continue;
            Number& cell = target[t + shift];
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
        std::fill(rows_[j].begin(), rows_[j].end(), Number());
        low_[j] = 1;
        high_[j] = 0;
    }

    const Pool& pool_;
    const Grid& grid_;
    Arithmetic& arithmetic_;
    std::vector<std::vector<Number>> rows_;
    std::vector<std::uint64_t> low_;
    std::vector<std::uint64_t> high_;
    std::vector<Number> factors_;
    std::vector<Number> laterPowers_;
};

// States for faces on no usable grid: row j lists (kept sum, probability) pairs.
template <typename Arithmetic>
class SparseStates {
public:
    using Number = typename Arithmetic::Number;

    SparseStates(const Pool& pool, Arithmetic& arithmetic) : pool_(pool), arithmetic_(arithmetic), rows_(pool.n + 1) {
        rows_[0].push_back({Decimal::zero(), Arithmetic::one()});
    }

    void place(const Decimal& value, const Number& probability, bool lastFace) {
        // Every placement is listed before equal sums merge, so count them first.
        long double listed = 0;
        for (std::uint64_t j = 0; j <= pool_.n; ++j)
            listed += static_cast<long double>(rows_[j].size()) * (lastFace ? 2 : pool_.n - j + 1);
        EvaluationBudget::checkOutcomes(listed >= 1e18L ? SIZE_MAX : static_cast<std::size_t>(listed));
        for (std::uint64_t j = pool_.n + 1; j-- > 0;) {
            if (rows_[j].empty()) continue;
            const std::uint64_t r = pool_.n - j;
            EvaluationBudget::chargeWork((r + 1) * rows_[j].size());
            arithmetic_.placementFactors(r, probability, factors_);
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

    std::vector<Evaluation> outcomes() {
        std::vector<Evaluation> result;
        for (const auto& [sum, p] : rows_[pool_.n]) {
            if (!p.isZero()) result.emplace_back(sum, arithmetic_.decimal(p));
        }
        return result;
    }

private:
    // (kept sum, probability)
    using State = std::pair<Decimal, Number>;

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
    Arithmetic& arithmetic_;
    std::vector<std::vector<State>> rows_;
    std::vector<Number> factors_;
};

// Every sorted pool through the states above, face by face, lowest first; the last face
// fills every remaining position.
template <typename Arithmetic>
std::vector<Evaluation> wholePool(const Pool& pool, const std::vector<Evaluation>& faces, const Grid* grid,
                                  Arithmetic& arithmetic) {
    using Number = typename Arithmetic::Number;
    std::vector<Number> probabilities;
    for (const Evaluation& face : faces) probabilities.push_back(Arithmetic::of(face.weight()));
    if (grid) {
        DenseStates<Arithmetic> states(pool, *grid, arithmetic);
        std::vector<Number> later(faces.size());
        for (std::size_t i = faces.size() - 1; i-- > 0;) later[i] = later[i + 1] + probabilities[i + 1];
        for (std::size_t i = 0; i < faces.size(); ++i)
            states.place(i, probabilities[i], later[i], i + 1 == faces.size());
        return states.outcomes();
    }
    SparseStates<Arithmetic> states(pool, arithmetic);
    for (std::size_t i = 0; i < faces.size(); ++i)
        states.place(faces[i].quantity(), probabilities[i], i + 1 == faces.size());
    return states.outcomes();
}

// Only one end of the pool dropped. The pool is built from that end, face by face, and
// while every die placed is dropped the states carry no kept sum: row j is a single
// probability. The placement that reaches the kept window leaves r dice, all of later
// faces and all kept, so their sum is the r-th power of the later faces whatever came
// before; for each face and r it is added to the result once, with the weight of all
// the placements that leave r dice.
class OneEndDropped {
public:
    // `order` lists the faces from the dropped end.
    OneEndDropped(std::uint64_t n, std::uint64_t dropped, const Grid& grid, std::vector<std::size_t> order,
                  const std::vector<BinaryProbability>& probabilities)
        : n_(n), dropped_(dropped), grid_(grid), order_(std::move(order)), probabilities_(probabilities) {}

    // Work units for the placements and the powers: the choice between this and the
    // states of the whole pool.
    long double forecast() const {
        const auto kept = static_cast<long double>(n_ - dropped_);
        long double work = 0;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::size_t later = order_.size() - i - 1;
            if (later == 0) break;
            const long double range = laterRange(i);
            work += static_cast<long double>(dropped_) * static_cast<long double>(n_) +
                    kept * kept / 2 * (range + 1) * static_cast<long double>(later);
        }
        return work;
    }

    std::vector<Evaluation> outcomes(const Factorials& factorials) {
        factorials_ = &factorials;
        const std::uint64_t kept = n_ - dropped_;
        const std::uint64_t largest = grid_.offsets.back();
        EvaluationBudget::checkOutcomes(kept * largest + 1);
        sums_.assign(kept * largest + 1, BinaryProbability());
        states_.assign(dropped_, BinaryProbability());
        states_[0] = BinaryProbability::fromInteger(1);
        for (std::size_t i = 0; i < order_.size(); ++i) place(i);
        std::vector<Evaluation> result;
        DecimalConversion toDecimal;
        const Decimal base = Decimal(static_cast<std::int64_t>(kept)) * grid_.first;
        for (std::uint64_t t = 0; t < sums_.size(); ++t) {
            if (!sums_[t].isZero())
                result.emplace_back(base + Decimal(static_cast<std::int64_t>(t)) * grid_.step, toDecimal(sums_[t]));
        }
        return result;
    }

private:
    // The offsets the faces after the i-th in order can add to one die.
    std::uint64_t laterRange(std::size_t i) const {
        std::uint64_t low = UINT64_MAX, high = 0;
        for (std::size_t k = i + 1; k < order_.size(); ++k) {
            low = std::min(low, grid_.offsets[order_[k]]);
            high = std::max(high, grid_.offsets[order_[k]]);
        }
        return high - low;
    }

    void place(std::size_t i) {
        const bool lastFace = i + 1 == order_.size();
        const std::uint64_t kept = n_ - dropped_;
        const BinaryProbability& p = probabilities_[order_[i]];
        // p^c / c!, so that C(r, c) p^c = r! × (p^c / c!) × 1 / (r - c)!
        perCount_.resize(n_ + 1);
        BinaryProbability power = BinaryProbability::fromInteger(1);
        for (std::uint64_t c = 0; c <= n_; ++c) {
            perCount_[c] = power * factorials_->inverse(c);
            power = power * p;
        }
        // leaving[r]: the placements of this face that reach the window with r dice left.
        leaving_.assign(kept + 1, BinaryProbability());
        for (std::uint64_t j = dropped_; j-- > 0;) {
            if (states_[j].isZero()) continue;
            const std::uint64_t r = n_ - j;
            EvaluationBudget::chargeWork(r);
            const BinaryProbability ways = states_[j] * factorials_->factorial(r);
            for (std::uint64_t c = lastFace ? r : 1; c <= r; ++c) {
                const BinaryProbability w = ways * perCount_[c] * factorials_->inverse(r - c);
                if (j + c < dropped_)
                    states_[j + c] = states_[j + c] + w;
                else
                    leaving_[r - c] = leaving_[r - c] + w;
            }
            if (lastFace) states_[j] = BinaryProbability();
        }
        std::uint64_t mostLeft = kept + 1;
        while (mostLeft > 0 && leaving_[mostLeft - 1].isZero()) --mostLeft;
        if (mostLeft == 0) return;

        // The later faces as one die, offsets from the lowest of them.
        std::uint64_t low = UINT64_MAX;
        for (std::size_t k = i + 1; k < order_.size(); ++k) low = std::min(low, grid_.offsets[order_[k]]);
        later_.clear();
        for (std::size_t k = i + 1; k < order_.size(); ++k)
            later_.push_back({grid_.offsets[order_[k]] - low, probabilities_[order_[k]]});

        // Their r-th powers for r = 0, 1, ...: power_[k] is the weight of r × low + k.
        power_.assign(1, BinaryProbability::fromInteger(1));
        const std::uint64_t offset = grid_.offsets[order_[i]];
        for (std::uint64_t r = 0; r < mostLeft; ++r) {
            if (!leaving_[r].isZero()) {
                EvaluationBudget::chargeWork(power_.size());
                BinaryProbability* sums = &sums_[(n_ - r - dropped_) * offset + r * low];
                for (std::size_t k = 0; k < power_.size(); ++k) sums[k] = sums[k] + leaving_[r] * power_[k];
            }
            if (r + 1 < mostLeft) nextPower();
        }
    }

    void nextPower() {
        std::uint64_t width = 0;
        for (const auto& [offset, p] : later_) width = std::max(width, offset);
        next_.assign(power_.size() + width, BinaryProbability());
        EvaluationBudget::chargeWork(power_.size() * later_.size());
        for (const auto& [offset, p] : later_) {
            BinaryProbability* target = &next_[offset];
            for (std::size_t k = 0; k < power_.size(); ++k) target[k] = target[k] + power_[k] * p;
        }
        power_.swap(next_);
    }

    std::uint64_t n_;
    std::uint64_t dropped_;
    const Grid& grid_;
    std::vector<std::size_t> order_;
    const std::vector<BinaryProbability>& probabilities_;
    const Factorials* factorials_ = nullptr;
    std::vector<BinaryProbability> sums_;
    std::vector<BinaryProbability> states_;
    std::vector<BinaryProbability> perCount_;
    std::vector<BinaryProbability> leaving_;
    std::vector<std::pair<std::uint64_t, BinaryProbability>> later_;
    std::vector<BinaryProbability> power_;
    std::vector<BinaryProbability> next_;
};

// Dense rows pay for every offset between the lowest and highest kept sum; beyond
// this many cells a sparse list of the sums that occur is cheaper.
constexpr long double kDenseCellLimit = 1 << 24;

bool denseIsWorthIt(const Pool& pool, const Grid& grid) {
    const long double width = static_cast<long double>(pool.kept()) * grid.offsets.back() + 1;
    return width * static_cast<long double>(pool.n + 1) <= kDenseCellLimit;
}

// The work of DenseStates: each face spreads every row below the window's end over the
// counts that stay below it, and once more past it; a row is as wide as its kept sums,
// about half the largest on average.
long double wholePoolForecast(const Pool& pool, const Grid& grid, std::size_t faces) {
    const auto largest = static_cast<long double>(grid.offsets.back());
    long double work = 0;
    for (std::uint64_t j = 0; j < pool.keptEnd; ++j)
        work += static_cast<long double>(std::min(pool.n, pool.keptEnd) - j + 1) *
                (static_cast<long double>(pool.keptAmong(0, j)) * largest / 2 + 1);
    return work * static_cast<long double>(faces);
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
    Grid grid;
    const bool onGrid = gridOfFaces(faces, grid);
    const bool exactInDecimals = decimalsStayExact(faces, n);

    // 4. One end dropped: from that end, when that costs less than the whole pool.
    const auto keptWidth = [&] { return static_cast<long double>(pool.kept()) * grid.offsets.back() + 1; };
    if (onGrid && (highest == 0 || lowest == 0) && keptWidth() <= kDenseCellLimit && !exactInDecimals) {
        std::vector<BinaryProbability> probabilities;
        for (const Evaluation& face : faces) probabilities.push_back(BinaryProbability::fromDecimal(face.weight()));
        std::vector<std::size_t> order(faces.size());
        std::iota(order.begin(), order.end(), 0);
        if (lowest == 0) std::reverse(order.begin(), order.end());
        OneEndDropped oneEnd(n, highest + lowest, grid, std::move(order), probabilities);
        const long double forecast = oneEnd.forecast();
        if (forecast < wholePoolForecast(pool, grid, faces.size())) {
            EvaluationBudget::checkWorkAhead(forecast);
            EvaluationBudget::checkOutcomes(n + 1);
            result.addEvaluations(oneEnd.outcomes(Factorials(n)));
            return result;
        }
    }

    // 5. Every sorted pool, in decimals where they stay exact.
    refuseHopelessPool(pool, faces.size());
    EvaluationBudget::checkOutcomes(n + 1);
    const Grid* dense = onGrid && denseIsWorthIt(pool, grid) ? &grid : nullptr;
    if (exactInDecimals) {
        DecimalArithmetic decimals;
        result.addEvaluations(wholePool(pool, faces, dense, decimals));
    } else {
        BinaryArithmetic binary(n);
        result.addEvaluations(wholePool(pool, faces, dense, binary));
    }
    return result;
}

}  // namespace kestro::dice
