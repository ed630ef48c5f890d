#include "cli/CliRunner.h"
#include "cli/Output.h"
#include "numbers/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace kestro {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

// The arguments leave out the program name, so an empty list stands for a start with nothing after
// it. Both output streams are separate strings, which lets a test prove that one of them stayed
// empty.
CliRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runCliArguments(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// A plain die prints a weight of 1 for each face, while calculated results print chances that add
// up to one. In (1d2-1)/(1d2-1) both sides are 0 or 1: a zero divisor makes half the cases NaN,
// and 0/1 and 1/1 take a quarter each. After "--" an argument that starts with dashes is an
// expression, so --3 gives 3.
TEST(CliProfile, PrintsEveryOutcomeExactly) {
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--profile", "1d4"}, "1\t1\n2\t1\n3\t1\n4\t1\n"},
        {{"--profile", "2d2"}, "2\t0.25\n3\t0.5\n4\t0.25\n"},
        {{"--profile", "1d3+0"},
         "1\t0.33333333333333333333333333333333333333\n2\t0.33333333333333333333333333333333333333\n"
         "3\t0.33333333333333333333333333333333333333\n"},
        {{"--profile", "(1d2-1)/(1d2-1)"}, "NaN\t0.5\n0\t0.25\n1\t0.25\n"},
        {{"--profile", "Fire: 2.5"}, "2.5\t1\n"},
        {{"--profile", "-1d2"}, "-2\t0.5\n-1\t0.5\n"},
        {{"--profile", "--", "--3"}, "3\t1\n"},
        {{"--profile", "1", "1d2"}, "1\t1\n\n1\t1\n2\t1\n"},
    };
    for (const auto& row : cases) {
        const CliRun result = run(row.arguments);
        EXPECT_EQ(result.status, kExitSuccess) << row.arguments.back() << ": " << result.err;
        EXPECT_EQ(result.out, row.out) << row.arguments.back();
    }
}

// Values that arithmetic leaves as round-off residues of whole numbers print as those
// numbers in every form: no 0.99999999999999999999999999999999999999, no 10^-37.
TEST(CliOutputs, ResiduesPrintAsTheValuesTheyStandFor) {
    const struct {
        std::string text;
        std::vector<std::string> values;
    } cases[] = {
        {"1d6/3*3", {"1", "2", "3", "4", "5", "6"}},
        {"(1d6/3)*3-1d6", {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"}},
        {"1/3+1/3+1/3", {"1"}},
    };
    const auto fields = [](const std::string& out, char separator, std::size_t field) {
        std::vector<std::string> values;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream cells(line);
            std::string cell;
            for (std::size_t i = 0; i <= field && std::getline(cells, cell, separator); ++i) {}
            values.push_back(cell);
        }
        return values;
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(fields(run({"--profile", row.text}).out, '\t', 0), row.values);
        std::vector<std::string> csv = fields(run({"--csv", row.text}).out, ',', 1);
        ASSERT_FALSE(csv.empty());
        csv.erase(csv.begin());  // the header
        EXPECT_EQ(csv, row.values);
        const std::string json = run({"--json", row.text}).out;
        std::vector<std::string> quantities;
        for (std::size_t at = json.find("[\""); at != std::string::npos; at = json.find("[\"", at + 1)) {
            const std::size_t end = json.find('"', at + 2);
            quantities.push_back(json.substr(at + 2, end - at - 2));
        }
        EXPECT_EQ(quantities, row.values);
        for (const char* form : {"--report", "--html", "--svg"}) {
            const std::string out = run({form, "--color=never", row.text}).out;
            EXPECT_EQ(out.find("99999999999"), std::string::npos) << form;
            EXPECT_EQ(out.find("00000000001"), std::string::npos) << form;
            EXPECT_EQ(out.find("e-3"), std::string::npos) << form;
        }
    }
}

TEST(CliProfile, StandardInputSharesOneDictionaryAndSkipsBlankLines) {
    // The two blank lines produce neither a result nor an extra separator. In the last line both
    // uses of x take the same outcome, so x+x gives 2 or 4 and never 3, unlike 2d2 above it.
    const CliRun result = run({"--profile", "-"}, "1d2\n\n   \n2d2\nx~1d2;x+x\n");
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.out, "1\t1\n2\t1\n\n2\t0.25\n3\t0.5\n4\t0.25\n\n2\t0.5\n4\t0.5\n");
}

// A batch far larger than its memory limit keeps answering: the dictionary lets the
// least recently used go, and every line prints what it prints alone.
TEST(CliProfile, ALongBatchNeverOutgrowsItsMemory) {
    std::string lines, expected;
    for (int i = 1; i <= 3000; ++i) {
        lines += "1d2+" + std::to_string(i) + "\n";
        expected += (i > 1 ? "\n" : "") + std::to_string(i + 1) + "\t0.5\n" + std::to_string(i + 2) + "\t0.5\n";
    }
    const CliRun result = run({"--profile", "--max-memory", "256K", "-"}, lines);
    EXPECT_EQ(result.status, kExitSuccess) << result.err.substr(0, 200);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
}

TEST(CliJson, OneObjectPerExpression) {
    // The text field repeats the input line, while the title drops the label and the spaces.
    // Quantities and weights are JSON strings. The -1 says that the second operand wins.
    const CliRun result = run({"--json", "-"}, "Fire: 1d2\n1 vt 2\n");
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.out,
              "{\"text\": \"Fire: 1d2\", \"title\": \"1d2\", \"comparator\": \"\", \"outcomes\": [[\"1\", \"1\"], "
              "[\"2\", \"1\"]]}\n"
              "{\"text\": \"1 vt 2\", \"title\": \"1vt2\", \"comparator\": \"vt\", \"outcomes\": [[\"-1\", \"1\"]]}\n");
}

TEST(CliJson, StringsAreEscaped) {
    EXPECT_EQ(jsonString("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
    EXPECT_EQ(jsonString("d\xC3\xA9"), "\"d\xC3\xA9\"");
    // FF can never begin a UTF-8 character and C3 lacks its second byte, so each becomes one
    // replacement character and the "a" between them survives. The literal is split because
    // "\xFFa" would be read as a single hexadecimal escape.
    EXPECT_EQ(jsonString("\xFF"
                         "a\xC3"),
              "\"\\ufffda\\ufffd\"");
}

TEST(CliRoll, DrawsTheRequestedNumberOfRolls) {
    const CliRun result = run({"--roll", "200", "1d6"});
    ASSERT_EQ(result.status, kExitSuccess);
    std::istringstream lines(result.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const int value = std::stoi(line);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
    }
    EXPECT_EQ(count, 200);
    // An undefined outcome still counts as a roll and takes its own line.
    EXPECT_EQ(run({"--roll", "3", "1/0"}).out, "NaN\nNaN\nNaN\n");
}

// Rolls are streamed in batches, every one written.
TEST(CliRoll, RollsAreStreamedInBatches) {
    ExpressionDictionary expressions;
    const ExpressionPtr dice = Expression::expressionWithString("3d6", expressions);
    std::ostringstream out;
    writeRolls(out, *dice, 70000);
    const std::string rolls = out.str();
    EXPECT_EQ(std::count(rolls.begin(), rolls.end(), '\n'), 70000);
}

long quarterSteps() {
    // u = 1/4, 1/2, 3/4, 0, 1/4, ...
    static long step = 0;
    // Gives 1, 2, 3 and 0 times 2^29, which are quarters of 2^31. The counter is static and is not
    // reset, so a later caller continues wherever the cycle stopped.
    return (++step % 4) << 29;
}

TEST(CliRoll, EachRollIsPrintedAsItsOutcome) {
    // Enough rolls for the table of random values; undefined, negative and decimal
    // outcomes print as the profile does.
    setRandomSourceForTesting(quarterSteps);
    // The first expression has NaN up to 1/2, then -0.25 and 0.75 with a quarter each. The draws
    // 1/4, 1/2, 3/4, 0 therefore give NaN, -0.25, 0.75, NaN: a draw exactly on a boundary belongs
    // to the next outcome.
    const CliRun result = run({"--roll", "400", "(1d2-1)/(1d2-1)-1/4", "1d4/-8"});
    setRandomSourceForTesting(nullptr);
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += "NaN\n-0.25\n0.75\nNaN\n";
    expected += "\n";
    // 400 is a multiple of four, so the second expression also starts at 1/4. Its outcomes ascend
    // from -0.5 in equal quarters, which makes -0.375 the first roll.
    for (int i = 0; i < 100; ++i) expected += "-0.375\n-0.25\n-0.125\n-0.5\n";
    EXPECT_EQ(result.out, expected);
}

TEST(CliErrors, UsageErrorsExitWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--bogus", "1d6"},
        {"--roll"},
        {"--roll", "0", "1d6"},
        {"--roll", "x", "1d6"},
        {"--json", "--roll", "2", "1d6"},
        {"--max-outcomes", "-5", "1d6"},
        {"--max-memory", "lots", "1d6"},
        {"-", "1d6"},
        {"-x"},
    };
    for (const auto& arguments : cases) {
        const CliRun result = run(arguments);
        // Calling front() on the empty argument list would be undefined behaviour, hence the test
        // for it.
        EXPECT_EQ(result.status, kExitUsage) << (arguments.empty() ? "" : arguments.front());
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

// Each budget message names the option that raises its limit, with the limit in force.
TEST(CliErrors, ABudgetMessageSaysWhichLimitToRaise) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--max-outcomes", "50", "1d100"},
         "kestro-cli: 1d100: The expression has more outcomes than Kestro can hold. To allow more, raise "
         "--max-outcomes (now 50).\n"},
        {{"--max-work", "10", "3d6"},
         "kestro-cli: 3d6: The expression needs more computation than Kestro allows for one evaluation. To allow "
         "more, raise --max-work (now 10).\n"},
        {{"--max-memory", "64K", "300d6"},
         "kestro-cli: 300d6: The expression needs more memory than Kestro may use. To allow more, raise "
         "--max-memory (now 0M), such as --max-memory 2G.\n"},
        {{"--max-memory", "3G", "300d6*1d2", "--max-outcomes", "5"},
         "kestro-cli: 300d6*1d2: The expression has more outcomes than Kestro can hold. To allow more, raise "
         "--max-outcomes (now 5).\n"},
    };
    for (const auto& row : cases) {
        const CliRun result = run(row.arguments);
        EXPECT_EQ(result.status, kExitAborted) << row.message;
        EXPECT_EQ(result.err, row.message);
    }
}

TEST(CliErrors, AnAbortedEvaluationExitsWithThreeAndSaysWhy) {
    // With a limit of 50 outcomes, 1d6 and 2d6 fit with 6 and 11, and 1d100 does not. The failure
    // in the middle decides the exit status but does not stop the lines after it.
    const CliRun result = run({"--profile", "--max-outcomes", "50", "-"}, "1d6\n1d100\n2d6\n");
    EXPECT_EQ(result.status, kExitAborted);
    EXPECT_NE(result.err.find("1d100"), std::string::npos);
    EXPECT_NE(result.err.find("outcomes"), std::string::npos);
    // The other expressions are still printed.
    EXPECT_NE(result.out.find("6\t1\n"), std::string::npos);
    EXPECT_NE(result.out.find("12\t"), std::string::npos);

    const CliRun memory = run({"--max-memory", "64K", "300d6"});
    EXPECT_EQ(memory.status, kExitAborted);
    EXPECT_NE(memory.err.find("memory"), std::string::npos);
}

// A refused line is named, not repeated: a ten-megabyte sum gives one short line
// that says the text itself is too long.
TEST(CliErrors, ALongTextIsNamedByItsStartAndLength) {
    // Starting at one byte and growing by two, the sum ends at 10485761 bytes, about ten times the
    // permitted length.
    std::string sum = "1";
    while (sum.size() < (std::size_t(10) << 20)) sum += "+1";
    const CliRun result = run({"--profile", "-"}, "1d2\n" + sum + "\n2d2\n");
    EXPECT_EQ(result.status, kExitAborted);
    EXPECT_EQ(result.err, "kestro-cli: " + sum.substr(0, 60) + " ... (" + std::to_string(sum.size()) +
                              " bytes): The expression is too long for Kestro: more than 1048576 characters.\n");
    EXPECT_EQ(result.out, "1\t1\n2\t1\n\n2\t0.25\n3\t0.5\n4\t0.25\n");
}

// Nesting past the bound still prints the undefined result, exits 0, and says why.
TEST(CliErrors, NestingTooDeepIsAWarning) {
    // 400 brackets on each side of three characters make the 803 bytes named in the warning, and
    // 400 levels exceed the bound of 300.
    const std::string deep = std::string(400, '(') + "1d6" + std::string(400, ')');
    const CliRun result = run({"--profile", "1d2", deep, "(1d2)"});
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.out, "1\t1\n2\t1\n\nNaN\t1\n\n1\t0.5\n2\t0.5\n");
    EXPECT_EQ(result.err,
              "kestro-cli: warning: " + std::string(60, '(') + " ... (803 bytes): nested deeper than 300 levels\n");
}

// A text on standard error can neither recolour the terminal nor move its cursor.
TEST(CliErrors, ControlCharactersInMessagesAreEscaped) {
    const struct {
        std::string text, shown;
    } rows[] = {
        {"1d2+\x1b[31m", "1d2+\\x1b[31m"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x07\x7f", "\\x07\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},
        {"\xff"
         "1",
         "\\xff1"},
        {"d\u00e9\u00a0\u00ab", "d\u00e9\u00a0\u00ab"},
    };
    for (const auto& row : rows) EXPECT_EQ(escapedForTerminal(row.text), row.shown) << row.shown;

    const CliRun warned = run({"--profile", "1d2+\x1b[31m"});
    EXPECT_EQ(warned.status, kExitSuccess);
    EXPECT_EQ(warned.err.find('\x1b'), std::string::npos) << warned.err;
    EXPECT_EQ(warned.err.rfind("kestro-cli: warning: 1d2+\\x1b[31m: ", 0), 0u) << warned.err;
    const CliRun aborted = run({"--max-work", "10", "\x1b]0;x\x07: 3d6"});
    EXPECT_EQ(aborted.status, kExitAborted);
    EXPECT_EQ(aborted.err.find_first_of("\x1b\x07"), std::string::npos) << aborted.err;
    EXPECT_EQ(std::count(aborted.err.begin(), aborted.err.end(), '\n'), 1) << aborted.err;
}

TEST(CliErrors, TextsInMessagesAreCutAtACharacter) {
    const std::string sixty(60, 'x');
    const struct {
        std::string text, shown;
    } rows[] = {
        {"3d6", "3d6"},
        {sixty, sixty},
        {sixty + "y", sixty + " ... (61 bytes)"},
        // A two-byte character across the cut goes whole to the part left out.
        {std::string(59, 'x') + "\u00e9" + "yz", std::string(59, 'x') + " ... (63 bytes)"},
    };
    // Exactly 60 bytes are shown whole and 61 are cut. In the last row the two-byte character
    // fills bytes 60 and 61, so the cut moves back to 59, while the length still counts all 63
    // bytes.
    for (const auto& row : rows) EXPECT_EQ(textForMessage(row.text), row.shown) << row.text;
}

TEST(CliOptions, LimitsAndByteCounts) {
    const auto parsed = parseCliOptions({"--max-outcomes", "1000", "--max-work", "77", "--max-memory", "3M", "1d6"});
    // Stops the test here when parsing fails, because the lines below dereference the options.
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->limits.maxOutcomes, 1000u);
    EXPECT_EQ(parsed.options->limits.maxWork, 77u);
    // The suffixes are powers of 1024: 3M is 3 * 2^20 bytes. A lower-case k works as well.
    EXPECT_EQ(parsed.options->limits.maxMemoryBytes, std::size_t(3) << 20);
    EXPECT_EQ(parseByteCount("2G"), std::size_t(2) << 30);
    EXPECT_EQ(parseByteCount("512k"), std::size_t(512) << 10);
    EXPECT_EQ(parseByteCount("100"), 100u);
    EXPECT_FALSE(parseByteCount(""));
    EXPECT_FALSE(parseByteCount("M"));
    // The digits alone already exceed 64 bits, so this must be refused and not wrap round to a
    // small limit.
    EXPECT_FALSE(parseByteCount("99999999999999999999G"));
}

TEST(CliHelp, DocumentsEveryOption) {
    const CliRun result = run({"--help"});
    EXPECT_EQ(result.status, kExitSuccess);
    // The last entry is a phrase from the help text, not an option. Searching for substrings
    // leaves the order and wording of the help free to change.
    for (const char* option : {"--profile", "--json", "--roll", "--csv", "--svg", "--view", "--max-outcomes",
                               "--max-work", "--max-memory", "--help", "--version", "Exit status"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

// GNU style: the name and the version on one line, whatever else is given.
TEST(CliVersion, PrintsOneLineAndEvaluatesNothing) {
    const std::vector<std::string> commandLines[] = {{"--version"}, {"--version", "3d6"}, {"--profile", "--version"}};
    for (const auto& arguments : commandLines) {
        const CliRun result = run(arguments);
        EXPECT_EQ(result.status, kExitSuccess) << arguments.back();
        // The exact match also proves that the 3d6 in the second command line printed no result.
        EXPECT_EQ(result.out, std::string("kestro-cli ") + KESTRO_VERSION + "\n") << arguments.back();
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

// An unreadable text still gives its undefined result and exit status 0, with a
// warning; an arithmetic undefined result has none.
TEST(CliWarning, SaysWhichPartCouldNotBeRead) {
    const struct {
        std::string text;
        std::string warning;  // empty: none
    } cases[] = {
        {"4d6kh",
         "kestro-cli: warning: 4d6kh: \u00ab4d6kh\u00bb needs a number after \u00abkh\u00bb: how many dice; "
         "write \u00ab4d6kh1\u00bb\n"},
        {"d20r20+5",
         "kestro-cli: warning: d20r20+5: \u00abd20r20\u00bb rerolls every face of the die; reroll fewer faces than "
         "20\n"},
        {"d20kh2+5", ""},
        {"1d6+h", "kestro-cli: warning: 1d6+h: \u00abh\u00bb is not a number, a defined name or a function call\n"},
        {"1/0", ""},
        {"0/(1d2-1)", ""},
        {"4d6kh3", ""},
    };
    for (const auto& row : cases) {
        const CliRun result = run({"--profile", row.text});
        EXPECT_EQ(result.status, kExitSuccess) << row.text;
        EXPECT_EQ(result.err, row.warning) << row.text;
        EXPECT_FALSE(result.out.empty()) << row.text;
    }
    const CliRun batch = run({"--profile", "-"}, "1d2\n2d\n1d2\n");
    EXPECT_EQ(batch.status, kExitSuccess);
    EXPECT_EQ(batch.out, "1\t1\n2\t1\n\nNaN\t1\n\n1\t1\n2\t1\n");
    EXPECT_EQ(std::count(batch.err.begin(), batch.err.end(), '\n'), 1) << batch.err;
}

}  // namespace
}  // namespace kestro
