#include "expressions/FunctionTable.h"

#include "dice/NotationFunctions.h"
#include "expressions/PoolArguments.h"
#include "numbers/CombiningFunctions.h"

#include <algorithm>
#include <array>

namespace kestro {

namespace {

using dice::ProfileArguments;

template <CombiningFunction F>
Profile solo(ProfileArguments& arguments) {
    return dice::mapOutcomes(F, arguments);
}

template <CombiningFunction F>
Profile chain(ProfileArguments& arguments) {
    return dice::foldArguments(F, arguments);
}

template <dice::DecimalStatistic S>
Profile integrated(ProfileArguments& arguments) {
    return dice::statisticProfile(S, arguments);
}

template <dice::ListStatistic S>
Profile integratedList(ProfileArguments& arguments) {
    return dice::statisticProfile(S, arguments);
}

// "minval" and "maxval": one end of the range.
template <bool Highest>
Profile rangeEnd(ProfileArguments& arguments) {
    Profile range = dice::statisticProfile(&Profile::range, arguments);
    const std::vector<Evaluation> outcomes = range.evaluations();
    if (outcomes.size() > 1) range.setEvaluations({Highest ? outcomes.back() : outcomes.front()});
    return range;
}

// «case(c1,a1,c2,a2,...,else)»: the value of the first condition that holds, each
// condition weighing what the ones before it left.
Profile multiwayCase(ProfileArguments& arguments) {
    if (arguments.size() % 2 == 0) return Profile();
    Profile result = arguments.back();
    for (std::size_t k = arguments.size() - 1; k >= 2; k -= 2) {
        ProfileArguments choice{std::move(arguments[k - 2]), std::move(arguments[k - 1]), std::move(result)};
        result = dice::conditional(choice);
    }
    return result;
}

// A pool form called on profiles: each pool argument is one die.
template <const char* Name>
Profile poolForm(ProfileArguments& arguments) {
    const std::string name(Name);
    const std::size_t poolCount = name == "pool" ? arguments.size() : std::min(arguments.size(), poolArgumentsOf(name));
    std::vector<pools::Pool> pools(name == "pool" ? 1 : poolCount);
    for (std::size_t k = 0; k < poolCount; ++k) pools[name == "pool" ? 0 : k].add(arguments[k], 1);
    ProfileArguments others(arguments.begin() + static_cast<std::ptrdiff_t>(poolCount), arguments.end());
    return poolFormProfile(name, pools, others);
}

constexpr char kPool[] = "pool";
constexpr char kHighest[] = "highest";
constexpr char kLowest[] = "lowest";
constexpr char kMiddle[] = "middle";
constexpr char kNth[] = "nth";
constexpr char kCountOf[] = "countof";
constexpr char kCountIn[] = "countin";
constexpr char kLargestSet[] = "largestset";
constexpr char kLargestRun[] = "largestrun";
constexpr char kSets[] = "sets";
constexpr char kPairWins[] = "pairwins";
constexpr char kPairLosses[] = "pairlosses";
constexpr char kSumPool[] = "sumpool";

// The functions of one argument read only the first; later ones are ignored, as they
// always were.
constexpr ArgumentCounts kOneOrMore = ArgumentCounts::atLeast(1);
constexpr ArgumentCounts kPairs = ArgumentCounts::atLeast(2, 2);
constexpr ArgumentCounts kOne = ArgumentCounts::exactly({1});
constexpr ArgumentCounts kTwo = ArgumentCounts::exactly({2});
constexpr ArgumentCounts kThree = ArgumentCounts::exactly({3});
constexpr ArgumentCounts kFour = ArgumentCounts::exactly({4});

constexpr Yielding kOwn = Yielding::OnlyToItsName;
constexpr Yielding kNewer = Yielding::ToAnyOverlap;
constexpr Yielding kSpelledOut = Yielding::WhenSpelledOut;

// Diagnostics report the first name of this order, so keep it when adding a row.
constexpr std::array kTable{
    FunctionRow{"explode", ArgumentCounts::exactly({1, 2, 4}), &dice::explode, kNewer},
    FunctionRow{"ln", kOneOrMore, &solo<&combining::ln>, kOwn},
    FunctionRow{"log", kOneOrMore, &solo<&combining::log10>, kOwn},
    FunctionRow{"exp", kOneOrMore, &solo<&combining::exp>, kOwn},
    FunctionRow{"sin", kOneOrMore, &solo<&combining::sin>, kOwn},
    FunctionRow{"cos", kOneOrMore, &solo<&combining::cos>, kOwn},
    FunctionRow{"tan", kOneOrMore, &solo<&combining::tan>, kOwn},
    FunctionRow{"round", kOneOrMore, &solo<&combining::round>, kOwn},
    FunctionRow{"floor", kOneOrMore, &solo<&combining::floor>, kOwn},
    FunctionRow{"ceil", kOneOrMore, &solo<&combining::ceil>, kOwn},
    FunctionRow{"abs", kOneOrMore, &solo<&combining::abs>, kOwn},
    FunctionRow{"arcsin", kOneOrMore, &solo<&combining::arcsin>, kOwn},
    FunctionRow{"arccos", kOneOrMore, &solo<&combining::arccos>, kOwn},
    FunctionRow{"arctan", kOneOrMore, &solo<&combining::arctan>, kOwn},
    FunctionRow{"mean", kOneOrMore, &integrated<&Profile::mean>, kOwn},
    FunctionRow{"stddev", kOneOrMore, &integrated<&Profile::standardDeviation>, kOwn},
    FunctionRow{"minval", kOneOrMore, &rangeEnd<false>, kOwn},
    FunctionRow{"maxval", kOneOrMore, &rangeEnd<true>, kOwn},
    FunctionRow{"values", kOneOrMore, &integrated<&Profile::values>, kOwn},
    FunctionRow{"medianOfValues", kOneOrMore, &integrated<&Profile::medianOfValues>, kOwn},
    FunctionRow{"median", kOneOrMore, &integrated<&Profile::median>, kOwn},
    FunctionRow{"mode", kOneOrMore, &integratedList<&Profile::mode>, kOwn},
    FunctionRow{"range", kOneOrMore, &integratedList<&Profile::range>, kOwn},
    FunctionRow{"max", kOneOrMore, &chain<&combining::max>, kOwn},
    FunctionRow{"min", kOneOrMore, &chain<&combining::min>, kOwn},
    FunctionRow{"dieMult", kTwo, &dice::dieMult, kOwn},
    FunctionRow{"diePow", kTwo, &dice::diePow, kOwn},
    FunctionRow{"diew", kPairs, &dice::weightedDie, kOwn},
    FunctionRow{"dier", kTwo, &dice::diceOfCountAndSides, kOwn},
    FunctionRow{"die", kOneOrMore, &dice::die, kOwn},
    FunctionRow{"keep", kFour, &dice::keep, kOwn},
    // "countof" and "countin" are tried before their prefix "count".
    FunctionRow{"countof", ArgumentCounts::atLeast(2), &poolForm<kCountOf>, kSpelledOut},
    FunctionRow{"countin", kThree, &poolForm<kCountIn>, kSpelledOut},
    FunctionRow{"count", kThree, &dice::count, kOwn},
    FunctionRow{"confineweightrange", kThree, &dice::confineWeightRange, kOwn},
    FunctionRow{"confineweight", kThree, &dice::confineWeight, kOwn},
    FunctionRow{"confine", kThree, &dice::confine, kOwn},
    FunctionRow{"criterion", kThree, &dice::criterion, kOwn},
    FunctionRow{"drop", kFour, &dice::drop, kOwn},
    FunctionRow{"successes", kFour, &dice::successes, kNewer},
    FunctionRow{"percentile", kTwo, &dice::percentile, kNewer},
    FunctionRow{"if", kThree, &dice::conditional, kNewer},
    FunctionRow{"case", ArgumentCounts::atLeast(1, 2), &multiwayCase, kNewer},
    // The pool forms (expressions/PoolArguments.h).
    FunctionRow{"pool", ArgumentCounts::any(), &poolForm<kPool>, kSpelledOut},
    FunctionRow{"highest", kTwo, &poolForm<kHighest>, kSpelledOut},
    FunctionRow{"lowest", kTwo, &poolForm<kLowest>, kSpelledOut},
    FunctionRow{"middle", kTwo, &poolForm<kMiddle>, kSpelledOut},
    FunctionRow{"nth", kTwo, &poolForm<kNth>, kSpelledOut},
    FunctionRow{"largestset", kOne, &poolForm<kLargestSet>, kSpelledOut},
    FunctionRow{"largestrun", kOne, &poolForm<kLargestRun>, kSpelledOut},
    FunctionRow{"sets", kTwo, &poolForm<kSets>, kSpelledOut},
    FunctionRow{"pairwins", kTwo, &poolForm<kPairWins>, kSpelledOut},
    FunctionRow{"pairlosses", kTwo, &poolForm<kPairLosses>, kSpelledOut},
    FunctionRow{"sumpool", kOne, &poolForm<kSumPool>, kSpelledOut},
};

}  // namespace

std::span<const FunctionRow> functionTable() { return kTable; }

const std::vector<std::string>& functionNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const FunctionRow& row : kTable) names.emplace_back(row.name);
        return names;
    }();
    return kNames;
}

const FunctionRow* functionNamed(std::string_view name) {
    const auto found =
        std::find_if(kTable.begin(), kTable.end(), [&](const FunctionRow& row) { return row.name == name; });
    return found == kTable.end() ? nullptr : &*found;
}

const FunctionRow* functionAtStart(std::string_view text, std::span<const FunctionRow> table) {
    for (const FunctionRow& row : table) {
        if (text.substr(0, row.name.size()) == row.name) return &row;
    }
    return nullptr;
}

Profile callFunction(const FunctionRow& row, dice::ProfileArguments& arguments) {
    if (!row.counts.allows(arguments.size())) return Profile();
    return row.computation(arguments);
}

}  // namespace kestro
