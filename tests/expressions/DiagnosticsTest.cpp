#include "expressions/Diagnostics.h"

#include "expressions/Expression.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

TEST(Diagnostics, NamesThePartThatCouldNotBeRead) {
    const struct {
        const char* text;
        const char* part;
        const char* suggestion;  // a piece of it; "" for none
    } cases[] = {
        {"4d6kh", "4d6kh", "\u00ab4d6kh1\u00bb"},
        {"2d20r", "2d20r", "\u00ab2d20r1\u00bb"},
        {"d6r6+2", "d6r6", "fewer faces"},
        {"d20r", "d20r", "\u00abd20r1\u00bb"},
        {"DF", "DF", "\u00abdF\u00bb"},
        {"1d%", "1d%", "\u00ab1d100\u00bb"},
        {"4D6", "4D6", "\u00ab4d6\u00bb"},
        {"1d6r6", "1d6r6", "fewer faces"},
        {"4d6kh3r1", "4d6kh3r1", "\u00ab4d6r1kh3\u00bb"},
        {"6d6!!", "6d6!!", "\u00ab6d6!\u00bb"},
        {"2@3d6", "2@3d6", "\u00abnth(pool(3d6),2)\u00bb"},
        {"[highest 2 of 3d6]+1", "highest 2 of 3d6", "\u00abhighest(pool(3d6),2)\u00bb"},
        {"2x3", "2x3", "\u00ab2*3\u00bb"},
        {"3d6 \u2212 2", "\u2212", "\u00ab-\u00bb"},
        {"Mean(3d6)", "Mean", "\u00abmean\u00bb"},
        {"mean 3d6", "mean", "\u00abmean(3d6)\u00bb"},
        {"1d6+h", "h", ""},
        {"a=1d6;b+1", "b", ""},
        {"3d", "3d", ""},
        {"1d6;", "1d6;", ""},
        {"1d6 vs 2 vt 3", "vs", ""},
        {"1d6=3", "=", "\u00ab==\u00bb"},
        {"x=1d6", "=", "\u00ab;\u00bb"},
        {"if(1d6>3,1)", "if(1d6>3,1)", ""},
        {"highest(pool(4d6))", "highest(pool(4d6))", ""},
        {"2*keep(1d6,2,6)", "keep(1d6,2,6)", ""},
        {"explode(1d6,1,2)", "explode(1d6,1,2)", ""},
        // The part is quoted as it was typed, blanks and all.
        {"roll 3d6", "roll 3", ""},
        {"label: 4d6 kh", "4d6 kh", "\u00ab4d6kh1\u00bb"},
        // Read before their dice are built: each answers at once.
        {"dieMult(6d20,395)+x", "x", ""},
        {"50d20!!", "50d20!!", "\u00ab50d20!\u00bb"},
    };
    for (const auto& row : cases) {
        const std::optional<Diagnosis> diagnosis = diagnoseText(row.text);
        ASSERT_TRUE(diagnosis) << row.text;
        EXPECT_EQ(diagnosis->part, row.part) << row.text;
        EXPECT_FALSE(diagnosis->reason.empty()) << row.text;
        EXPECT_NE(diagnosis->suggestion.find(row.suggestion), std::string::npos)
            << row.text << ": " << diagnosis->message();
    }
}

// Undefined results of arithmetic, partly defined results and readable texts are no mistakes.
TEST(Diagnostics, NothingForTextsThatWereRead) {
    for (const char* text : {"1/0", "0/(1d2-1)", "ln(0)", "6/(1d6-3)", "3d6", "4d6kh3", "dieMult(h,1d2-1)",
                             "keep(1d6,7,9,1/0)", "x~1d6;x/0", "confine(1d6,7,9)", "1d6<=0==1", "if(1d6>6,1/0,1/0)",
                             "4d6kh5", "4d6kh3dl1", "nth(pool(2d6),3)", "r~pool(2d6);nth(r,3)+nth(r,1)"}) {
        const std::optional<Diagnosis> diagnosis = diagnoseText(text);
        EXPECT_FALSE(diagnosis) << text << ": " << diagnosis->message();
    }
}

// What the construction itself said is the one diagnosis of such a text.
TEST(Diagnostics, TakesWhatTheConstructionSaid) {
    // With 400 parentheses the text passes the limit of 300 levels named in the message. It is
    // diagnosed from the text and again from the built expression, and both have to say the same.
    const std::string tooDeep = std::string(400, '(') + "1" + std::string(400, ')');
    const std::optional<Diagnosis> diagnosis = diagnoseText(tooDeep);
    ASSERT_TRUE(diagnosis);
    EXPECT_EQ(diagnosis->message(), "nested deeper than 300 levels");
    const ExpressionPtr built = Expression::expressionWithString(tooDeep);
    ASSERT_TRUE(diagnoseText(tooDeep, *built));
    EXPECT_EQ(diagnoseText(tooDeep, *built)->message(), "nested deeper than 300 levels");
    EXPECT_FALSE(diagnoseText("3d6", *Expression::expressionWithString("3d6")));
}

TEST(Diagnostics, TheMessageJoinsPartReasonAndSuggestion) {
    EXPECT_EQ((Diagnosis{"d6", "has no number of dice", "write \u00ab1d6\u00bb"}).message(),
              "\u00abd6\u00bb has no number of dice; write \u00ab1d6\u00bb");
    EXPECT_EQ((Diagnosis{"h", "is not a number", ""}).message(), "\u00abh\u00bb is not a number");
    // A long part is cut short, between characters.
    const std::string longPart = std::string(59, 'x') + "\u00d7" + std::string(100, 'y');
    // The two-byte character after the 59 letters occupies bytes 60 and 61, so a cut at byte 60
    // would split it. It is dropped whole, and the ellipsis follows the last x.
    EXPECT_EQ((Diagnosis{longPart, "is long", ""}).message(), "\u00ab" + std::string(59, 'x') + "\u2026\u00bb is long");
}

}  // namespace
}  // namespace kestro
