#include "app/controller/RollSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The state of rolling, with no window: what a roll does, where a title goes, the
// rolls kept and the pins.
namespace kestro {
namespace {

const std::string kSelect = " Select Expression";
const std::string kSelectComparison = " Select Comparison";

TEST(RollSession, TypedTitlesFindTheirItemOrGainBlanksToStayDistinct) {
    const struct {
        std::vector<std::string> titles;
        std::string typed;
        MenuPlacement placed;
    } cases[] = {
        {{kSelect}, "3d6", {"3d6 ", true}},
        // The item at index 1 is replaced by the same text typed again.
        {{kSelect, "3d6 "}, "3d6", {"3d6 ", true}},
        // An older item further down stays: the new one takes one more blank.
        {{kSelect, "2d6 ", "3d6 "}, "3d6", {"3d6  ", true}},
        {{kSelect, "2d6 ", "3d6  ", "3d6 "}, "3d6", {"3d6   ", true}},
        // A title chosen from the menu (its blanks included) is selected, not added.
        {{kSelect, "3d6  ", "2d6 ", "3d6 "}, "2d6 ", {"2d6 ", false}},
    };
    for (const auto& c : cases) {
        std::string text = c.typed;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        EXPECT_EQ(RollSession::placeTitle(c.titles, c.typed, text, " "), c.placed) << "«" << c.typed << "»";
    }
}

TEST(RollSession, ANewExpressionIsShownAndLoggedTheSamePairOnlyRolled) {
    RollSession session;
    session.start(kSelect, kSelectComparison);
    EXPECT_EQ(session.expressions().at(Expression::cleanString(kSelect)), session.blank());
    EXPECT_EQ(session.expressions().at(Expression::cleanString(kSelectComparison)), session.blank());
    const ExpressionPtr threeDice = Expression::expressionWithString("3d6", session.expressions());
    const ExpressionPtr twoDice = Expression::expressionWithString("2d6", session.expressions());

    RollStep step = session.stepFor(*threeDice, true);
    EXPECT_TRUE(step.redisplay && step.logsReport);
    session.setExpression(threeDice);
    session.draw();
    session.recordShown();
    EXPECT_EQ(session.lastRoll(), (LastRoll{"3d6", "", true}));

    step = session.stepFor(*threeDice, false);
    EXPECT_FALSE(step.redisplay || step.logsReport);  // only rolled again
    session.requestRedisplay();
    step = session.stepFor(*threeDice, false);
    EXPECT_TRUE(step.redisplay && step.logsReport);
    session.rolled();

    // Another comparison beside the same expression: shown again, not logged.
    session.setComparison(twoDice);
    step = session.stepFor(*threeDice, false);
    EXPECT_TRUE(step.redisplay);
    EXPECT_FALSE(step.logsReport);

    // Mirror and cycle move the expression shown into the comparison, unless the
    // placeholder was shown; a roll that is not redisplayed never cycles.
    EXPECT_FALSE(session.stepFor(*twoDice, false).cycles);
    session.setMirror(true);
    EXPECT_FALSE(session.stepFor(*twoDice, false).cycles);  // cycle is off
    session.setCycle(true);
    EXPECT_TRUE(session.stepFor(*twoDice, false).cycles);
    EXPECT_FALSE(session.stepFor(*twoDice, true).cycles);
    session.setComparison(session.blank());
    session.recordShown();
    EXPECT_FALSE(session.stepFor(*threeDice, false).cycles);
    session.setComparison(twoDice);

    session.markBlank();
    EXPECT_TRUE(session.stepFor(*threeDice, false).redisplay);
}

TEST(RollSession, RollsBelongToTheExpressionRolled) {
    RollSession session;
    session.start(kSelect, kSelectComparison);
    session.setExpression(Expression::expressionWithString("1d6", session.expressions()));
    session.draw();
    session.draw();
    EXPECT_EQ(session.rolls().rolls().size(), 2u);
    session.setExpression(Expression::expressionWithString("1d8", session.expressions()));
    session.draw();
    ASSERT_EQ(session.rolls().rolls().size(), 1u);
    const Decimal drawn = session.rolls().rolls().front().quantity();
    EXPECT_TRUE(drawn >= Decimal(1) && drawn <= Decimal(8));
    EXPECT_EQ(RollSession::runningText("7"), "(7)");
}

TEST(RollSession, ShowsTheCurrentPairOnlyOnceItsContestsAreBuilt) {
    RollSession session;
    session.start(kSelect, kSelectComparison);
    session.setExpression(Expression::expressionWithString("3d6", session.expressions()));
    session.draw();
    session.recordShown();
    EXPECT_FALSE(session.showsCurrentPair());
    session.setContests(Expression::expressionWithString("(3d6)vs()", session.expressions()),
                        Expression::expressionWithString("(3d6)vt()", session.expressions()));
    EXPECT_TRUE(session.showsCurrentPair());
    session.setComparison(Expression::expressionWithString("2d8", session.expressions()));
    EXPECT_FALSE(session.showsCurrentPair());  // chosen, but not shown yet

    session.pins().pin("3d6", session.expression());
    session.start(kSelect, kSelectComparison);
    EXPECT_TRUE(session.pins().pinned().empty());
    EXPECT_EQ(session.lastRoll(), LastRoll{});
    EXPECT_EQ(session.expression(), session.blank());
    EXPECT_EQ(session.lastExpressionTitle(), kSelect);
}

}  // namespace
}  // namespace kestro
