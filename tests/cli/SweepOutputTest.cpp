#include "cli/CliRunner.h"
#include "expressions/Sweep.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestro {
namespace {

std::string output(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    runCliArguments(arguments, in, out, err);
    return out.str();
}

// Each form of output shows one result per value, under the value's name.
TEST(SweepOutput, OneResultPerValueInEveryForm) {
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--profile", "sweep(ac,24,25,1d20+5>=ac)"}, "ac=24\n0\t0.9\n1\t0.1\n\nac=25\n0\t0.95\n1\t0.05\n"},
        {{"--csv", "sweep(ac,25,25,1d20+5>=ac)", "1d2"},
         "ac,expression,value,exactly,at least,at most\n25,ac=25,0,0.95,1,0.95\n25,ac=25,1,0.05,0.05,1\n"
         ",1d2,1,0.5,1,0.5\n,1d2,2,0.5,0.5,1\n"},
        {{"--json", "f(x)=x+1;sweep(b,0,1,f(b))"},
         "{\"text\": \"b=0\", \"title\": \"b=0;f(x)=x+1;f(b)\", \"comparator\": \"\", \"outcomes\": [[\"1\", \"1\"]]}\n"
         "{\"text\": \"b=1\", \"title\": \"b=1;f(x)=x+1;f(b)\", \"comparator\": \"\", \"outcomes\": [[\"2\", "
         "\"1\"]]}\n"},
    };
    for (const auto& row : cases) EXPECT_EQ(output(row.arguments), row.out) << row.arguments[1];
    const std::string report = output({"--report", "sweep(ac,10,11,1d20+5>=ac)"});
    EXPECT_NE(report.find("ac=10"), std::string::npos);
    EXPECT_NE(report.find("ac=11"), std::string::npos);
}

// More series than an overlay tells apart: one bar per value, the chance of 1 for
// 0/1 results, else the mean; a few series stay overlaid.
TEST(SweepOutput, ManySeriesChartTheirSummary) {
    const std::string chances = output({"--svg", "sweep(ac,1,30,1d20+5>=ac)"});
    EXPECT_NE(chances.find("<title>ac=16: chance of 1 50%</title>"), std::string::npos);
    EXPECT_NE(chances.find("<title>ac=30: chance of 1 0%</title>"), std::string::npos);
    std::size_t bars = 0;
    for (auto at = chances.find("class=\"bar\""); at != std::string::npos; at = chances.find("class=\"bar\"", at + 1))
        ++bars;
    EXPECT_EQ(bars, 30u);
    const std::string means = output({"--svg", "sweep(b,0,12,1d20+b)"});
    EXPECT_NE(means.find("<title>b=12: mean 22.5</title>"), std::string::npos);
    const std::string overlay = output({"--svg", "sweep(b,0,1,1d2+b)"});
    EXPECT_EQ(overlay.find(": mean"), std::string::npos);
    EXPECT_NE(overlay.find("b=1"), std::string::npos);
}

TEST(SweepOutput, ASweepIsOnlyTheWholeText) {
    EXPECT_TRUE(sweepOf("sweep(ac,1,30,1d20+5>=ac)"));
    EXPECT_EQ(sweepOf("hit=1d20;sweep(ac,1,3,hit+5>=ac)")->series.back().text, "ac=3;hit=1d20;hit+5>=ac");
    for (const std::string text : {"1+sweep(ac,1,2,ac)", "sweep(d,1,2,d)", "sweep(ac,3,1,ac)", "sweep(ac,1,2)",
                                   "sweep(ac,1,2,sweep(b,1,2,b))", "max(sweep(ac,1,2,ac))", "sweep(ac,1,5000,ac)"}) {
        EXPECT_FALSE(sweepOf(text)) << text;
        EXPECT_EQ(output({"--profile", text}), "NaN\t1\n") << text;
    }
}

}  // namespace
}  // namespace kestro
