/*
 * Exercises the text type that reports are written in: a sequence of runs, each with a colour and
 * a centring flag. Text is appended piece by piece and then read back as runs, plain text,
 * terminal text or HTML.
 */
#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

const TextAttributes kBlue{Rgb{0, 0, 255}, false};
const TextAttributes kCentredYellow{Rgb{255, 245, 51}, true};

TEST(StyledText, AppendingJoinsRunsOfTheSameAttributesAndSkipsEmptyText) {
    StyledText text;
    text.append("Mean", kBlue);
    // Empty text must not leave a run behind.
    text.append("", kCentredYellow);
    text.append(":\t\t");
    StyledText tail("3.5");
    tail.append("\n");
    // The tail has no attributes either, so it continues the last run and two runs remain instead
    // of three.
    text.append(tail);
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0], (StyledText::Run{"Mean", kBlue}));
    EXPECT_EQ(text.runs()[1], (StyledText::Run{":\t\t3.5\n", {}}));
    EXPECT_EQ(text.plainText(), "Mean:\t\t3.5\n");
    EXPECT_TRUE(StyledText().empty());
}

TEST(StyledText, AnsiTextColoursEachColouredRunInTwentyFourBits) {
    StyledText text("a", kBlue);
    text.append(" b\n");
    text.append("c", TextAttributes{Rgb{0x40, 0x40, 0x40}, false});
    text.append("d", TextAttributes{Rgb{0, 0, 0}, false});
    // The dark grey and black runs get no escape sequence and so appear in the terminal's own text
    // colour.
    EXPECT_EQ(text.ansiText(), "\x1b[38;2;0;0;255ma\x1b[0m b\ncd");
}

TEST(StyledText, HtmlKeepsEveryCharacterAndCentresParagraphsThatStartCentred) {
    StyledText text("1 < 2 & \"x\"\t  y\n", kBlue);
    text.append("7", kCentredYellow);
    text.append("\n\n");
    text.append("end");
    // A paragraph's first character decides its alignment, so the plain line break after the
    // centred 7 stays in the centred block. The empty paragraph and "end" are both uncentred and
    // share one block. The pre-wrap setting is what keeps tabs and double spaces visible.
    EXPECT_EQ(text.htmlFragment(),
              "<div style=\"white-space:pre-wrap\">"
              "<div><span style=\"color:#0000FF\">1 &lt; 2 &amp; &quot;x&quot;\t  y\n</span></div>"
              "<div style=\"text-align:center\"><span style=\"color:#FFF533\">7</span>\n</div>"
              "<div>\nend</div>"
              "</div>");
    const std::string page = text.htmlDocument("3d6 <report>");
    EXPECT_NE(page.find("<title>3d6 &lt;report&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find(text.htmlFragment()), std::string::npos);
}

}  // namespace
}  // namespace kestro
