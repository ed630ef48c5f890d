#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestro {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The input stream is empty, so expressions have to come from the arguments.
Result runWith(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = runCliArguments(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CliReport, ByDefaultTheReportAUserReads) {
    const Result result = runWith({"--option", "diagram=no", "Fire: 1d4"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    // The deviation is the square root of 1.25, shown as 1.12. The table runs from the highest
    // outcome down and its last column accumulates, so the row for 3 reads 50%, the chance of
    // rolling 3 or more.
    EXPECT_EQ(result.out,
              "1d4\n\nSTATISTICS:\n\nMean:\t\t2.5\nStand. Dev.:\t1.12\nRange:      \t[1..4]\nValues:     \t4\n"
              "Median:    \t2.5\nMode:\t\t{1, 2, 3, 4}\n\n"
              "TABLE:\n\n||||||||||4     25%     25%\n||||||||||3     25%     50%\n||||||||||2     25%     75%\n"
              "||||||||||1     25%     100%\n\n");
    const Result full = runWith({"1d4"});
    EXPECT_TRUE(contains(full.out, "\n\nDIAGRAM:\n\n")) << full.out;
    EXPECT_FALSE(contains(full.out, "LEGEND:")) << full.out;
    // Naming the report explicitly must change nothing against the default.
    EXPECT_EQ(runWith({"--report", "1d4"}).out, full.out);
}

TEST(CliReport, AComparisonHasItsLegend) {
    const Result result = runWith({"--option", "diagram=no", "--option", "statistics=no", "3d6 vs 2d8"});
    // Bars are scaled to the likeliest row, which gets ten marks: 37.11 / 62.89 of ten is about
    // 5.9, hence six marks for -1.
    EXPECT_EQ(result.out,
              "3d6vs2d8\n\nTABLE:\n\n||||||||||1     62.89%     62.89%\n||||||-1     37.11%     100%\n\n"
              "LEGEND:\n\n1 = 3d6 dominates\n-1 = 2d8 dominates\n\n");
}

TEST(CliReport, OptionsSwitchAndTuneEverySection) {
    // "table max height" is given twice and the later value counts. Two rows for four outcomes put
    // two in each row, and "25% (2)" means 25% for each of the two, which adds 50% to the running
    // total.
    const Result result = runWith({"--option", "statistics=no", "--option", "title=no", "--option", "diagram=no",
                                   "--option", "table heading=no", "--option", "table max height=1", "--option",
                                   "bar string=#", "--option", "table max height=2", "1d4"});
    EXPECT_EQ(result.out, "##########3..4     25% (2)     50%\n##########1..2     25% (2)     100%\n\n");
    // A value may hold "=" and spaces; a roll draws from the profile.
    EXPECT_EQ(runWith({"--option", "header=a = b\n", "--option", "title=no", "--option", "statistics=no", "--option",
                       "table=no", "--option", "diagram=no", "--option", "roll=yes", "2"})
                  .out,
              "a = b\n2\n\n");
}

TEST(CliReport, ColoursOnlyWhenAskedOrOnATerminal) {
    const std::string escape = "\x1b[38;2;";
    // The escape sets a 24-bit foreground colour as red, green and blue, and the trailing sequence
    // resets it. This is the same blue that the HTML page writes as #0000FF.
    EXPECT_TRUE(contains(runWith({"--color=always", "1d2"}).out, escape + "0;0;255mMean\x1b[0m"));
    EXPECT_FALSE(contains(runWith({"--color=never", "1d2"}).out, escape));
    // A string stream is no terminal.
    EXPECT_FALSE(contains(runWith({"--color=auto", "1d2"}).out, escape));
    EXPECT_FALSE(contains(runWith({"1d2"}).out, escape));
}

TEST(CliReport, HtmlIsOnePageOfAllReports) {
    const Result result = runWith({"--html", "--option", "diagram=no", "1d2", "1<2"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    const std::string& page = result.out;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u) << page;
    EXPECT_TRUE(contains(page, "<div style=\"white-space:pre-wrap\"><div><span style=\"color:#333333\">1d2</span>"));
    // The expression's own "<" must arrive escaped, or a browser would take it for markup.
    EXPECT_TRUE(contains(page, "<span style=\"color:#333333\">1&lt;2</span>")) << page;
    EXPECT_TRUE(contains(page, "<span style=\"color:#0000FF\">Mean</span>"));
    // Equal first and last positions mean that two expressions still share one document.
    EXPECT_EQ(page.find("<!DOCTYPE"), page.rfind("<!DOCTYPE"));
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
}

TEST(CliReport, UnusableReportArguments) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--color=sometimes", "1d2"}, "--color takes auto, always or never"},
        {{"1d2", "--option"}, "--option needs KEY=VALUE"},
        {{"--option", "table", "1d2"}, "--option needs KEY=VALUE"},
        {{"--option", "=yes", "1d2"}, "--option needs KEY=VALUE"},
        {{"--html", "--json", "1d2"},
         "choose only one of --report, --html, --profile, --json, --roll, --csv and --svg"},
        {{"--profile", "--report", "1d2"}, "choose only one of"},
        // An unknown key is named with the keys there are, so a typo is seen at once.
        {{"--option", "tabel max height=3", "1d2"}, "no render option is called \"tabel max height\""},
        {{"--option", "Table=no", "1d2"}, "\"table max height\""},
        {{"--option", "log size=3", "1d2"}, "no render option is called \"log size\""},
    };
    for (const auto& c : cases) {
        const Result result = runWith(c.arguments);
        EXPECT_EQ(result.status, kExitUsage) << c.arguments.front();
        EXPECT_TRUE(contains(result.err, c.error)) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace kestro
