#include "expressions/Expression.h"
#include "render/Styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kestro {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string helpDocument(const std::string& name) {
    std::ifstream file(std::string(KESTRO_TEST_DATA) + "/../../resources/help/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Works on one character at a time, so the ampersand of an entity just written is not escaped
// again.
std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped.push_back(c);
    }
    return escaped;
}

// Selects which number of a profile is compared; PercentOf is the one that also uses the row's
// quantity.
enum class Figure { Mean, PercentOf, Value };

// The figure as the help writes it, computed by the core: a mean or a percentage at
// two places, or the single value of the profile.
std::string computedFigure(const std::string& text, Figure figure, int quantity) {
    const Profile profile = Expression::expressionWithString(text)->profile();
    switch (figure) {
        case Figure::Mean:
            return render::numberText(profile.mean(), 2);
        case Figure::Value: {
            const std::vector<Evaluation> outcomes = profile.evaluations();
            return outcomes.size() == 1 ? outcomes.front().quantity().toString() : "several values";
        }
        case Figure::PercentOf: {
            Decimal share;
            for (const Evaluation& e : profile.evaluations()) {
                if (e.isDefined() && e.quantity() == Decimal(quantity)) share = e.weight() / profile.totalWeight();
            }
            return render::numberText(share * Decimal(100), 2) + "%";
        }
    }
    return "";
}

// Each example of the sections on other tools' notation, exploding dice, comparisons,
// conditions and pools: the help says what the core computes.
TEST(HelpExamples, NotationExplodingAndComparisonsShowWhatTheCoreComputes) {
    const std::string help = helpDocument("helpExpressions.html");
    ASSERT_FALSE(help.empty());
    const struct {
        std::string example;
        std::string phrase;  // the help's words after the example, ending with the figure
        Figure figure;
        int quantity = 0;
    } cases[] = {
        {"4d6kh3", ": mean 12.24", Figure::Mean},
        {"2d20kh1", ", advantage: mean 13.83", Figure::Mean},
        {"2d20kl1", ", disadvantage: mean 7.18", Figure::Mean},
        {"4d6dl1", ": mean 12.24", Figure::Mean},
        {"3d6dh1", ": mean 5.54", Figure::Mean},
        {"4d6r1", ": mean 16", Figure::Mean},
        {"4d6ro1", ": mean 15.67", Figure::Mean},
        {"4dF", ": 0 with 23.46%", Figure::PercentOf, 0},
        {"3d6!", ": mean 12.6", Figure::Mean},
        {"explode(1d6,2)", ": 1 to 5 with 16.67%", Figure::PercentOf, 1},
        {"explode(1d6)", " has mean 4.2", Figure::Mean},
        {"explode(1d10,9,10,1)", ", a d10 that explodes once on 9 or 10: mean 6.6", Figure::Mean},
        {"1d20+5>=15", ": 1 with 55%", Figure::PercentOf, 1},
        {"3>2>1", " is (3&gt;2)&gt;1 = 0", Figure::Value},
        {"if(1d20==20,2d8,1d8)", ", a critical hit on 20: mean 4.73", Figure::Mean},
        {"x~1d20;if(x==20,2d8,1d8)+x", " has mean 15.23", Figure::Mean},
        {"successes(1d10,6,8,10)", ", six d10 hitting on 8 or more: 2 most often\n(32.41%", Figure::PercentOf, 2},
        {"percentile(3d6,50)", " is 10", Figure::Value},
        {"percentile(3d6,90)", " is\n14", Figure::Value},
        {"i=2;f=3;if(1)", "\nthe text is 2 &times; 3 &times; 1 = 6", Figure::Value},
        {"median(3d6)", " is 10.5", Figure::Value},
        {"median(2d20kh1)", " is 15", Figure::Value},
        {"median(explode(1d6))", " is 3.5", Figure::Value},
        {"medianOfValues(2d20kh1)", " is 10.5", Figure::Value},
        {"4d6!kh3", ": mean 15.04", Figure::Mean},
        {"4d6r1kh3", ": mean 13.43", Figure::Mean},
        {"4d6kh3dl1", ", the middle two of the best three: mean 9.34", Figure::Mean},
        // Pools
        {"highest(pool(1d10,1d8,1d6,1d6),2)", ", the best two of a d10, a d8 and two d6:\nmean 11.71", Figure::Mean},
        {"lowest(pool(2d20),1)", ": mean 7.18", Figure::Mean},
        {"middle(pool(3d20),1)", ", the median of three d20: mean 10.5", Figure::Mean},
        {"nth(pool(4d6),2)", ": mean 4.1", Figure::Mean},
        {"countof(pool(5d6),6)", ": 0 with 40.19%", Figure::PercentOf, 0},
        {"countof(pool(4d6,2d8),6)", ":\nmean 0.92", Figure::Mean},
        {"countin(pool(6d10),8,10)", ": mean 1.8", Figure::Mean},
        {"largestset(pool(5d6))", ": 2 with 69.44%", Figure::PercentOf, 2},
        {"largestrun(pool(5d6))", ": 2 with 43.6%", Figure::PercentOf, 2},
        {"sets(pool(6d6),2)", ", the pairs of six dice: 2 with 51.76%", Figure::PercentOf, 2},
        {"pairwins(pool(3d6),pool(2d6))", ", three attackers against two defenders:\n2 with 37.17%", Figure::PercentOf,
         2},
        {"sumpool(pool(2d6,1d8))", ": mean 11.5", Figure::Mean},
        {"t=1;h=2;n=3;nth", " is still\n3 &times; 1 &times; 2 = 6", Figure::Value},
    };
    for (const auto& row : cases) {
        const std::string written = "<tt>" + htmlEscaped(row.example) + "</tt>" + row.phrase;
        EXPECT_NE(help.find(written), std::string::npos) << "the help lacks «" << written << "»";
        const std::string figure = computedFigure(row.example, row.figure, row.quantity);
        const bool endsWithFigure = row.phrase.size() >= figure.size() &&
                                    row.phrase.compare(row.phrase.size() - figure.size(), figure.size(), figure) == 0;
        EXPECT_TRUE(endsWithFigure) << row.example << " computes " << figure;
    }
}

// The functions, processes, logic and remainders of the help: each figure is what the
// core computes.
TEST(HelpExamples, FunctionsProcessesAndLogicShowWhatTheCoreComputes) {
    const std::string help = helpDocument("helpExpressions.html");
    ASSERT_FALSE(help.empty());
    const struct {
        std::string example;
        std::string phrase;
        Figure figure;
        int quantity = 0;
    } cases[] = {
        {"7%3", " is 1", Figure::Value},
        {"-7%3", " is 2", Figure::Value},
        {"-7//2", " is -4", Figure::Value},
        {"1d20+5>=15 and 1d20<20", ": 1 with 52.25%", Figure::PercentOf, 1},
        {"twice(x)=x+x;twice(1d6)", ": 2 to 12 in steps of 2 with 16.67%", Figure::PercentOf, 2},
        {"hit(r)=if(r==20,2,if(r==1,0,r+5>=15));hit(1d20)", ": a hit, a critical on\n20 and a miss on 1: mean 0.6",
         Figure::Mean},
        {"until(s)=if(s>=10,0,1+until(s+1d6));until(0)", ": mean 3.32", Figure::Mean},
        {"six(x)=if(x==6,1,1+six(1d6));six(1d6)", ", rolls until a 6: mean 6", Figure::Mean},
        {"x~1d20;case(x==20,2,x>=15,1,0)", " has mean 0.35", Figure::Mean},
        {"death(s,f)=if(s>=3,1,if(f>=3,0,turn(s,f,1d20)));turn(s,f,r)=case(r==20,2,r==1,death(s,f+2),r<10,death(s,f+"
         "1),death(s+1,f));death(0,0)",
         ":\n0 (dead) with 40.49%", Figure::PercentOf, 0},
        {"battle(a,b)=if(b==0,1,if(a==1,0,fight(a,b,min(a-1,3),min(b,2))));fight(a,b,n,m)=next(a,b,n,m,pairwins(pool(n#"
         "1d6),pool(m#1d6)));next(a,b,n,m,k)=battle(a-(min(n,m)-k),b-k);battle(10,10)",
         ":\n1 (the attacker wins) with 47.99%", Figure::PercentOf, 1},
        {"base(t,dc)=case(t>=dc+10,3,t>=dc,2,t<=dc-10,0,1);pf(r,m,dc)=max(0,min(3,base(r+m,dc)+(r==20)-(r==1)));pf("
         "1d20,7,20)",
         ":\n2 with 35%", Figure::PercentOf, 2},
        {"sw(t,g)=max(t,g);sw(explode(1d8),explode(1d6))>=4", ": 1 with 81.25%", Figure::PercentOf, 1},
        {"val(t,u)=if(t*10+u==0,100,t*10+u);bonus(u,a,b)=min(val(a,u),val(b,u));bonus(1d10-1,1d10-1,1d10-1)<=50",
         ":\n1 with 75%", Figure::PercentOf, 1},
    };
    for (const auto& row : cases) {
        const std::string written = "<tt>" + htmlEscaped(row.example) + "</tt>" + row.phrase;
        EXPECT_NE(help.find(written), std::string::npos) << "the help lacks «" << written << "»";
        const std::string figure = computedFigure(row.example, row.figure, row.quantity);
        const bool endsWithFigure = row.phrase.size() >= figure.size() &&
                                    row.phrase.compare(row.phrase.size() - figure.size(), figure.size(), figure) == 0;
        EXPECT_TRUE(endsWithFigure) << row.example << " computes " << figure;
    }
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

// The list a new user finds first: each of its expressions gives a result.
TEST(HelpExamples, EverySampleExpressionIsDefined) {
    std::ifstream file(std::string(KESTRO_TEST_DATA) + "/../../resources/lists/Sample Expressions.txt");
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string text = contents.str();
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Entries are separated by a backslash and a line break. The last one has no separator:
        // find gives npos, which min turns into the text's size, and start then passes the end and
        // stops the loop.
        const std::size_t end = std::min(text.find("\\\n", start), text.size());
        const std::string entry = text.substr(start, end - start);
        start = end + 2;
        // Skips entries that are empty or hold nothing but line breaks, and leaves them out of the
        // count.
        if (entry.find_first_not_of("\n") == std::string::npos) continue;
        ++count;
        EXPECT_TRUE(Expression::expressionWithString(entry)->profile().isDefined()) << entry;
    }
    // An unreadable list gives an empty text and no pass through the loop; without this check the
    // test would then succeed.
    EXPECT_GT(count, 0u);
}

}  // namespace
}  // namespace kestro
