/*
 * Follows a compound text through its stages: recognition, substitution of definitions and
 * constants, splitting into operands and operators, and storage in a dictionary. The split is read
 * from subExpressions, subOperators, subFunctions and comparator, the substituted text from
 * rawString. Malformed texts still build an expression, whose profile is undefined. The last tests
 * drive substitutionPass on its own with small tables, where the order in which names claim
 * letters can be seen directly.
 */
#include "DistributionMatchers.h"

#include "expressions/CompoundExpression.h"
#include "expressions/TextSubstitution.h"

namespace kestro {
namespace {

using testing::hasDistribution;
using testing::kThreeD6Counts;

// One text and the split expected of it. There is one operator character between each two
// neighbouring operands, so operators is one shorter than operands; a comparator appears there as
// % and is named in the last field.
struct SplitCase {
    std::string text;
    std::vector<std::string> operands;
    std::string operators;
    std::vector<std::string> functions;
    std::string comparator;
};

// A leading minus gets a 0 as its left operand, while a minus after an operator stays with its
// number, as in 2*-3. Neighbours without an operator are multiplied. A missing operand is kept as
// an empty text, as in 3d. Mixed comparators turn the whole text into 1/0, and an unknown sign
// such as & becomes a factor (1/0), so that the result is undefined.
TEST(CompoundParse, SplitsAtTheTopLevel) {
    const SplitCase cases[] = {
        {"3d6+2", {"3", "6", "2"}, "d+", {}, ""},
        {"2(1d4)", {"2", "(1d4)"}, "*", {}, ""},
        {"-1d6", {"0", "1", "6"}, "-d", {}, ""},
        {"2*-3", {"2", "-3"}, "*", {}, ""},
        {"ln(2)+1", {"ln(2)", "1"}, "+", {"ln"}, ""},
        {"a=1d6;a+a", {"(1d6)", "(1d6)"}, "+", {}, ""},
        {"3d6 vs 2d8", {"3", "6", "2", "8"}, "d%d", {}, "vs"},
        {"pi*2", {"(3.141592653589793)", "2"}, "*", {}, ""},
        {"ex", {"2.718281828459045"}, "", {}, ""},
        {"3d", {"3", ""}, "d", {}, ""},
        {"1d6 vs 2 vt 3", {"1", "0"}, "/", {}, ""},
        {"(2)(3)", {"(2)", "(3)"}, "*", {}, ""},
        {"2ln(3)", {"2", "ln(3)"}, "*", {"ln"}, ""},
        {"ln(3)2", {"ln(3)", "2"}, "*", {"ln"}, ""},
        {"2--3", {"2", "-3"}, "-", {}, ""},
        {"2*--3", {"2", "-", "3"}, "*-", {}, ""},
        {"maxval(1d6)*confineweight(1d6,1,2)",
         {"maxval(1d6)", "confineweight(1d6,1,2)"},
         "*",
         {"maxval", "confineweight"},
         ""},
        {"(1+2)*(3 vs 4)", {"(1+2)", "(3vs4)"}, "*", {}, ""},
        {"1 tt 2 tt 3", {"1", "2", "3"}, "%%", {}, "tt"},
        {"2&3+1", {"2", "(1/0)", "3", "1"}, "**+", {}, ""},
    };
    for (const SplitCase& row : cases) {
        const ExpressionPtr e = Expression::expressionWithString(row.text);
        // The pointer is borrowed from e, which has to stay alive while the parts are read.
        const auto* compound = dynamic_cast<const CompoundExpression*>(e.get());
        ASSERT_NE(compound, nullptr) << row.text;
        std::vector<std::string> operands;
        for (const ExpressionPtr& operand : compound->subExpressions()) operands.push_back(operand->rawString());
        EXPECT_EQ(operands, row.operands) << "for «" << row.text << "»";
        EXPECT_EQ(compound->subOperators(), row.operators) << "for «" << row.text << "»";
        EXPECT_EQ(compound->subFunctions(), row.functions) << "for «" << row.text << "»";
        EXPECT_EQ(compound->comparator(), row.comparator) << "for «" << row.text << "»";
    }
}

// Acceptance only decides which kind of expression takes the text, not whether it has a value:
// "hello" is accepted here and is undefined in MalformedPiecesAreUndefined. Plain numbers are left
// to ConstantExpression, and an empty main text after a semicolon or title is refused.
TEST(CompoundParse, AcceptsTextsWithStructureAndBalancedParentheses) {
    for (const char* text : {"3d6+2", "(4)", "pi", "hello", "x;y", "3d6", "a vs b", "T: max", "Title:(1)"}) {
        EXPECT_TRUE(CompoundExpression::isExpressionString(text)) << text;
    }
    for (const char* text : {"4", "xyz", "3D6", "", "(1+2", "1+2)", ")(", "x;", "T:"}) {
        EXPECT_FALSE(CompoundExpression::isExpressionString(text)) << text;
    }
}

// Values go in with parentheses around them, so b*2 doubles the whole of a+1. The last definition
// of a name wins, also over a constant such as pi. A definition may use earlier ones. A
// self-reference is expanded to three levels and then left with its bare name, which ends the
// expansion. The e in mean is not replaced, because the function name claims its letters first.
TEST(CompoundParse, DefinitionsAndConstantsAreSubstituted) {
    const struct {
        std::string text, substituted;
    } cases[] = {
        {"a=1d6;b=a+1;b*2", "((1d6)+1)*2"},
        {"a=1d6;a+a", "(1d6)+(1d6)"},
        {"x=3;x=4;x", "(4)"},
        {"pi=3;pi", "(3)"},
        {"pi*ex", "(3.141592653589793)*(2.718281828459045)"},
        {"e=5;mean(1d6)+e", "mean(1d6)+(5)"},
        {"x;3d6", "3d6"},
        {"a=1=2;a", "a"},
        {"a=a+1;a", "(((a+1)+1)+1)"},
        {"T: a = 2 ; a*a", "(2)*(2)"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Expression::expressionWithString(row.text)->rawString(), row.substituted)
            << "for «" << row.text << "»";
    }
}

// None of these may throw while being built. Some fail through what substitution leaves behind:
// a=a+1;a still contains an a, and a=1=2;a defines nothing.
TEST(CompoundParse, MalformedPiecesAreUndefined) {
    for (const char* text : {"a=a+1;a", "a=1=2;a", "2&3", "50%", "()", "hello", "1d6;", "lnx", "2**3", "*3", "2*--3",
                             "1d6 vs 2 vt 3", "3+", "a=;a"}) {
        EXPECT_FALSE(Expression::expressionWithString(text)->profile().isDefined()) << text;
    }
}

// Each use of a name defined with = is a roll of its own: a=1d2;a+a gives 2, 3, 4 as 1, 2, 1, not
// just 2 and 4. In b=a*10;b+a the two rolls are separate too, hence 12 and 21. In lna the value
// brings its own parentheses, which makes it ln((2)).
TEST(CompoundParse, DefinitionsAndParenthesesKeepTheirValues) {
    testing::expectDistributions({
        {"x=3;x=4;x", {{"4", "1"}}},
        {"pi=3;pi", {{"3", "1"}}},
        {"(2)(3)", {{"6", "1"}}},
        {"((3))", {{"3", "1"}}},
        {"x;3d6", kThreeD6Counts},
        {"a=1d2;a+a", {{"2", "1"}, {"3", "2"}, {"4", "1"}}},
        {"a=1d2;b=a*10;b+a", {{"11", "1"}, {"12", "1"}, {"21", "1"}, {"22", "1"}}},
        // A definition that turns the whole text into one call is that call.
        {"a=2;ln(a)", {{"0.6931471806", "1"}}},
        {"a=2;lna", {{"0.6931471806", "1"}}},
        {"a=1d4;max(a,3)", {{"3", "3"}, {"4", "1"}}},
        // Dropped or used-up definitions leave a main text that is not itself compound.
        {"x;4", {{"4", "1"}}},
        {"a=1;2.5", {{"2.5", "1"}}},
        {"x;y=1d6;ln(2)", {{"0.6931471806", "1"}}},
    });
}

// A compound is stored under its substituted text, so what it stores there must be what
// that text means when typed on its own later.
TEST(CompoundParse, StoredUnderItsTextWithoutChangingWhatTheTextMeans) {
    const struct {
        std::string text, later;
        std::vector<testing::Outcome> outcomes;
    } cases[] = {
        {"x;4", "4", {{"4", "1"}}},
        {"x;4", "4+1", {{"5", "1"}}},
        {"x;y=1d6;ln(2)", "ln(2)", {{"0.6931471806", "1"}}},
        {"a=2;ln(a)", "ln((2))", {{"0.6931471806", "1"}}},
        {"x;1d2", "1d2", {{"1", "1"}, {"2", "1"}}},
    };
    for (const auto& row : cases) {
        // Each row has a dictionary of its own, shared by its two builds, so the later text can
        // meet only what the first one stored.
        ExpressionDictionary expressions;
        // The result is dropped on purpose; the call is made for the entries it leaves in the
        // dictionary.
        Expression::expressionWithString(row.text, expressions);
        EXPECT_TRUE(hasDistribution(Expression::expressionWithString(row.later, expressions)->profile(), row.outcomes))
            << "«" << row.later << "» after «" << row.text << "»";
    }
}

// In a+ab the longer ab is taken before a can claim its first letter. Entries that map a name to
// itself act as shields: without max, the m in it would become (1). An inserted (a) is not
// replaced again, which keeps a pass finite, and an empty name matches nothing.
TEST(TextSubstitution, LongerNamesClaimFirstAndReplacementsAreNotSearchedAgain) {
    const struct {
        std::string text;
        std::map<std::string, std::string> table;
        std::string result;
    } cases[] = {
        {"a+ab", {{"a", "(1d6)"}, {"ab", "2"}}, "(1d6)+2"},
        {"maxval+max+m", {{"max", "max"}, {"maxval", "maxval"}, {"m", "(1)"}}, "maxval+max+(1)"},
        {"aa", {{"a", "(a)"}}, "(a)(a)"},
        {"x:y", {{"x", "1"}, {"y", "2"}}, "1:2"},
        {"", {{"a", "1"}}, ""},
        {"abc", {{"", "1"}}, "abc"},
    };
    for (const auto& row : cases) EXPECT_EQ(substitutionPass(row.text, row.table), row.result) << row.text;
}

// Names newer than the texts may be: protected against constants and shorter names,
// given up wherever a definition claims any of their letters.
TEST(TextSubstitution, YieldingNamesGiveWayToDefinitionsOnly) {
    const std::map<std::string, std::string> constants{{"ex", "(e)"}, {"exp", "exp"}};
    // In "explode" with plode defined, the definition takes the last five letters, the protected
    // name gives way, and the ex left over is read as the constant: (e)(2). In 2if(1) the name 2i
    // claims the i, so a bare f remains.
    const struct {
        std::string text;
        std::map<std::string, std::string> definitions;
        std::string result;
    } cases[] = {
        {"explode(1)", {}, "explode(1)"},
        {"explode(1)+ex", {}, "explode(1)+(e)"},
        {"explode(x)", {{"x", "(2)"}}, "explode((2))"},
        {"explode", {{"plode", "(2)"}}, "(e)(2)"},
        {"if(i)", {{"i", "(1)"}, {"f", "(3)"}}, "(1)(3)((1))"},
        {"if(x)", {{"x", "(1)"}}, "if((1))"},
        {"2if(1)", {{"2i", "(1)"}}, "(1)f(1)"},
    };
    for (const auto& row : cases) {
        std::map<std::string, std::string> table = constants;
        std::set<std::string> defined;
        // Definitions go into the table and into the set of defined names. The set is what tells
        // them from constants, which protected names do not yield to.
        for (const auto& [name, value] : row.definitions) {
            table[name] = value;
            defined.insert(name);
        }
        EXPECT_EQ(substitutionPass(row.text, table, {"explode", "if"}, defined), row.result) << row.text;
    }
}

// Only length counts, so two names of equal length compare as 0 whatever their letters.
TEST(TextSubstitution, ShortnessCompareOrdersLongerFirst) {
    EXPECT_EQ(compareLongerFirst("abc", "ab"), -1);
    EXPECT_EQ(compareLongerFirst("ab", "abc"), 1);
    EXPECT_EQ(compareLongerFirst("ab", "xy"), 0);
}

}  // namespace
}  // namespace kestro
