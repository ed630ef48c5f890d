#include "expressions/PoolArguments.h"

#include "dice/DiceArithmetic.h"
#include "numbers/EvaluationBudget.h"
#include "pools/PoolForms.h"

#include <algorithm>
#include <cstdint>

namespace kestro {

namespace {

constexpr std::size_t kMaxDigits = 9;  // dice texts saturate at 32 bits

bool isDigits(std::string_view text) {
    return !text.empty() && text.size() <= kMaxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t closingParenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

std::string withoutEnclosingParentheses(std::string text) {
    while (text.size() >= 2 && text.front() == '(' && closingParenthesis(text, 0) == text.size() - 1)
        text = text.substr(1, text.size() - 2);
    return text;
}

std::vector<std::string> topLevelParts(std::string_view text) {
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty() || !parts.empty()) parts.push_back(part);
    return parts;
}

void addItem(const std::string& item, std::uint64_t times, pools::Pool& pool,
             const std::function<Profile(const std::string&)>& build);

void addPoolText(const std::string& text, std::uint64_t times, pools::Pool& pool,
                 const std::function<Profile(const std::string&)>& build) {
    const std::string inner = withoutEnclosingParentheses(text);
    if (!isPoolCall(inner)) {
        addItem(text, times, pool, build);
        return;
    }
    for (const std::string& item : topLevelParts(std::string_view(inner).substr(5, inner.size() - 6)))
        if (!item.empty()) addItem(item, times, pool, build);
}

void addItem(const std::string& item, std::uint64_t times, pools::Pool& pool,
             const std::function<Profile(const std::string&)>& build) {
    if (isPoolCall(item)) {
        addPoolText(item, times, pool, build);
        return;
    }
    const auto d = item.find('d');
    if (d != std::string::npos && isDigits(std::string_view(item).substr(0, d)) &&
        isDigits(std::string_view(item).substr(d + 1))) {
        const std::uint64_t n = std::stoull(item.substr(0, d));
        if (n > 0) pool.add(build("1d" + item.substr(d + 1)), n * times);
        return;
    }
    const auto hash = item.find('#');
    if (hash != std::string::npos && isDigits(std::string_view(item).substr(0, hash))) {
        const std::uint64_t n = std::stoull(item.substr(0, hash));
        if (n > 0) addPoolText(item.substr(hash + 1), n * times, pool, build);
        return;
    }
    pool.add(build(item), times);
}

// A whole count, or nothing when negative or undefined.
std::optional<std::uint64_t> countOf(const Decimal& value) {
    if (value.isNaN()) return std::nullopt;
    const dice::WholeCount whole = dice::wholeCountOf(value);
    if (whole.negative && !whole.zero) return std::nullopt;
    return whole.zero ? 0 : dice::countAsInteger(whole.magnitude);
}

// The form for fixed values of its other arguments.
Profile answerFor(const std::string& name, const std::vector<pools::Pool>& p, const std::vector<Decimal>& values) {
    using namespace pools;
    if (name == "pool" || name == "sumpool") return values.empty() ? sumPool(p[0]) : Profile();
    if (name == "largestset") return values.empty() ? largestSet(p[0]) : Profile();
    if (name == "largestrun") return values.empty() ? largestRun(p[0]) : Profile();
    if (name == "pairwins") return values.empty() ? pairWins(p[0], p[1]) : Profile();
    if (name == "pairlosses") return values.empty() ? pairLosses(p[0], p[1]) : Profile();
    if (name == "countof") return values.empty() ? Profile() : countOf(p[0], values);
    if (name == "countin") return values.size() == 2 ? countIn(p[0], values[0], values[1]) : Profile();
    if (values.size() != 1) return Profile();
    const std::optional<std::uint64_t> k = countOf(values[0]);
    if (!k) return Profile();
    if (name == "highest") return highest(p[0], *k);
    if (name == "lowest") return lowest(p[0], *k);
    if (name == "middle") return middle(p[0], *k);
    if (name == "nth") return nth(p[0], *k);
    if (name == "sets") return sets(p[0], *k);
    return Profile();
}

}  // namespace

const std::vector<std::string>& poolFormNames() {
    static const std::vector<std::string> kNames{"pool",     "highest",    "lowest",     "middle",     "nth",
                                                 "countof",  "countin",    "largestset", "largestrun", "sets",
                                                 "pairwins", "pairlosses", "sumpool"};
    return kNames;
}

bool isPoolForm(const std::string& name) {
    const auto& names = poolFormNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::size_t poolArgumentsOf(const std::string& name) { return name == "pairwins" || name == "pairlosses" ? 2 : 1; }

bool isPoolCall(const std::string& text) {
    const std::string inner = withoutEnclosingParentheses(text);
    return inner.size() >= 6 && inner.compare(0, 5, "pool(") == 0 && closingParenthesis(inner, 4) == inner.size() - 1;
}

pools::Pool poolOfText(const std::string& text, const std::function<Profile(const std::string&)>& build) {
    pools::Pool pool;
    addPoolText(text, 1, pool, build);
    return pool;
}

// Every combination of the other arguments' outcomes, each answered and weighed.
Profile poolFormProfile(const std::string& name, const std::vector<pools::Pool>& pools, std::vector<Profile>& others) {
    if (pools.size() < poolArgumentsOf(name)) return Profile();
    if (others.empty()) return answerFor(name, pools, {});
    std::vector<std::vector<Evaluation>> outcomes;
    for (Profile& other : others) {
        other.scaleToNormal();
        if (!other.isDefined()) return Profile();
        outcomes.push_back(other.evaluations());
    }
    std::vector<Evaluation> collected;
    std::vector<std::size_t> at(others.size(), 0);
    std::vector<Decimal> values(others.size());
    for (;;) {
        EvaluationBudget::checkpoint();
        Decimal weight = Decimal::one();
        bool defined = true;
        for (std::size_t k = 0; k < others.size(); ++k) {
            const Evaluation& e = outcomes[k][at[k]];
            weight = weight * e.weight();
            values[k] = e.quantity();
            defined = defined && e.isDefined();
        }
        // An empty answer is undefined: evaluations() gives it as one outcome.
        Profile part;
        part.setEvaluations((defined ? answerFor(name, pools, values) : Profile()).evaluations());
        part.scaleToTotalWeight(weight);
        for (const Evaluation& e : part.evaluations()) collected.push_back(e);
        EvaluationBudget::checkOutcomes(collected.size());
        std::size_t k = 0;
        while (k < at.size() && ++at[k] == outcomes[k].size()) at[k++] = 0;
        if (k == at.size()) break;
    }
    Profile result;
    result.addEvaluations(collected);
    return result;
}

std::vector<std::pair<std::string, Decimal>> poolRolls(const pools::Pool& pool) {
    std::vector<std::pair<std::string, Decimal>> rolls;
    const Decimal& definedShare = pool.definedShare();
    if (definedShare.compare(Decimal::one()) != 0) rolls.emplace_back("1/0", Decimal::one() - definedShare);
    if (definedShare.isZero()) return rolls;
    // Per group, the counts of its dice on each face, visited as an odometer; the chance
    // of a roll is the product over groups of n! / (c1! c2! ...) p1^c1 p2^c2 ...
    const auto& groups = pool.groups();
    std::vector<std::vector<std::uint64_t>> counts(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        counts[g].assign(groups[g].die.rawEvaluations().size(), 0);
        counts[g].back() = groups[g].count;
    }
    // The next placement of n dice on the faces, or false after the last.
    const auto advance = [](std::vector<std::uint64_t>& c) {
        // The last face holding dice gives one to the face before it and the rest to
        // the last face.
        std::size_t i = c.size();
        while (i > 0 && c[i - 1] == 0) --i;
        if (i <= 1) return false;
        const std::uint64_t rest = c[i - 1] - 1;
        c[i - 1] = 0;
        ++c[i - 2];
        c.back() += rest;
        return true;
    };
    for (;;) {
        EvaluationBudget::chargeWork(64);
        Decimal chance = definedShare;
        std::string text = "pool(";
        bool first = true;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::vector<Evaluation>& faces = groups[g].die.rawEvaluations();
            std::uint64_t left = groups[g].count;
            // n! / (c1! ...) as successive binomials, exact in decimals while they fit.
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const std::uint64_t c = counts[g][f];
                Decimal binomial = Decimal::one();
                for (std::uint64_t j = 0; j < c; ++j)
                    binomial = binomial * Decimal(static_cast<std::int64_t>(left - j)) /
                               Decimal(static_cast<std::int64_t>(j + 1));
                left -= c;
                chance = chance * binomial * dice::decimalPower(faces[f].weight(), c);
                if (c == 0) continue;
                if (!first) text.push_back(',');
                text.append(std::to_string(c)).push_back('#');
                text.append(faces[f].quantity().toString());
                first = false;
            }
        }
        text.push_back(')');
        rolls.emplace_back(std::move(text), chance);
        EvaluationBudget::checkOutcomes(rolls.size());
        std::size_t g = 0;
        while (g < groups.size() && !advance(counts[g])) {
            std::fill(counts[g].begin(), counts[g].end(), 0);
            counts[g].back() = groups[g].count;
            ++g;
        }
        if (g == groups.size()) break;
    }
    return rolls;
}

}  // namespace kestro
