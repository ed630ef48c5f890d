#include "cli/CliRunner.h"
#include "numbers/Decimal.h"
#include "render/CsvTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace kestro {
namespace {

// Runs with empty standard input and expects nothing on the error stream. A message there marks
// the test as failed, but the output is still returned.
std::string runCli(const std::vector<std::string>& arguments, int* status = nullptr) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = runCliArguments(arguments, in, out, err);
    if (status) *status = code;
    EXPECT_TRUE(err.str().empty()) << err.str();
    return out.str();
}

// A small XML reader: enough to tell that a document is well-formed (one root, tags
// nested and closed, attributes quoted and not repeated, only the predefined entities
// and character references, no stray markup) and to walk its elements.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    // Character data of this element alone, joined across its children; their text stays with
    // them.
    std::string text;
};

// Reads in one pass with a single cursor, at_, which moves forward past whatever has been
// accepted. A reader therefore serves for one call of read().
class XmlReader {
public:
    explicit XmlReader(std::string document) : xml_(std::move(document)) {}

    // The root element, or null with `error` telling where the document went wrong.
    std::unique_ptr<XmlElement> read() {
        if (xml_.compare(0, 5, "<?xml") == 0) {
            const std::size_t end = xml_.find("?>");
            if (end == std::string::npos) return fail("unclosed declaration");
            at_ = end + 2;
        }
        skipSpace();
        // Only an element may follow the declaration: a comment or doctype fails here, since "!"
        // cannot start a name.
        auto root = element();
        if (!root) return nullptr;
        skipSpace();
        // Blanks may follow the root, but a second root or loose text may not.
        if (at_ != xml_.size()) return fail("text after the root element");
        return root;
    }

    std::string error;

private:
    std::unique_ptr<XmlElement> fail(const std::string& why) {
        // Keeps the first message, so the reported byte is where reading first went wrong.
        if (error.empty()) error = why + " at byte " + std::to_string(at_);
        return nullptr;
    }

    void skipSpace() {
        while (at_ < xml_.size() && std::isspace(static_cast<unsigned char>(xml_[at_]))) ++at_;
    }

    // Returns an empty string and does not move when no name starts here; callers must check for
    // that.
    std::string name() {
        const std::size_t start = at_;
        while (at_ < xml_.size() && (std::isalnum(static_cast<unsigned char>(xml_[at_])) || xml_[at_] == '-' ||
                                     xml_[at_] == ':' || xml_[at_] == '_'))
            ++at_;
        return xml_.substr(start, at_ - start);
    }

    // Character data up to `stop`, with its references resolved; false on bad markup.
    bool characters(char stop, std::string& text) {
        // Stops on the stop character without consuming it. Reaching the end of the document also
        // counts as success, so callers test for that themselves.
        while (at_ < xml_.size() && xml_[at_] != stop) {
            const char c = xml_[at_];
            // A raw ">" is accepted in element text but refused inside an attribute value.
            if (c == '<' || (c == '>' && stop == '"')) return false;
            if (c == '&') {
                const std::size_t end = xml_.find(';', at_);
                if (end == std::string::npos) return false;
                const std::string entity = xml_.substr(at_ + 1, end - at_ - 1);
                static const std::map<std::string, std::string> known{
                    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
                if (known.count(entity))
                    text += known.at(entity);
                else if (entity.size() < 2 || entity[0] != '#')
                    return false;
                at_ = end + 1;
                continue;
            }
            text += c;
            ++at_;
        }
        return true;
    }

    // Expects the cursor on "<" and leaves it just behind the element. It calls itself for each
    // child, so nesting in the document becomes depth of recursion.
    std::unique_ptr<XmlElement> element() {
        if (at_ >= xml_.size() || xml_[at_] != '<') return fail("expected an element");
        ++at_;
        auto node = std::make_unique<XmlElement>();
        node->name = name();
        if (node->name.empty()) return fail("element without a name");
        for (;;) {
            skipSpace();
            if (at_ >= xml_.size()) return fail("unclosed start tag");
            if (xml_.compare(at_, 2, "/>") == 0) {
                at_ += 2;
                return node;
            }
            if (xml_[at_] == '>') break;
            const std::string attribute = name();
            // The length is tested first, so that looking one character past the name stays inside
            // the document.
            if (attribute.empty() || at_ + 1 >= xml_.size() || xml_[at_] != '=' || xml_[at_ + 1] != '"')
                return fail("malformed attribute");
            at_ += 2;
            std::string value;
            // An unclosed quote runs to the end, where characters() still returns true; the second
            // test catches it.
            if (!characters('"', value) || at_ >= xml_.size()) return fail("malformed attribute value");
            ++at_;
            // emplace refuses a key that is already there, which is how a repeated attribute
            // shows.
            if (!node->attributes.emplace(attribute, value).second) return fail("repeated attribute " + attribute);
        }
        ++at_;
        // Takes text up to the next "<", then either the end tag or a child. For <a>x<b/>y</a>
        // that gives the text "xy" and one child.
        for (;;) {
            if (!characters('<', node->text)) return fail("stray markup in text");
            if (at_ >= xml_.size()) return fail("unclosed element " + node->name);
            if (xml_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                // name() must run first, because it moves the cursor to where ">" is expected.
                if (name() != node->name || at_ >= xml_.size() || xml_[at_] != '>')
                    return fail("mismatched end tag for " + node->name);
                ++at_;
                return node;
            }
            auto child = element();
            // The child has already recorded its error, so null is simply passed up.
            if (!child) return nullptr;
            node->children.push_back(std::move(child));
        }
    }

    std::string xml_;
    std::size_t at_ = 0;
};

// Visits a parent before its children and children in order, so an index into bars follows the
// order in the document.
void collectBars(const XmlElement& element, std::vector<const XmlElement*>& bars) {
    if (element.name == "rect" && element.attributes.count("class") && element.attributes.at("class") == "bar")
        bars.push_back(&element);
    for (const auto& child : element.children) collectBars(*child, bars);
}

std::string titleOf(const XmlElement& bar) {
    for (const auto& child : bar.children)
        if (child->name == "title") return child->text;
    return "";
}

// Each bar points to an element owned through root. Moving the struct leaves those elements where
// they are; releasing root would leave the bars dangling.
struct SvgRead {
    std::unique_ptr<XmlElement> root;
    std::vector<const XmlElement*> bars;
};

SvgRead readSvg(const std::string& svg) {
    XmlReader reader(svg);
    SvgRead read{reader.read(), {}};
    EXPECT_TRUE(read.root) << reader.error;
    // EXPECT_TRUE does not stop the test, so an unreadable chart must be kept from being
    // dereferenced; it yields no bars.
    if (read.root) {
        EXPECT_EQ(read.root->name, "svg");
        collectBars(*read.root, read.bars);
    }
    return read;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CliCsv, TwoDiceInElevenRowsWithEveryDigit) {
    const std::vector<std::string> lines = splitLines(runCli({"--csv", "2d6"}));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "expression,value,exactly,at least,at most");
    const std::string twentyOneIn36 = (Decimal(21) / Decimal(36)).toString();
    EXPECT_EQ(twentyOneIn36, "0.58333333333333333333333333333333333333");
    EXPECT_EQ(lines[6], "2d6,7," + (Decimal(1) / Decimal(6)).toString() + "," + twentyOneIn36 + "," + twentyOneIn36);
    EXPECT_EQ(lines[1],
              "2d6,2," + (Decimal(1) / Decimal(36)).toString() + ",1," + (Decimal(1) / Decimal(36)).toString());
    EXPECT_EQ(lines[11].substr(0, 7), "2d6,12,");
}

TEST(CliCsv, OneTableForAllExpressionsTheUndefinedOutcomeFirst) {
    // The two 1d2 in the quotient are rolled apart: half the rolls divide by 0, and 0/1 and 1/1
    // take a quarter each. "At least 0" is therefore 0.5 and not 1, as undefined rolls count for
    // no number.
    EXPECT_EQ(runCli({"--csv", "1d2", "(1d2-1)/(1d2-1)", "drop(1d2,2,1,0)"}),
              "expression,value,exactly,at least,at most\n"
              "1d2,1,0.5,1,0.5\n"
              "1d2,2,0.5,0.5,1\n"
              "(1d2-1)/(1d2-1),undefined,0.5,0.5,0.5\n"
              "(1d2-1)/(1d2-1),0,0.25,0.5,0.25\n"
              "(1d2-1)/(1d2-1),1,0.25,0.25,0.5\n"
              "\"drop(1d2,2,1,0)\",1,0.25,1,0.25\n"
              "\"drop(1d2,2,1,0)\",2,0.75,0.75,1\n");
}

TEST(CliCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    // A comma, a quote, a line break or a leading blank calls for quotes, and inner quotes are
    // doubled. An empty field stays bare.
    const struct {
        const char* field;
        const char* expected;
    } cases[] = {
        {"3d6", "3d6"},
        {"drop(1d6,4,1,0)", "\"drop(1d6,4,1,0)\""},
        {"Say \"hi\": 1d2", "\"Say \"\"hi\"\": 1d2\""},
        {"a\nb", "\"a\nb\""},
        {" 1d6", "\" 1d6\""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(render::csvField(c.field), c.expected) << c.field;
}

// A spreadsheet runs a cell that starts with = + - @ (or a tab or carriage return) as
// a formula; text cells such as these get an apostrophe, numbers stay numbers.
TEST(CliCsv, TextThatASpreadsheetWouldRunIsPrefixed) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=1+1", "'=1+1"},
        {"+1d6", "'+1d6"},
        {"-1d6", "'-1d6"},
        {"@SUM(1)", "'@SUM(1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"-3", "-3"},
        {"+2.5", "+2.5"},
        {"-1e5", "-1e5"},
        {"-.5", "-.5"},
        {"-", "'-"},
        {"-1e", "'-1e"},
        {"-3-", "'-3-"},
        {"1d6-3", "1d6-3"},
        {"'=1", "'=1"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(render::csvTextField(c.text), c.field) << c.text;
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runCliArguments({"--csv", "-1d2", "-3"}, in, out, err), kExitSuccess);
    EXPECT_EQ(out.str(),
              "expression,value,exactly,at least,at most\n'-1d2,-2,0.5,1,0.5\n'-1d2,-1,0.5,0.5,1\n-3,-3,1,1,1\n");
}

// Every digit, as before, down to 10^-100; below it the exponent form, which the
// reader of numbers takes back exactly.
TEST(CliCsv, TinyNumbersTakeTheExponentForm) {
    const struct {
        std::string value, text;
    } cases[] = {
        {"0.5", "0.5"},
        {"1e-100", "0." + std::string(99, '0') + "1"},
        {"9.99e-101", "9.99e-101"},
        {"1.2345e-779", "1.2345e-779"},
        {"-3e-200", "-3e-200"},
        {"1e-999999", "1e-999999"},
        {"12345678901234567890123456789012345678e-938", "1.2345678901234567890123456789012345678e-901"},
        {"0", "0"},
        {"123456", "123456"},
    };
    for (const auto& c : cases) {
        const Decimal value = Decimal::parse(c.value);
        EXPECT_EQ(render::exactNumberText(value), c.text) << c.value;
        EXPECT_EQ(Decimal::parse(render::exactNumberText(value)).compare(value), 0) << c.value;
    }
    // explode(1d6,60) is the largest whose weights all print in full; 1000 faces more
    // reach below 10^-100.
    const std::string profile = runCli({"--profile", "explode(1d6,200)"});
    EXPECT_EQ(profile.find("0." + std::string(100, '0')), std::string::npos);
    EXPECT_NE(profile.find("e-157\n"), std::string::npos);
    EXPECT_NE(runCli({"--json", "explode(1d6,200)"}).find("e-157\"]"), std::string::npos);
    EXPECT_NE(runCli({"--csv", "explode(1d6,200)"}).find("e-157,"), std::string::npos);
}

// A series keeps its likeliest bars up to the cap, with their shares of the whole
// profile, and the chart says how many outcomes it left out.
TEST(CliSvg, ManyOutcomesAreCappedWithANote) {
    const std::string svg = runCli({"--svg", "--view=at-least", "1d6000+1d2"});
    const SvgRead read = readSvg(svg);
    ASSERT_EQ(read.bars.size(), render::kMostBars);
    // 1d6000+1d2: the values 3 to 6001 are twice as likely as 2 and 6002; the first
    // bar kept is 3, at least 3 being everything but 2.
    EXPECT_EQ(titleOf(*read.bars[0]).rfind("1d6000+1d2 = 3: exactly 0.02%, at least 99.99%", 0), 0u)
        << titleOf(*read.bars[0]);
    EXPECT_NE(svg.find("1d6000+1d2: 1001 less likely outcomes have no bar; the 5000 likeliest are shown"),
              std::string::npos);
    EXPECT_EQ(readSvg(runCli({"--svg", "1d5000"})).bars.size(), 5000u);
    EXPECT_EQ(runCli({"--svg", "1d5000"}).find("class=\"note\""), std::string::npos);
}

TEST(CliSvg, OneTitledBarPerOutcomeOfEveryExpression) {
    const SvgRead twoDice = readSvg(runCli({"--svg", "2d6"}));
    ASSERT_EQ(twoDice.bars.size(), 11u);
    for (std::size_t i = 0; i < twoDice.bars.size(); ++i) {
        const std::string title = titleOf(*twoDice.bars[i]);
        // rfind with position 0 can match only at the start, so this tests a prefix. Bar i stands
        // for the total i + 2.
        EXPECT_EQ(title.rfind("2d6 = " + std::to_string(i + 2) + ": exactly ", 0), 0u) << title;
    }
    EXPECT_EQ(titleOf(*twoDice.bars[5]), "2d6 = 7: exactly 16.67%, at least 58.33%, at most 58.33%");

    // Overlaid: 11 bars of 2d6, then 3 of the other with its undefined outcome.
    const SvgRead overlaid = readSvg(runCli({"--svg", "2d6", "(1d2-1)/(1d2-1)"}));
    ASSERT_EQ(overlaid.bars.size(), 14u);
    // Index 11 is the first bar behind the eleven of 2d6; the undefined outcome leads its group
    // and has no "at least" or "at most".
    EXPECT_EQ(titleOf(*overlaid.bars[11]), "(1d2-1)/(1d2-1): undefined 50%");
    EXPECT_NE(overlaid.bars[0]->attributes.count("x"), 0u);

    // A contest's bars name its outcomes in the legend's words.
    const SvgRead contest = readSvg(runCli({"--svg", "3d6 vs 2d8"}));
    ASSERT_EQ(contest.bars.size(), 2u);
    EXPECT_EQ(titleOf(*contest.bars[0]), "3d6 vs 2d8: 3d6 dominates 62.89%");
}

TEST(CliSvg, TextsThatAreNoMarkupStayWellFormed) {
    for (const std::string& text : {std::string("Tom & <Jerry>: 1d2"), std::string("\"q\": 1d2"),
                                    std::string("bad \xFF\xC3 bytes: 1d2"), std::string("ctl \x01: 1d2")}) {
        // The reader judges markup, not encoding, so for the last two texts this shows that the
        // tags and both bars of 1d2 survive.
        const SvgRead read = readSvg(runCli({"--svg", text}));
        EXPECT_EQ(read.bars.size(), 2u) << text;
    }
    const SvgRead read = readSvg(runCli({"--svg", "Tom & <Jerry>: 1d2"}));
    ASSERT_FALSE(read.bars.empty());
    // Reading the title back also rules out double escaping, which would leave "&amp;" in it.
    EXPECT_EQ(titleOf(*read.bars[0]).rfind("Tom & <Jerry>: 1d2 = 1", 0), 0u);
}

TEST(CliSvg, TheViewChoosesWhatTheBarsShow) {
    const auto heights = [](const std::vector<std::string>& arguments) {
        const SvgRead read = readSvg(runCli(arguments));
        std::vector<double> result;
        // at() throws when a bar has no height, so a missing attribute cannot pass as zero.
        for (const XmlElement* bar : read.bars) result.push_back(std::stod(bar->attributes.at("height")));
        return result;
    };
    const std::vector<double> exactly = heights({"--svg", "1d4+1d2"});
    const std::vector<double> atLeast = heights({"--svg", "--view=at-least", "1d4+1d2"});
    // The view is given here as a separate argument and above with "=", so both spellings are
    // covered.
    const std::vector<double> atMost = heights({"--svg", "--view", "at-most", "1d4+1d2"});
    ASSERT_EQ(exactly.size(), 5u);
    ASSERT_EQ(atLeast.size(), 5u);
    ASSERT_EQ(atMost.size(), 5u);
    // Exactly: 1, 2, 2, 2, 1 eighths; at least falls from the full height, at most rises to it.
    EXPECT_NEAR(exactly[0] * 2, exactly[1], 0.02);
    EXPECT_NEAR(exactly[1], exactly[3], 0.02);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_LT(atLeast[i], atLeast[i - 1]);
        EXPECT_GT(atMost[i], atMost[i - 1]);
    }
    // A total of at least 2 and one of at most 6 are both certain, so these two bars share the
    // full height.
    EXPECT_NEAR(atLeast[0], atMost[4], 0.02);
}

TEST(CliSvg, UnusableViewsAreUsageErrors) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--svg", "--view=sideways", "1d6"},
                                                      {"--svg", "1d6", "--view"},
                                                      {"--csv", "--svg", "1d6"},
                                                      {"--view=at-least", "1d6"},
                                                      {"--profile", "--view", "at-most", "1d6"},
                                                      {"--view=exactly", "--csv", "1d6"}}) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(runCliArguments(arguments, in, out, err), kExitUsage) << arguments[1];
        EXPECT_TRUE(out.str().empty());
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}

// A stopped evaluation has no chart: nothing at all is printed for it, and the
// expressions that were evaluated are still charted.
TEST(CliSvg, NothingToChartPrintsNothing) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::size_t bars;  // 0: no document at all
    } cases[] = {
        {{"--svg", "--max-work", "10", "3d6"}, kExitAborted, 0},
        {{"--svg", "--max-outcomes", "5", "1d10", "1d20"}, kExitAborted, 0},
        {{"--svg", "--max-outcomes", "5", "1d10", "1d4"}, kExitAborted, 4},
        {{"--svg", "1d4"}, kExitSuccess, 4},
    };
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(runCliArguments(c.arguments, in, out, err), c.status) << c.arguments.back();
        if (c.bars == 0) {
            EXPECT_EQ(out.str(), "") << c.arguments.back();
        } else {
            EXPECT_EQ(readSvg(out.str()).bars.size(), c.bars) << c.arguments.back();
        }
    }
}

}  // namespace
}  // namespace kestro
