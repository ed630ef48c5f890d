#include "DistributionMatchers.h"

#include "expressions/CompoundExpression.h"
#include "expressions/Diagnostics.h"
#include "expressions/FunctionExpression.h"
#include "expressions/FunctionTable.h"

#include <algorithm>
#include <map>
#include <set>

namespace kestro {
namespace {

using testing::expectDistributions;

// `count` arguments: a coin first (some computations need a die to work on), then ones.
dice::ProfileArguments coinAndOnes(std::size_t count) {
    dice::ProfileArguments arguments;
    for (std::size_t i = 0; i < count; ++i) {
        Profile argument;
        argument.addQuantity(Decimal::one(), Decimal::one());
        if (i == 0) argument.addQuantity(Decimal(2), Decimal::one());
        arguments.push_back(argument);
    }
    return arguments;
}

std::string callText(std::string_view name, std::size_t count) {
    std::string text = std::string(name) + "(";
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "1d2" : ",1";
    return text + ")";
}

std::size_t fewestArguments(const FunctionRow& row) {
    std::size_t count = 0;
    while (!row.counts.allows(count)) ++count;
    return count;
}

// The lookup takes the first row a text begins with, so a name that begins with another
// must come first: «explode(…)» is no call of «exp».
TEST(FunctionTable, ALongerNameComesBeforeTheNameItBeginsWith) {
    const std::span<const FunctionRow> table = functionTable();
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_FALSE(table[i].name.empty());
        EXPECT_TRUE(seen.insert(table[i].name).second) << table[i].name << " stands twice";
        for (std::size_t later = i + 1; later < table.size(); ++later) {
            EXPECT_FALSE(table[later].name.starts_with(table[i].name))
                << table[later].name << " comes after " << table[i].name << ", which it begins with";
        }
    }
}

// Every row is found by the parse, as the whole text and as a call inside a compound.
TEST(FunctionTable, EveryNameIsReachedByTheParse) {
    for (const FunctionRow& row : functionTable()) {
        const std::string call = callText(row.name, fewestArguments(row));
        const ExpressionPtr whole = Expression::expressionWithString(call);
        const auto* function = dynamic_cast<const FunctionExpression*>(whole.get());
        ASSERT_NE(function, nullptr) << call;
        EXPECT_EQ(function->function(), row.name);
        EXPECT_EQ(functionAtStart(call), &row) << call;

        const ExpressionPtr inside = Expression::expressionWithString("2*" + call);
        const auto* compound = dynamic_cast<const CompoundExpression*>(inside.get());
        ASSERT_NE(compound, nullptr) << call;
        EXPECT_EQ(compound->subFunctions(), std::vector<std::string>{std::string(row.name)}) << call;
    }
}

// The counts each function takes, written out: with these its computation gives outcomes,
// with any other the call gives none.
TEST(FunctionTable, ArgumentCountsAreTheOnesTheComputationsRead) {
    const std::map<std::string_view, std::set<std::size_t>> fixed{
        {"keep", {4}},
        {"drop", {4}},
        {"count", {3}},
        {"criterion", {3}},
        {"confine", {3}},
        {"confineweight", {3}},
        {"confineweightrange", {3}},
        {"dieMult", {2}},
        {"diePow", {2}},
        {"dier", {2}},
        {"diew", {2, 4, 6}},
        {"explode", {1, 2, 4}},
        {"successes", {4}},
        {"percentile", {2}},
        {"if", {3}},
        {"case", {1, 3, 5}},
        {"pool", {0, 1, 2, 3, 4, 5, 6}},
        {"highest", {2}},
        {"lowest", {2}},
        {"middle", {2}},
        {"nth", {2}},
        {"countof", {2, 3, 4, 5, 6}},
        {"countin", {3}},
        {"largestset", {1}},
        {"largestrun", {1}},
        {"sets", {2}},
        {"pairwins", {2}},
        {"pairlosses", {2}},
        {"sumpool", {1}},
    };
    for (const FunctionRow& row : functionTable()) {
        const auto listed = fixed.find(row.name);
        for (std::size_t count = 0; count <= 6; ++count) {
            // The rest read their first argument (max and min all), and need one.
            const bool takes = listed == fixed.end() ? count >= 1 : listed->second.count(count) == 1;
            EXPECT_EQ(row.counts.allows(count), takes) << row.name << " with " << count;
            dice::ProfileArguments arguments = coinAndOnes(count);
            const Profile called = takes ? row.computation(arguments) : callFunction(row, arguments);
            EXPECT_EQ(!called.rawEvaluations().empty(), takes) << row.name << " with " << count;
        }
    }
}

// A call with a count its row refuses is undefined and diagnosed as such; any other is not.
TEST(FunctionTable, TheCallAndTheDiagnosticsAgreeOnTheCounts) {
    for (const FunctionRow& row : functionTable()) {
        for (std::size_t count = 0; count <= 5; ++count) {
            const std::string call = callText(row.name, count);
            const ExpressionPtr built = Expression::expressionWithString(call);
            const std::optional<Diagnosis> diagnosis = diagnoseText(call, *built);
            const bool diagnosedCount = diagnosis && diagnosis->reason.find("does not take") != std::string::npos;
            EXPECT_EQ(diagnosedCount, !row.counts.allows(count)) << call;
            if (!row.counts.allows(count)) {
                EXPECT_FALSE(built->profile().isDefined()) << call;
            }
        }
    }
}

TEST(FunctionTable, ArgumentCountsListedAndFromAFewestOn) {
    const struct {
        ArgumentCounts counts;
        std::set<std::size_t> allowed;  // of 0 to 9
    } cases[] = {
        {ArgumentCounts::exactly({3}), {3}},
        {ArgumentCounts::exactly({1, 2, 4}), {1, 2, 4}},
        {ArgumentCounts::atLeast(1), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {ArgumentCounts::atLeast(2, 2), {2, 4, 6, 8}},
        {ArgumentCounts::exactly({0}), {0}},
        {ArgumentCounts::any(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {ArgumentCounts{}, {}},
    };
    for (const auto& row : cases) {
        for (std::size_t count = 0; count <= 9; ++count) {
            EXPECT_EQ(row.counts.allows(count), row.allowed.count(count) == 1) << count;
        }
    }
    EXPECT_TRUE(ArgumentCounts::atLeast(1).allows(1000));
    EXPECT_FALSE(ArgumentCounts::exactly({3}).allows(35));
}

// A definition of one of a name's letters leaves a protected name whole and takes over a
// yielding one; a definition of the very name replaces either.
TEST(FunctionTable, EveryNameStandsAgainstDefinitionsAsItsRowSays) {
    for (const FunctionRow& row : functionTable()) {
        const std::string name(row.name);
        const std::string call = name + "(1)";
        const std::string cut = CompoundExpression::substitutedText(call, {{name.substr(0, 1), "2"}});
        switch (row.yielding) {
            case Yielding::OnlyToItsName:
                EXPECT_EQ(cut, call) << name;
                break;
            case Yielding::ToAnyOverlap:
                EXPECT_NE(cut.find("(2)"), std::string::npos) << name << " gives " << cut;
                EXPECT_EQ(cut.find(name), std::string::npos) << name << " gives " << cut;
                break;
            case Yielding::WhenSpelledOut: {
                // One letter leaves the name whole; every letter defined takes it apart.
                EXPECT_EQ(cut, call) << name;
                std::map<std::string, std::string> letters;
                for (const char c : name) letters[std::string(1, c)] = "2";
                EXPECT_EQ(CompoundExpression::substitutedText(call, letters).find(name), std::string::npos) << name;
                break;
            }
        }
        // A definition of letters the name lacks leaves it alone, one of the name replaces it.
        std::string other = "q";
        for (const char c : std::string_view("qzjkyv")) {
            if (name.find(c) == std::string::npos) {
                other = std::string(1, c);
                break;
            }
        }
        EXPECT_EQ(CompoundExpression::substitutedText(call + "+" + other, {{other, "5"}}), call + "+(5)") << name;
        EXPECT_EQ(CompoundExpression::substitutedText(name, {{name, "1"}}), "(1)") << name;
    }
    expectDistributions({
        {"a=5;max(1,2)", {{"2", "1"}}},
        {"m=5;max(1,2)", {{"2", "1"}}},
        {"min=1;min", {{"1", "1"}}},
        {"i=2;f=3;if(1)", {{"6", "1"}}},
        {"x=2;ln(1)+x", {{"2", "1"}}},
    });
}

Profile nothing(dice::ProfileArguments&) { return Profile(); }

// Names a text may use before their functions exist are cut apart by a definition of
// one of their letters; a row of the table is all it takes to protect them. The table
// without them stands for the language before they came, whatever rows it has now.
TEST(FunctionTable, ARowProtectsANewNameFromDefinitions) {
    const std::vector<std::string_view> newNames{"case", "pool", "highest"};
    std::vector<FunctionRow> before;
    for (const FunctionRow& row : functionTable()) {
        if (std::find(newNames.begin(), newNames.end(), row.name) == newNames.end()) before.push_back(row);
    }
    std::vector<FunctionRow> extended = before;
    for (const std::string_view name : newNames)
        extended.push_back({name, ArgumentCounts::atLeast(1), &nothing, Yielding::OnlyToItsName});
    const struct {
        std::string text;
        std::map<std::string, std::string> definitions;
        std::string withoutRow, withRow;
    } cases[] = {
        {"case(1d6>3,1,2)", {{"c", "2"}}, "(2)ase(1d6>3,1,2)", "case(1d6>3,1,2)"},
        {"pool(2d6)", {{"p", "3"}}, "(3)ool(2d6)", "pool(2d6)"},
        {"highest(2,4d6)", {{"h", "2"}}, "(2)ig(2)est(2,4d6)", "highest(2,4d6)"},
        {"highest(h,4d6)+h", {{"h", "2"}}, "(2)ig(2)est((2),4d6)+(2)", "highest((2),4d6)+(2)"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(CompoundExpression::substitutedText(row.text, row.definitions, before), row.withoutRow) << row.text;
        const std::string protectedText = CompoundExpression::substitutedText(row.text, row.definitions, extended);
        EXPECT_EQ(protectedText, row.withRow);
        EXPECT_EQ(functionAtStart(protectedText, extended)->name, row.text.substr(0, row.text.find('(')));
    }
}

}  // namespace
}  // namespace kestro
