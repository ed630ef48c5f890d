#include "dice/DiceCounts.h"

#include "dice/RepeatedSums.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <numeric>

// With w(f) the weight of face f, the ways of n dice are the coefficients of
// (Σ w(f) x^f)^n, big integers. One more die maps the ways c to
//   c'[j] = first × c[j] + each × (c[j - more] + ... + c[j - 1]),
// and the difference of neighbours removes the window:
//   c'[j] = c'[j - 1] + first × c[j] + (each - first) × c[j - 1] - each × c[j - 1 - more],
// one pass whatever the faces (for ordinary dice c'[j] = c'[j - 1] + c[j] - c[j - 1 - more]).
// The same relation read backwards divides one die out exactly. Every way count is at
// most totalWeight^n, the sum of all of them, so that many limbs hold each one. Only
// at the end is each count divided by totalWeight^n and rounded once to 38 digits.

namespace kestro::dice {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

// clang-format off
#if defined(__x86_64__)
// One limb of a carry chain at a byte offset: out = a op b with the carry flag.
#define KESTRO_LIMB(op, offset)                    \
    "movq " offset "(%[a]), %%rax\n\t"             \
    op " " offset "(%[b]), %%rax\n\t"              \
    "movq %%rax, " offset "(%[out])\n\t"
// The chain over n limbs: the n % 4 left over first, then four to a loop; the carry
// flag runs through both and ends in `carry`.
#define KESTRO_LIMB_CHAIN(op)                                                       \
    __asm__ volatile(                                                               \
        "testq %[rest], %[rest]\n\t" /* clears the carry */                         \
        "jz 2f\n"                                                                   \
        "1:\n\t"                                                                   \
        KESTRO_LIMB(op, "0")                                                        \
        "leaq 8(%[a]), %[a]\n\t"                                                   \
        "leaq 8(%[b]), %[b]\n\t"                                                   \
        "leaq 8(%[out]), %[out]\n\t"                                               \
        "decq %[rest]\n\t" /* leaves the carry */                                  \
        "jnz 1b\n"                                                                  \
        "2:\n\t"                                                                   \
        "jrcxz 4f\n"                                                                \
        "3:\n\t"                                                                   \
        KESTRO_LIMB(op, "0") KESTRO_LIMB(op, "8")                                   \
        KESTRO_LIMB(op, "16") KESTRO_LIMB(op, "24")                                 \
        "leaq 32(%[a]), %[a]\n\t"                                                  \
        "leaq 32(%[b]), %[b]\n\t"                                                  \
        "leaq 32(%[out]), %[out]\n\t"                                              \
        "decq %%rcx\n\t"                                                           \
        "jnz 3b\n"                                                                  \
        "4:\n\t"                                                                   \
        "setc %b[carry]\n"                                                          \
        : [a] "+r"(a), [b] "+r"(b), [out] "+r"(out), [rest] "+r"(rest), "+c"(blocks), \
          [carry] "+r"(carry)                                                       \
        :                                                                           \
        : "rax", "cc", "memory")
#endif
// clang-format on

// out = a + b, or a - b, over n limbs (out may be a); returns the carry or borrow out.
// The carry chain is the whole cost of adding dice: on x86-64 it is one adc (or sbb)
// per limb, four to a loop.
template <bool Subtract>
u64 chainLimbs(u64* out, const u64* a, const u64* b, std::size_t n) {
    u64 carry = 0;
#if defined(__x86_64__)
    std::size_t rest = n % 4;
    std::size_t blocks = n / 4;
    if constexpr (Subtract) {
        KESTRO_LIMB_CHAIN("sbbq");
    } else {
        KESTRO_LIMB_CHAIN("adcq");
    }
#else
    for (std::size_t i = 0; i < n; ++i) {
        if constexpr (Subtract) {
            const u128 difference = static_cast<u128>(a[i]) - b[i] - carry;
            out[i] = static_cast<u64>(difference);
            carry = static_cast<u64>(difference >> 64) & 1;
        } else {
            const u128 sum = static_cast<u128>(a[i]) + b[i] + carry;
            out[i] = static_cast<u64>(sum);
            carry = static_cast<u64>(sum >> 64);
        }
    }
#endif
    return carry;
}
#undef KESTRO_LIMB_CHAIN
#undef KESTRO_LIMB

u64 addLimbs(u64* out, const u64* a, const u64* b, std::size_t n) { return chainLimbs<false>(out, a, b, n); }
u64 subtractLimbs(u64* out, const u64* a, const u64* b, std::size_t n) { return chainLimbs<true>(out, a, b, n); }

// One unit of work is about one outcome pair of an assimilation; a step costs a few
// operations per limb of each count, and this many limbs take about as long.
constexpr long double kLimbsPerUnit = 8;
// The counts kept per thread for neighbouring requests, in bytes.
constexpr std::size_t kRememberedBytes = std::size_t(64) << 20;
// Probabilities are charged, and cancellation checked, in batches of this many.
constexpr std::size_t kBatch = 1024;
constexpr u64 kTenToThe19 = 10'000'000'000'000'000'000ULL;
// Up to this many dice of two faces are counted exactly (1000c3 in a few hundredths of
// a second); past it the exact counts grow as n³ and the binomial recurrence, within
// 4n × 2^-128 relative, takes over.
constexpr std::uint64_t kExactTwoFacedDice = 1000;

std::size_t clampToSize(long double value) {
    const auto largest = static_cast<long double>(std::numeric_limits<std::size_t>::max());
    return value >= largest ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

std::size_t significantLimbs(const u64* x, std::size_t n) {
    while (n > 0 && x[n - 1] == 0) --n;
    return n;
}

// x × factor in place; the limb carried out is appended.
void multiplyBySmall(std::vector<u64>& x, u64 factor) {
    u64 carry = 0;
    for (u64& limb : x) {
        const u128 product = static_cast<u128>(limb) * factor + carry;
        limb = static_cast<u64>(product);
        carry = static_cast<u64>(product >> 64);
    }
    if (carry != 0) x.push_back(carry);
}

// x / divisor in place, for an x the divisor divides; the top limb is dropped once zero.
void divideExactlyBySmall(std::vector<u64>& x, u64 divisor) {
    u64 rest = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const u128 part = (static_cast<u128>(rest) << 64) | x[i];
        x[i] = static_cast<u64>(part / divisor);
        rest = static_cast<u64>(part % divisor);
    }
    while (x.size() > 1 && x.back() == 0) x.pop_back();
}

// log2 of a non-zero number of n significant limbs, to about 15 digits.
double log2Of(const u64* x, std::size_t n) {
    const int zeros = std::countl_zero(x[n - 1]);
    u64 top = x[n - 1] << zeros;
    if (zeros != 0 && n > 1) top |= x[n - 2] >> (64 - zeros);
    return std::log2(static_cast<double>(top)) + static_cast<double>(64 * n - 64) - zeros;
}

// A big divisor prepared for Knuth's algorithm D (The Art of Computer Programming,
// 4.3.1): shifted so that its top limb has its top bit set. Divides numbers with a few
// limbs of quotient and tells whether the remainder is at least half the divisor.
class BigDivisor {
public:
    explicit BigDivisor(const std::vector<u64>& divisor) {
        const std::size_t n = significantLimbs(divisor.data(), divisor.size());
        shift_ = std::countl_zero(divisor[n - 1]);
        normalised_.assign(divisor.begin(), divisor.begin() + static_cast<std::ptrdiff_t>(n));
        shiftLeft(normalised_.data(), normalised_.data(), n, shift_);
    }

    // u / divisor into `quotient`; `roundsUp` when twice the remainder reaches the divisor.
    void divide(const std::vector<u64>& u, std::vector<u64>& quotient, bool& roundsUp) {
        const std::size_t n = normalised_.size();
        const std::size_t m = std::max(u.size(), n);
        work_.assign(m + 1, 0);
        std::copy(u.begin(), u.end(), work_.begin());
        work_[m] = shiftLeft(work_.data(), work_.data(), m, shift_);
        quotient.assign(m - n + 1, 0);
        if (n == 1) {
            divideByOneLimb(quotient, roundsUp);
        } else {
            divideByMany(quotient, roundsUp);
        }
    }

private:
    // out = x << shift over n limbs (in place allowed); returns the bits shifted out.
    static u64 shiftLeft(const u64* x, u64* out, std::size_t n, int shift) {
        if (shift == 0) return 0;
        u64 carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const u64 limb = x[i];
            out[i] = (limb << shift) | carry;
            carry = limb >> (64 - shift);
        }
        return carry;
    }

    void divideByOneLimb(std::vector<u64>& quotient, bool& roundsUp) {
        const u64 v = normalised_[0];
        u64 rest = 0;
        for (std::size_t i = work_.size(); i-- > 0;) {
            const u128 part = (static_cast<u128>(rest) << 64) | work_[i];
            const u64 digit = static_cast<u64>(part / v);
            rest = static_cast<u64>(part % v);
            if (i < quotient.size()) quotient[i] = digit;
        }
        roundsUp = rest >= v - rest;
    }

    void divideByMany(std::vector<u64>& quotient, bool& roundsUp) {
        const std::size_t n = normalised_.size();
        const u64* v = normalised_.data();
        u64* u = work_.data();
        for (std::size_t j = work_.size() - 1 - n + 1; j-- > 0;) {
            // Estimate the quotient limb from the top two limbs, then correct it.
            const u128 top = (static_cast<u128>(u[j + n]) << 64) | u[j + n - 1];
            u128 estimate = top / v[n - 1];
            u128 rest = top - estimate * v[n - 1];
            while ((estimate >> 64) != 0 || estimate * v[n - 2] > ((rest << 64) | u[j + n - 2])) {
                --estimate;
                rest += v[n - 1];
                if ((rest >> 64) != 0) break;
            }
            // Multiply and subtract; add back once if the estimate was one too large.
            i128 borrow = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const u128 product = estimate * v[i];
                const i128 t = static_cast<i128>(u[i + j]) - borrow - static_cast<i128>(static_cast<u64>(product));
                u[i + j] = static_cast<u64>(t);
                borrow = static_cast<i128>(product >> 64) - (t >> 64);
            }
            const i128 t = static_cast<i128>(u[j + n]) - borrow;
            u[j + n] = static_cast<u64>(t);
            if (t < 0) {
                --estimate;
                u[j + n] += addLimbs(u + j, u + j, v, n);
            }
            if (j < quotient.size()) quotient[j] = static_cast<u64>(estimate);
        }
        // The remainder is u[0..n), shifted as the divisor is: compare it with v - it.
        half_.resize(n);
        subtractLimbs(half_.data(), v, u, n);
        roundsUp = true;
        for (std::size_t i = n; i-- > 0;) {
            if (u[i] != half_[i]) {
                roundsUp = u[i] > half_[i];
                break;
            }
        }
    }

    std::vector<u64> normalised_;
    int shift_ = 0;
    std::vector<u64> work_;
    std::vector<u64> half_;
};

u128 asU128(const std::vector<u64>& x) {
    u128 value = 0;
    for (std::size_t i = std::min<std::size_t>(x.size(), 2); i-- > 0;) value = (value << 64) | x[i];
    return value;
}

bool above128Bits(const std::vector<u64>& x) { return significantLimbs(x.data(), x.size()) > 2; }

// ways / total rounded once to 38 digits, halves away from zero.
class ProbabilityRounding {
public:
    explicit ProbabilityRounding(const std::vector<u64>& total)
        : divisor_(total), log2Total_(log2Of(total.data(), significantLimbs(total.data(), total.size()))) {}

    Decimal operator()(const u64* ways, std::size_t limbs) {
        limbs = significantLimbs(ways, limbs);
        // 10^37 <= ways × 10^scale / total < 10^38: estimated, then corrected.
        const double log10 = (log2Of(ways, limbs) - log2Total_) * 0.30102999566398119521;
        std::int64_t scale = 37 - static_cast<std::int64_t>(std::floor(log10));
        for (;;) {
            numerator_.assign(ways, ways + limbs);
            std::int64_t left = scale;
            for (; left >= 19; left -= 19) multiplyBySmall(numerator_, kTenToThe19);
            u64 power = 1;
            for (; left > 0; --left) power *= 10;
            if (power > 1) multiplyBySmall(numerator_, power);
            bool roundsUp = false;
            divisor_.divide(numerator_, quotient_, roundsUp);
            const u128 q = asU128(quotient_);
            if (above128Bits(quotient_) || q >= kThirtyEight) {
                --scale;
            } else if (q < kThirtySeven) {
                ++scale;
            } else {
                u128 coefficient = q + (roundsUp ? 1 : 0);
                if (coefficient == kThirtyEight) {
                    coefficient = kThirtySeven;
                    --scale;
                }
                return Decimal::fromMantissa(coefficient, static_cast<int>(-scale), false);
            }
        }
    }

private:
    static constexpr u128 kThirtySeven = static_cast<u128>(kTenToThe19) * 1'000'000'000'000'000'000ULL;
    static constexpr u128 kThirtyEight = kThirtySeven * 10;

    BigDivisor divisor_;
    double log2Total_;
    std::vector<u64> numerator_;
    std::vector<u64> quotient_;
};

// Σ over k = from + 1 .. to of (k × more + 1) × (k × bits / 64 + 1): limb operations of
// the steps between two counts.
long double limbSteps(long double from, long double to, long double more, long double bits) {
    if (to <= from) return 0;
    const auto sumOfK = [](long double k) { return k * (k + 1) / 2; };
    const auto sumOfSquares = [](long double k) { return k * (k + 1) * (2 * k + 1) / 6; };
    const long double beta = bits / 64;
    return more * beta * (sumOfSquares(to) - sumOfSquares(from)) + (more + beta) * (sumOfK(to) - sumOfK(from)) +
           (to - from);
}

// What probabilities() charges per outcome of counts of `limbs` limbs: about one
// multiplication by a power of ten and one division, each limbs squared over four.
long double roundingWork(long double limbs) { return (limbs * limbs / 4 + 4 * limbs) / kLimbsPerUnit; }

// Limbs of totalWeight^n, the widest count of n dice.
long double limbsOf(long double n, long double bits) { return std::floor(n * bits / 64) + 1; }

// Past the cost of the exact counts of 1000d6 (about a twentieth of a second), sums
// of dice go to dice/RepeatedSums, whose cost grows as n² instead of n³: 1000d6 and
// everything cheaper stay the exactly rounded probabilities.
bool countsExactly(const CountedDie& die, std::uint64_t n) {
    static const long double kExactLimbSteps = limbSteps(0, 1000, 5, std::log2(6.0L));
    const long double bits = std::log2(static_cast<long double>(die.totalWeight()));
    return limbSteps(0, static_cast<long double>(n), static_cast<long double>(die.more), bits) <= kExactLimbSteps;
}

}  // namespace

std::vector<Evaluation> CountedDie::faces() const {
    EvaluationBudget::checkOutcomes(clampToSize(static_cast<long double>(more) + 1));
    std::vector<Evaluation> outcomes;
    outcomes.reserve(more + 1);
    outcomes.emplace_back(Decimal(lowest), Decimal(static_cast<std::int64_t>(first)));
    for (std::uint64_t f = 1; f <= more; ++f)
        outcomes.emplace_back(Decimal(lowest + static_cast<std::int64_t>(f)), Decimal(static_cast<std::int64_t>(each)));
    return outcomes;
}

std::optional<CountedDie> countedDieOf(const Profile& profile, std::uint64_t dice) {
    const std::vector<Evaluation>& faces = profile.rawEvaluations();
    // Totals stay far inside 64 bits: the outcome limit keeps dice × faces small.
    constexpr std::int64_t kLargestFace = std::int64_t(1) << 40;
    if (faces.empty() || dice == 0 || dice > (std::uint64_t(1) << 20)) return std::nullopt;
    const auto wholeBelow = [](const Decimal& value, std::int64_t bound, std::int64_t& whole) {
        bool changed = false;
        value.rounded(0, &changed);
        if (changed || value.isNaN() || value.compare(Decimal(bound)) >= 0 || value.compare(Decimal(-bound)) <= 0)
            return false;
        const std::uint64_t magnitude = value.abs().toUnsigned();
        whole = value.isNegative() ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    };
    std::int64_t lowest = 0;
    if (!wholeBelow(faces.front().quantity(), kLargestFace, lowest)) return std::nullopt;
    for (std::size_t i = 1; i < faces.size(); ++i) {
        if (faces[i].quantity().compare(Decimal(lowest + static_cast<std::int64_t>(i))) != 0) return std::nullopt;
        if (i > 1 && faces[i].weight().compare(faces[1].weight()) != 0) return std::nullopt;
    }
    CountedDie die{lowest, 1, 1, faces.size() - 1};
    if (faces.size() == 1 || faces[0].weight().compare(faces[1].weight()) == 0) return die;
    std::int64_t first = 0;
    std::int64_t each = 0;
    constexpr std::int64_t kLargestWeight = std::int64_t(1) << 32;
    if (!wholeBelow(faces[0].weight(), kLargestWeight, first) || !wholeBelow(faces[1].weight(), kLargestWeight, each))
        return std::nullopt;
    die.first = static_cast<std::uint32_t>(first);
    die.each = static_cast<std::uint32_t>(each);
    return die;
}

CountedDie CountedDie::reduced() const {
    if (more == 0) return {lowest, 1, 1, 0};
    const std::uint32_t divisor = std::gcd(first, each);
    return {lowest, first / divisor, each / divisor, more};
}

DiceCounts::DiceCounts(const CountedDie& die) : die_(die.reduced()), total_{1} {
    EvaluationBudget::checkOutcomes(clampToSize(static_cast<long double>(die_.more) + 1));
}

std::size_t DiceCounts::memoryBytes() const {
    return (ways_.capacity() + spare_.capacity() + total_.capacity()) * sizeof(u64) +
           lengths_.capacity() * sizeof(std::uint32_t);
}

void DiceCounts::refuseMove(const CountedDie& given, std::uint64_t fromDice, std::uint64_t toDice) {
    const CountedDie die = given.reduced();
    const auto more = static_cast<long double>(die.more);
    const long double outcomes = static_cast<long double>(toDice) * more + 1;
    EvaluationBudget::checkOutcomes(clampToSize(more + 1));
    EvaluationBudget::checkOutcomes(clampToSize(outcomes));
    if (die.more == 0) return;
    const long double bits = std::log2(static_cast<long double>(die.totalWeight()));
    const auto from = static_cast<long double>(fromDice);
    const auto to = static_cast<long double>(toDice);
    // What moveTo charges: each step its limbs, and a unit.
    const auto stepsBetween = [&](long double low, long double high) {
        return limbSteps(low, high, more, bits) / kLimbsPerUnit + (high - low);
    };
    long double steps = 0;
    if (toDice >= fromDice) {
        steps = stepsBetween(from, to);
    } else {
        steps = std::min(stepsBetween(0, to), stepsBetween(to, from));
    }
    const long double limbs = limbsOf(std::max(from, to), bits);
    EvaluationBudget::checkWorkAhead(steps + outcomes * roundingWork(limbs) + outcomes / kBatch + 1);
    // Two lists of counts, and the probabilities.
    const long double bytes = 2 * (outcomes + more + 1) * limbs * sizeof(u64) + outcomes * sizeof(Evaluation);
    EvaluationBudget::checkMemory(clampToSize(bytes));
}

void DiceCounts::moveTo(std::uint64_t n) {
    if (n == dice_) return;
    if (die_.more == 0) {
        // One face: every count is certain, and the counts are never read.
        dice_ = n;
        return;
    }
    const long double bits = std::log2(static_cast<long double>(die_.totalWeight()));
    const auto more = static_cast<long double>(die_.more);
    const auto target = static_cast<long double>(n);
    if (n < dice_ &&
        limbSteps(0, target, more, bits) < limbSteps(target, static_cast<long double>(dice_), more, bits)) {
        // Building afresh costs less than dividing the dice out.
        *this = DiceCounts(die_);
    }
    // The working lists charged as large as the target's, as a build afresh charges
    // them, so that a refusal never depends on the count the move starts from.
    const long double limbs = limbsOf(target, bits);
    const MemoryCharge held(clampToSize(2 * (target * more + 1 + more + 1) * limbs * sizeof(u64)));
    if (ways_.empty()) {
        // No dice: the one way to total 0, after the zero entries. Made only now, so
        // that a die of many faces costs nothing until it is counted.
        ways_.assign(static_cast<std::size_t>(die_.more) + 2, 0);
        ways_.back() = 1;
    }
    const auto charge = [&] {
        const auto limbsMoved = static_cast<long double>(this->outcomes()) * static_cast<long double>(stride_);
        EvaluationBudget::chargeWork(static_cast<std::uint64_t>(limbsMoved / kLimbsPerUnit) + 1);
    };
    while (dice_ < n) {
        addDie();
        charge();
    }
    while (dice_ > n) {
        removeDie();
        charge();
    }
    spare_ = {};
}

namespace {

// out = previous + current - back: an ordinary die added. current and back have
// `oldLimbs` limbs (zero above), previous and out `limbs`; the result fits.
void foldOrdinaryDie(u64* out, const u64* previous, const u64* current, const u64* back, std::size_t limbs,
                     std::size_t oldLimbs) {
#if !defined(__x86_64__)
    // Without x86-64's carry chains (WebAssembly has no carry flag) one pass with a signed
    // carry of -1, 0 or 1 reads each limb once, half the work of an addition then a subtraction.
    i128 carry = 0;
    std::size_t i = 0;
    for (; i < oldLimbs; ++i) {
        const i128 sum = static_cast<i128>(previous[i]) + current[i] - back[i] + carry;
        out[i] = static_cast<u64>(sum);
        carry = sum >> 64;
    }
    for (; i < limbs; ++i) {
        const i128 sum = static_cast<i128>(previous[i]) + carry;
        out[i] = static_cast<u64>(sum);
        carry = sum >> 64;
    }
#else
    u64 carry = addLimbs(out, previous, current, oldLimbs);
    for (std::size_t i = oldLimbs; i < limbs; ++i) {
        out[i] = previous[i] + carry;
        carry = carry != 0 && out[i] == 0 ? 1 : 0;
    }
    u64 borrow = subtractLimbs(out, out, back, oldLimbs);
    for (std::size_t i = oldLimbs; i < limbs && borrow != 0; ++i) borrow = out[i]-- == 0 ? 1 : 0;
#endif
}

// out = previous + first × current + middle × below - each × back: any die added.
void foldDie(u64* out, const u64* previous, const u64* current, const u64* below, const u64* back, std::size_t limbs,
             std::size_t oldLimbs, u64 first, std::int64_t middle, u64 each) {
    i128 carry = 0;
    std::size_t i = 0;
    for (; i < oldLimbs; ++i) {
        const i128 acc = carry + previous[i] + static_cast<i128>(static_cast<u128>(current[i]) * first) +
                         static_cast<i128>(below[i]) * middle - static_cast<i128>(static_cast<u128>(back[i]) * each);
        out[i] = static_cast<u64>(acc);
        carry = acc >> 64;
    }
    for (; i < limbs; ++i) {
        const i128 acc = carry + previous[i];
        out[i] = static_cast<u64>(acc);
        carry = acc >> 64;
    }
}

}  // namespace

// Entry j of counts laid out as `ways_` is, `stride` limbs each: the zero entry when j
// is outside the totals, the mirror entry for the upper half of a symmetric die.
const std::uint64_t* DiceCounts::entry(const std::vector<std::uint64_t>& list, std::size_t stride, std::size_t outcomes,
                                       std::ptrdiff_t j) const {
    const std::size_t pad = die_.more + 1;
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(outcomes)) return list.data();
    auto index = static_cast<std::size_t>(j);
    if (symmetric() && index >= storedOf(outcomes)) index = outcomes - 1 - index;
    return list.data() + (pad + index) * stride;
}

// The lower half of an ordinary die's counts into spare_. The counts there rise with
// the total and every term of the fold is at most its result, which has at most one
// limb more than the larger of the count before it and the current count: the fold
// runs modulo that many limbs, and the limbs above are cleared.
void DiceCounts::foldOrdinaryDice(std::size_t from, std::size_t stride, std::size_t stored) {
    const std::size_t pad = die_.more + 1;
    const u64* zero = ways_.data();
    const u64* old = ways_.data() + pad * stride_;
    const std::size_t oldStored = storedOf(from);
    std::vector<std::uint32_t> lengths(stored);
    u64* out = spare_.data() + pad * stride;
    std::size_t previousLength = 0;
    for (std::size_t j = 0; j < stored; ++j, out += stride) {
        const u64* current = zero;
        std::size_t currentLength = 0;
        if (j < from) {
            const std::size_t index = j < oldStored ? j : from - 1 - j;
            current = old + index * stride_;
            currentLength = lengths_.empty() ? stride_ : lengths_[index];
        }
        // Below the middle, j - 1 - more is always in the stored half.
        const u64* back = j > die_.more ? old + (j - 1 - die_.more) * stride_ : zero;
        const std::size_t limbs = std::min(stride, std::max(previousLength, currentLength) + 1);
        foldOrdinaryDie(out, out - stride, current, back, limbs, std::min(limbs, stride_));
        if (limbs < stride) std::fill(out + limbs, out + stride, 0);
        previousLength = significantLimbs(out, limbs);
        lengths[j] = static_cast<std::uint32_t>(previousLength);
    }
    lengths_ = std::move(lengths);
}

void DiceCounts::addDie() {
    const std::size_t pad = die_.more + 1;
    const std::size_t from = outcomes();
    const std::size_t to = from + die_.more;
    std::vector<u64> total = total_;
    multiplyBySmall(total, die_.totalWeight());
    const std::size_t stride = total.size();
    const std::size_t stored = storedOf(to);
    spare_.resize((pad + stored) * stride);
    std::fill(spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(pad * stride), 0);
    if (die_.first == 1 && die_.each == 1) {
        foldOrdinaryDice(from, stride, stored);
    } else {
        const auto middle = static_cast<std::int64_t>(die_.each) - static_cast<std::int64_t>(die_.first);
        const auto more = static_cast<std::ptrdiff_t>(die_.more);
        for (std::ptrdiff_t j = 0; j < static_cast<std::ptrdiff_t>(stored); ++j) {
            u64* out = spare_.data() + (pad + static_cast<std::size_t>(j)) * stride;
            const u64* current = entry(ways_, stride_, from, j);
            const u64* below = entry(ways_, stride_, from, j - 1);
            const u64* back = entry(ways_, stride_, from, j - 1 - more);
            foldDie(out, out - stride, current, below, back, stride, stride_, die_.first, middle, die_.each);
        }
        lengths_.clear();
    }
    ways_.swap(spare_);
    stride_ = stride;
    total_ = std::move(total);
    ++dice_;
}

// first × c[j] = c'[j] - c'[j - 1] - (each - first) × c[j - 1] + each × c[j - 1 - more],
// on one limb more than the old counts need, then divided by first.
void DiceCounts::removeDie() {
    const std::size_t pad = die_.more + 1;
    const std::size_t from = outcomes();
    const std::size_t to = from - die_.more;
    std::vector<u64> total = total_;
    divideExactlyBySmall(total, die_.totalWeight());
    const std::size_t stride = total.size();
    const std::size_t width = stride + 1;
    const std::size_t stored = storedOf(to);
    spare_.assign((pad + stored) * stride, 0);
    std::vector<u64> scaled(width);
    const auto first = static_cast<i128>(die_.first);
    const auto each = static_cast<i128>(die_.each);
    const auto more = static_cast<std::ptrdiff_t>(die_.more);
    for (std::ptrdiff_t j = 0; j < static_cast<std::ptrdiff_t>(stored); ++j) {
        const u64* now = entry(ways_, stride_, from, j);
        const u64* before = entry(ways_, stride_, from, j - 1);
        const u64* below = entry(spare_, stride, to, j - 1);
        const u64* back = entry(spare_, stride, to, j - 1 - more);
        i128 carry = 0;
        for (std::size_t i = 0; i < width; ++i) {
            i128 acc = carry;
            if (i < stride_) acc += static_cast<i128>(now[i]) - static_cast<i128>(before[i]);
            if (i < stride) acc += (first - each) * below[i] + each * back[i];
            scaled[i] = static_cast<u64>(acc);
            carry = acc >> 64;
        }
        if (die_.first != 1) {
            u64 rest = 0;
            for (std::size_t i = width; i-- > 0;) {
                const u128 part = (static_cast<u128>(rest) << 64) | scaled[i];
                scaled[i] = static_cast<u64>(part / die_.first);
                rest = static_cast<u64>(part % die_.first);
            }
        }
        std::copy_n(scaled.begin(), stride,
                    spare_.begin() + static_cast<std::ptrdiff_t>((pad + static_cast<std::size_t>(j)) * stride));
    }
    lengths_.clear();
    ways_.swap(spare_);
    stride_ = stride;
    total_ = std::move(total);
    --dice_;
}

std::vector<Evaluation> DiceCounts::probabilities() const {
    const std::size_t count = outcomes();
    std::vector<Evaluation> result;
    result.reserve(count);
    const std::int64_t lowest = die_.lowest * static_cast<std::int64_t>(dice_);
    if (count == 1) {
        result.emplace_back(Decimal(lowest), Decimal::one());
        return result;
    }
    ProbabilityRounding rounded(total_);
    const std::size_t stored = storedOf(count);
    const auto batchWork =
        static_cast<std::uint64_t>(std::ceil(kBatch * roundingWork(static_cast<long double>(stride_))));
    for (std::size_t j = 0; j < stored; ++j) {
        if (j % kBatch == 0) EvaluationBudget::chargeWork(batchWork * std::min(kBatch, stored - j) / kBatch);
        const u64* ways = entry(ways_, stride_, count, static_cast<std::ptrdiff_t>(j));
        result.emplace_back(Decimal(lowest + static_cast<std::int64_t>(j)), rounded(ways, stride_));
    }
    // The upper half of a symmetric die mirrors the lower.
    for (std::size_t j = stored; j < count; ++j)
        result.emplace_back(Decimal(lowest + static_cast<std::int64_t>(j)), result[count - 1 - j].weight());
    return result;
}

namespace {

// The counts built last on this thread, the most recent first.
class RememberedCounts {
public:
    DiceCounts& countsOf(const CountedDie& die) {
        const auto found =
            std::find_if(counts_.begin(), counts_.end(), [&](const DiceCounts& c) { return c.die() == die.reduced(); });
        if (found != counts_.end()) {
            counts_.splice(counts_.begin(), counts_, found);
        } else {
            counts_.emplace_front(die);
        }
        return counts_.front();
    }

    // Forgets the oldest until the rest fit, keeping the latest.
    void trim() {
        std::size_t bytes = 0;
        for (auto c = counts_.begin(); c != counts_.end(); ++c) {
            bytes += c->memoryBytes();
            if (bytes > kRememberedBytes && c != counts_.begin()) {
                counts_.erase(c, counts_.end());
                break;
            }
        }
        if (counts_.front().memoryBytes() > kRememberedBytes) counts_.pop_front();
    }

private:
    std::list<DiceCounts> counts_;
};

thread_local RememberedCounts remembered;

}  // namespace

std::vector<Evaluation> diceProbabilities(const CountedDie& die, std::uint64_t n) {
    const CountedDie reduced = die.reduced();
    if (reduced.more == 1 && n > kExactTwoFacedDice)
        return binomialSum(Decimal(reduced.lowest), Decimal(reduced.lowest + 1), reduced.first, reduced.each, n);
    if (reduced.more > 1 && !countsExactly(reduced, n)) return diceSum(reduced, n);
    DiceCounts::refuseMove(die, 0, n);
    DiceCounts& counts = remembered.countsOf(die);
    counts.moveTo(n);
    std::vector<Evaluation> result = counts.probabilities();
    remembered.trim();
    return result;
}

}  // namespace kestro::dice
