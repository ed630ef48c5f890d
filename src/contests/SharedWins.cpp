#include "contests/SharedWins.h"

#include "contests/ContestOperands.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>

namespace kestro::contests {

namespace {

// A member's chance with k others sharing v is the coefficient of t^k in the product
// of (below + equal·t) over the others, and 1/(k+1) is the integral of t^k over
// [0, 1]: its shared win is the integral of that product.
//
// Coefficients are positive, so those below 10^-60 of the largest can be dropped: even
// after ten thousand factors they move the integral by less than 10^-45 of itself,
// far below the 38 digits kept, while the products of many operands stay narrow.
struct Polynomial {
    std::size_t lowest = 0;             // power of t of the first coefficient
    std::vector<Decimal> coefficients;  // ascending powers
};

// Made on first use: a namespace-scope decimal could be built before the decimal code's own tables.
const Decimal& negligible() {
    static const Decimal value = Decimal::fromMantissa(1, -60, false);
    return value;
}
// Coefficient products up to which each factor's product is multiplied out.
constexpr std::size_t kProductBudget = 1'000'000;

void trim(Polynomial& p) {
    std::vector<Decimal>& c = p.coefficients;
    if (c.empty()) return;
    const Decimal threshold = *std::max_element(c.begin(), c.end()) * negligible();
    const auto kept = [&](const Decimal& x) { return x.compare(threshold) != -1 && !x.isZero(); };
    const auto first = std::find_if(c.begin(), c.end(), kept);
    if (first == c.end()) {
        c.clear();
        return;
    }
    const auto last = std::find_if(c.rbegin(), c.rend(), kept).base();
    p.lowest += static_cast<std::size_t>(first - c.begin());
    c = std::vector<Decimal>(first, last);
}

Polynomial multiply(const Polynomial& a, const Polynomial& b) {
    Polynomial product;
    if (a.coefficients.empty() || b.coefficients.empty()) return product;
    EvaluationBudget::chargeWork(a.coefficients.size() * b.coefficients.size());
    product.lowest = a.lowest + b.lowest;
    product.coefficients.resize(a.coefficients.size() + b.coefficients.size() - 1);
    for (std::size_t i = 0; i < a.coefficients.size(); ++i) {
        for (std::size_t j = 0; j < b.coefficients.size(); ++j)
            product.coefficients[i + j] = product.coefficients[i + j] + a.coefficients[i] * b.coefficients[j];
    }
    trim(product);
    return product;
}

Polynomial one() { return Polynomial{0, {Decimal::one()}}; }

// (below + equal·t)^exponent, one factor at a time so that trimming keeps it narrow.
Polynomial linearPower(const TieFactor& factor, std::size_t exponent) {
    Polynomial result = one();
    const Polynomial linear{0, {factor.below, factor.equal}};
    for (std::size_t k = 0; k < exponent && !result.coefficients.empty(); ++k) result = multiply(result, linear);
    return result;
}

Decimal integralOverUnit(const Polynomial& p) {
    Decimal sum;
    for (std::size_t k = 0; k < p.coefficients.size(); ++k)
        sum = sum + p.coefficients[k] / Decimal(static_cast<std::int64_t>(p.lowest + k + 1));
    return sum;
}

Polynomial productOfAll(const std::vector<TieFactor>& factors, std::size_t lo, std::size_t hi) {
    if (hi - lo == 1) return linearPower(factors[lo], factors[lo].count);
    const std::size_t mid = lo + (hi - lo) / 2;
    return multiply(productOfAll(factors, lo, mid), productOfAll(factors, mid, hi));
}

class AllButOne {
public:
    explicit AllButOne(const std::vector<TieFactor>& factors) : factors_(factors), chances_(factors.size()) {}

    std::vector<Decimal> run() {
        visit(0, factors_.size(), one());
        return chances_;
    }

private:
    // `outside` is the product over every factor outside [lo, hi); splitting the range
    // in halves gives each factor its all-but-one product in O(D² log n) rather than O(n·D²).
    void visit(std::size_t lo, std::size_t hi, const Polynomial& outside) {
        if (hi - lo == 1) {
            const TieFactor& own = factors_[lo];
            chances_[lo] = own.equal * integralOverUnit(multiply(outside, linearPower(own, own.count - 1)));
            return;
        }
        const std::size_t mid = lo + (hi - lo) / 2;
        visit(lo, mid, multiply(outside, productOfAll(factors_, mid, hi)));
        visit(mid, hi, multiply(outside, productOfAll(factors_, lo, mid)));
    }

    const std::vector<TieFactor>& factors_;
    std::vector<Decimal> chances_;
};

// Q = P / (below + equal·t). Dividing from the low end multiplies earlier errors by
// equal/below at each step, from the high end by below/equal, so the division runs
// from the end where that factor is at most one and errors shrink as they travel.
// The end it starts from is also the one where trimming P dropped nothing that
// matters to Q.
Polynomial divide(const Polynomial& p, const TieFactor& factor) {
    const std::vector<Decimal>& c = p.coefficients;
    Polynomial q;
    if (c.empty()) return q;
    EvaluationBudget::chargeWork(c.size());
    if (factor.below.isZero()) {
        // P holds the factor t itself.
        q.lowest = p.lowest > 0 ? p.lowest - 1 : 0;
        for (const Decimal& x : c) q.coefficients.push_back(x / factor.equal);
        return q;
    }
    // Trimming may have cut P where Q still matters at the far end, so Q is worked
    // out one place beyond P's trimmed range there; untrimmed, that place is zero.
    const std::size_t n = c.size();
    if (factor.below.compare(factor.equal) != -1) {
        q.lowest = p.lowest;
        q.coefficients.resize(n);
        q.coefficients[0] = c[0] / factor.below;
        for (std::size_t i = 1; i < n; ++i)
            q.coefficients[i] = (c[i] - factor.equal * q.coefficients[i - 1]) / factor.below;
    } else {
        const std::size_t extra = p.lowest > 0 ? 1 : 0;
        q.lowest = p.lowest - extra;
        q.coefficients.resize(n - 1 + extra);
        Decimal above;
        for (std::size_t i = n; i-- > 1 - extra;) {
            above = (c[i] - factor.below * above) / factor.equal;
            q.coefficients[i - 1 + extra] = above;
        }
    }
    for (Decimal& x : q.coefficients)
        if (x.isNegative()) x = Decimal::zero();
    return q;
}

}  // namespace

std::vector<Decimal> sharedWinChancesByProducts(const std::vector<TieFactor>& factors) {
    if (factors.empty()) return {};
    return AllButOne(factors).run();
}

std::vector<Decimal> sharedWinChancesByDivision(const std::vector<TieFactor>& factors) {
    if (factors.empty()) return {};
    const Polynomial all = productOfAll(factors, 0, factors.size());
    std::vector<Decimal> chances;
    chances.reserve(factors.size());
    for (const TieFactor& factor : factors) chances.push_back(factor.equal * integralOverUnit(divide(all, factor)));
    return chances;
}

std::vector<Decimal> sharedWinChances(const std::vector<TieFactor>& factors) {
    if (factors.empty()) return {};
    if (factors.size() == 1) {
        // Identical operands share the chance that the highest roll is v equally.
        const TieFactor& only = factors.front();
        const Decimal n(static_cast<std::int64_t>(only.count));
        const Decimal atMost = only.below + only.equal;
        return {(power(atMost, only.count) - power(only.below, only.count)) / n};
    }
    // Multiplying out stays exact in positive arithmetic; it is kept while it is cheap.
    std::size_t operands = 0;
    for (const TieFactor& f : factors) operands += f.count;
    std::size_t depth = 0;
    while ((std::size_t(1) << depth) < factors.size()) ++depth;
    const bool cheap = operands * operands * depth <= kProductBudget;
    return cheap ? sharedWinChancesByProducts(factors) : sharedWinChancesByDivision(factors);
}

}  // namespace kestro::contests
