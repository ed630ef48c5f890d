#include "pools/Pool.h"

#include "dice/BinaryProbability.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <utility>

// The dice of a group that show no face before the current one still show it or a
// later one; each shows it with q = p(face) / P(face or later), so how many of the r
// left show it is binomial, C(r, c) q^c (1 - q)^(r - c). The weight of every state is
// then the probability of what it records, and a settled state can forget its dice.
// The faces of one group are taken in turn for each face, the count showing it summed
// per side before the evaluation steps.

namespace kestro::pools {

using dice::BinaryProbability;

void Pool::add(const Profile& die, std::uint64_t count, std::size_t side) {
    if (count == 0) return;
    Profile defined;
    defined.setEvaluations(die.definedEvaluations());
    if (die.isAlwaysDefined()) {
        defined.scaleToNormal();
    } else {
        Profile normal = die.copy();
        normal.scaleToNormal();
        Decimal share = normal.definedWeight();
        for (std::uint64_t k = 0; k < count && !definedShare_.isZero(); ++k) definedShare_ = definedShare_ * share;
        if (defined.isDefined()) defined.scaleToNormal();
    }
    if (!defined.isDefined()) {
        definedShare_ = Decimal::zero();
        return;
    }
    const std::vector<Evaluation>& faces = defined.rawEvaluations();
    for (Group& group : groups_) {
        const std::vector<Evaluation>& known = group.die.rawEvaluations();
        const bool same = group.side == side && known.size() == faces.size() &&
                          std::equal(known.begin(), known.end(), faces.begin(), [](const auto& a, const auto& b) {
                              return a.quantity() == b.quantity() && a.weight() == b.weight();
                          });
        if (same) {
            group.count += count;
            return;
        }
    }
    groups_.push_back({std::move(defined), count, side});
}

void Pool::addPool(const Pool& other, std::size_t side) {
    for (const Group& group : other.groups_) add(group.die, group.count, side);
    definedShare_ = definedShare_ * other.definedShare_;
}

std::uint64_t Pool::size() const {
    std::uint64_t n = 0;
    for (const Group& group : groups_) n += group.count;
    return n;
}

std::uint64_t Pool::size(std::size_t side) const {
    std::uint64_t n = 0;
    for (const Group& group : groups_)
        if (group.side == side) n += group.count;
    return n;
}

std::int64_t PoolEvaluation::intern(const Decimal& value) {
    const auto [it, added] = ids_.emplace(value, static_cast<std::int64_t>(interned_.size()));
    if (added) interned_.push_back(value);
    return it->second;
}

namespace {

using Key = std::vector<std::int64_t>;

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        std::uint64_t h = 1469598103934665603ULL;
        for (const std::int64_t v : key) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Bytes of a table's entry as the allocator hands them out: the node with its link,
// hash, key and weight, the key's own list, their headers, and a bucket.
std::size_t entryBytes(std::size_t keyLength) { return 144 + 8 * keyLength; }

// The two ways of carrying probabilities. Binary ones are fast and their products never
// overflow; they carry each die's chance of a face given that it shows no earlier one,
// so a state's weight is the probability of what it records and a settled state simply
// forgets its dice. Decimals are exact while every weight has at most 38 digits, as
// small pools of dice such as 1d10 keep; they carry C(r, c) p^c without the dice still
// to place, whose chance of the later faces joins when a state settles.
template <typename Number>
struct Numbers;

template <>
struct Numbers<BinaryProbability> {
    static constexpr bool kConditional = true;
    static BinaryProbability one() { return BinaryProbability::fromInteger(1); }
    static BinaryProbability of(const Decimal& value) { return BinaryProbability::fromDecimal(value); }
    // x × a / b for whole a and b above zero.
    static BinaryProbability scaled(const BinaryProbability& x, std::uint64_t a, std::uint64_t b) {
        return (x * BinaryProbability::fromInteger(a)).dividedBy(b);
    }
};

template <>
struct Numbers<Decimal> {
    static constexpr bool kConditional = false;
    static Decimal one() { return Decimal::one(); }
    static Decimal of(const Decimal& value) { return value; }
    static Decimal scaled(const Decimal& x, std::uint64_t a, std::uint64_t b) {
        return x * Decimal(static_cast<std::int64_t>(a)) / Decimal(static_cast<std::int64_t>(b));
    }
};

// A table of states and the bytes its entries hold.
template <typename Number>
struct Table {
    std::unordered_map<Key, Number, KeyHash> entries;
    std::size_t bytes = 0;
};

// The tables' memory, charged to the budget as each entry is made, so that a table too
// large for it stops while it grows; work is charged in batches, which also lets a
// cancel stop the walk within a moment.
template <typename Number>
class TableBudget {
public:
    void add(Table<Number>& table, Key&& key, const Number& weight) {
        if (weight.isZero()) return;
        const std::size_t bytes = entryBytes(key.size());
        auto [it, added] = table.entries.try_emplace(std::move(key), weight);
        if (!added) {
            it->second = it->second + weight;
            return;
        }
        memory_.grow(bytes);
        table.bytes += bytes;
        if (++entries_ % 4096 == 0) EvaluationBudget::checkOutcomes(table.entries.size());
    }
    void release(Table<Number>& table) {
        memory_.shrink(table.bytes);
        table.entries.clear();
        table.bytes = 0;
    }
    void charge(std::uint64_t units) {
        work_ += units;
        if (work_ >= kBatch) flush();
    }
    void flush() {
        EvaluationBudget::chargeWork(work_ + 1);
        work_ = 0;
    }

private:
    static constexpr std::uint64_t kBatch = 1 << 14;
    MemoryCharge memory_;
    std::uint64_t entries_ = 0;
    std::uint64_t work_ = 0;
};

// Powers x^0 to x^n, built as far as asked.
template <typename Number>
class Powers {
public:
    explicit Powers(const Number& x) : x_(x), powers_{Numbers<Number>::one()} {}
    const Number& operator[](std::uint64_t k) {
        while (powers_.size() <= k) powers_.push_back(powers_.back() * x_);
        return powers_[k];
    }

private:
    Number x_;
    std::vector<Number> powers_;
};

// How many of a group's r dice left show the current face, one row of weights per r,
// built when first asked: C(r, c) q^c (1 - q)^(r - c) with q = p / (p + later) carried
// conditionally, C(r, c) p^c otherwise. `later` is the chance of a later face; without
// one every die left shows this face.
template <typename Number>
class BinomialRows {
public:
    BinomialRows(const Decimal& p, const Decimal& later, std::uint64_t n)
        : last_(later.isZero()),
          q_(Numbers<Number>::of(Numbers<Number>::kConditional ? p / (p + later) : p)),
          notQ_(Numbers<Number>::of(Numbers<Number>::kConditional ? later / (p + later) : Decimal::one())),
          later_(Numbers<Number>::of(later)),
          rows_(n + 1) {}

    const std::vector<Number>& row(std::uint64_t r) {
        std::vector<Number>& row = rows_[r];
        if (!row.empty()) return row;
        memory_.grow(2 * (r + 1) * sizeof(Number));
        row.assign(r + 1, Number());
        if (last_) {
            row[r] = Numbers<Number>::kConditional ? Numbers<Number>::one() : q_[r];
            return row;
        }
        // C(r, c) by the ratio of neighbours.
        Number binomial = Numbers<Number>::one();
        for (std::uint64_t c = 0; c <= r; ++c) {
            row[c] = binomial * q_[c] * notQ_[r - c];
            binomial = Numbers<Number>::scaled(binomial, r - c, c + 1);
        }
        EvaluationBudget::chargeWork(r + 1);
        return row;
    }

    // The chance that `c` or more of the r dice show this face, the others later ones.
    Number tail(std::uint64_t r, std::uint64_t c) {
        const std::vector<Number>& weights = row(r);
        Number sum;
        for (std::uint64_t d = c; d <= r; ++d)
            sum = sum + (Numbers<Number>::kConditional ? weights[d] : weights[d] * later_[r - d]);
        return sum;
    }

private:
    bool last_;
    Powers<Number> q_;
    Powers<Number> notQ_;
    Powers<Number> later_;
    MemoryCharge memory_;
    std::vector<std::vector<Number>> rows_;
};

// Whether the pool's states all stay exact in decimals: they are multiples of
// 10^-(places) below 1, summing over the dice the most decimal places of a face's
// chance (1 for 1d10, 2 for 1d20, none short for 1d6).
bool decimalsStayExact(const std::vector<Pool::Group>& groups) {
    std::int64_t places = 0;
    for (const Pool::Group& group : groups) {
        std::int64_t most = 0;
        for (const Evaluation& face : group.die.rawEvaluations()) {
            unsigned __int128 coefficient = face.weight().coefficient();
            std::int64_t exponent = face.weight().exponent();
            for (; coefficient != 0 && coefficient % 10 == 0; coefficient /= 10) ++exponent;
            most = std::max(most, -exponent);
        }
        if (most > 0 && group.count > static_cast<std::uint64_t>(Decimal::kDigits)) return false;
        places += most * static_cast<std::int64_t>(group.count);
        if (places > Decimal::kDigits) return false;
    }
    return true;
}

template <typename Number>
Decimal decimalOf(const Number& value, dice::DecimalConversion& conversion) {
    if constexpr (std::is_same_v<Number, Decimal>)
        return value;
    else
        return conversion(value);
}

template <typename Number>
std::vector<Evaluation> walk(const Pool& pool, PoolEvaluation& evaluation) {
    using N = Numbers<Number>;
    const std::vector<Pool::Group>& groups = pool.groups();
    const std::size_t g = groups.size();
    const std::size_t sides = evaluation.sides();

    // 1. Every face of the pool in the evaluation's order, with each group's chance of it.
    std::vector<Decimal> faces;
    for (const Pool::Group& group : groups)
        for (const Evaluation& e : group.die.rawEvaluations()) faces.push_back(e.quantity());
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    if (evaluation.descending()) std::reverse(faces.begin(), faces.end());
    std::vector<std::vector<Decimal>> chance(g, std::vector<Decimal>(faces.size()));
    for (std::size_t k = 0; k < g; ++k) {
        for (const Evaluation& e : groups[k].die.rawEvaluations()) {
            const auto at = std::find(faces.begin(), faces.end(), e.quantity()) - faces.begin();
            chance[k][static_cast<std::size_t>(at)] = e.weight();
        }
    }
    // Each group's chance of a face after the i-th, summed from the last face.
    std::vector<std::vector<Decimal>> after(g, std::vector<Decimal>(faces.size()));
    for (std::size_t k = 0; k < g; ++k)
        for (std::size_t i = faces.size() - 1; i-- > 0;) after[k][i] = after[k][i + 1] + chance[k][i + 1];

    // 2. The states: the dice left per group, the dice showing the current face per
    // side, then the evaluation's state; settled states keep only the last.
    TableBudget<Number> budget;
    Table<Number> open;
    Table<Number> settled;
    {
        Key start;
        for (const Pool::Group& group : groups) start.push_back(static_cast<std::int64_t>(group.count));
        start.resize(g + sides, 0);
        const PoolEvaluation::State first = evaluation.initial();
        start.insert(start.end(), first.begin(), first.end());
        budget.add(open, std::move(start), N::one());
    }

    std::vector<std::uint64_t> counts(sides);
    for (std::size_t i = 0; i < faces.size() && !open.entries.empty(); ++i) {
        const Decimal& face = faces[i];
        evaluation.startFace(face);
        // Decimal weights leave out the dice still to place: a state that settles takes
        // their chance of the faces left, later ones for a group already placed on this
        // face, this one or later for a group still to come.
        std::vector<Powers<Number>> later, fromHere;
        if constexpr (!N::kConditional) {
            for (std::size_t k = 0; k < g; ++k) {
                later.emplace_back(N::of(after[k][i]));
                fromHere.emplace_back(N::of(chance[k][i] + after[k][i]));
            }
        }
        const auto dicePlacedLater = [&](const Key& key, std::size_t placedUpTo) {
            Number factor = N::one();
            if constexpr (!N::kConditional) {
                for (std::size_t k = 0; k < g; ++k) {
                    const auto r = static_cast<std::uint64_t>(key[k]);
                    if (r > 0) factor = factor * (k < placedUpTo ? later[k][r] : fromHere[k][r]);
                }
            }
            return factor;
        };
        // 3. Each group in turn places some of its dice left on this face.
        for (std::size_t k = 0; k < g; ++k) {
            const Decimal& p = chance[k][i];
            if (p.isZero()) continue;
            BinomialRows<Number> rows(p, after[k][i], groups[k].count);
            const std::size_t side = groups[k].side;
            Table<Number> spread;
            for (auto& [key, weight] : open.entries) {
                const auto r = static_cast<std::uint64_t>(key[k]);
                budget.charge(r + 1);
                if (r == 0) {
                    budget.add(spread, Key(key), weight);
                    continue;
                }
                const std::vector<Number>& row = rows.row(r);
                const auto pending = static_cast<std::uint64_t>(key[g + side]);
                PoolEvaluation::State state(key.begin() + static_cast<std::ptrdiff_t>(g + sides), key.end());
                const std::uint64_t cap = sides == 1 ? evaluation.countCap(state) : UINT64_MAX;
                for (std::uint64_t c = 0; c <= r; ++c) {
                    if (pending + c >= cap) {
                        // This many or more settle the state alike: their whole chance at once.
                        Key others = key;
                        others[k] = 0;
                        const Number tail = rows.tail(r, c) * dicePlacedLater(others, k);
                        counts[0] = cap;
                        PoolEvaluation::Step step = evaluation.next(state, face, counts);
                        budget.add(settled, std::move(step.state), weight * tail);
                        break;
                    }
                    Key moved = key;
                    moved[k] = static_cast<std::int64_t>(r - c);
                    moved[g + side] = static_cast<std::int64_t>(pending + c);
                    budget.add(spread, std::move(moved), weight * row[c]);
                }
            }
            budget.release(open);
            std::swap(open, spread);
        }
        // 4. The evaluation steps with the counts of this face.
        Table<Number> stepped;
        for (auto& [key, weight] : open.entries) {
            budget.charge(1);
            for (std::size_t s = 0; s < sides; ++s) counts[s] = static_cast<std::uint64_t>(key[g + s]);
            const PoolEvaluation::State state(key.begin() + static_cast<std::ptrdiff_t>(g + sides), key.end());
            PoolEvaluation::Step step = evaluation.next(state, face, counts);
            if (step.settled) {
                budget.add(settled, std::move(step.state), weight * dicePlacedLater(key, g));
                continue;
            }
            Key moved(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(g));
            moved.resize(g + sides, 0);
            moved.insert(moved.end(), step.state.begin(), step.state.end());
            budget.add(stepped, std::move(moved), weight);
        }
        budget.release(open);
        std::swap(open, stepped);
        budget.flush();
    }

    // 5. Every die has shown a face: each state's answer with its chance.
    std::vector<Evaluation> outcomes;
    dice::DecimalConversion conversion;
    for (const auto& [key, weight] : open.entries) {
        const PoolEvaluation::State state(key.begin() + static_cast<std::ptrdiff_t>(g + sides), key.end());
        outcomes.emplace_back(evaluation.value(state), decimalOf(weight, conversion));
    }
    for (const auto& [state, weight] : settled.entries)
        outcomes.emplace_back(evaluation.value(state), decimalOf(weight, conversion));
    return outcomes;
}

}  // namespace

Profile evaluatePool(const Pool& pool, PoolEvaluation& evaluation) {
    Profile result;
    const Decimal& definedShare = pool.definedShare();
    if (definedShare.isZero()) return result;
    result.addEvaluations(decimalsStayExact(pool.groups()) ? walk<Decimal>(pool, evaluation)
                                                           : walk<BinaryProbability>(pool, evaluation));
    if (definedShare.compare(Decimal::one()) != 0) {
        result.scaleToTotalWeight(definedShare);
        result.addQuantity(Decimal::notANumber(), Decimal::one() - definedShare);
    }
    return result;
}

}  // namespace kestro::pools
