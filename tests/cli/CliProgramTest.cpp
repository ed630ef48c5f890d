/*
 * Runs the built kestro-cli through the shell as a separate process and checks its real exit
 * status and output. Input and output pass through temporary files that are removed after each
 * run.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// kestro-cli is built beside the test programs.
fs::path programPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "kestro-cli"; }

struct ProgramRun {
    int status;
    std::string out;
};

// The arguments reach the shell unchanged, so callers quote them. The process id in the file names
// keeps test programs running side by side apart.
ProgramRun runProgram(const std::string& arguments, const std::string& input = "") {
    const fs::path directory = fs::temp_directory_path();
    const fs::path in = directory / ("kestro-cli-in-" + std::to_string(::getpid()));
    const fs::path out = directory / ("kestro-cli-out-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the input is complete before
    // the program starts.
    std::ofstream(in) << input;
    const auto quoted = [](const fs::path& path) { return '\'' + path.string() + '\''; };
    const std::string command =
        quoted(programPath()) + ' ' + arguments + " <" + quoted(in) + " >" + quoted(out) + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    fs::remove(in);
    fs::remove(out);
    // A program ended by a signal has no exit status and gives -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

class CliProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(programPath())) GTEST_SKIP() << "kestro-cli is not built";
    }
};

TEST_F(CliProgram, PrintsTheExactProfile) {
    const ProgramRun run = runProgram("--profile '2d3'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "2\t0.11111111111111111111111111111111111111\n3\t0.22222222222222222222222222222222222222\n"
              "4\t0.33333333333333333333333333333333333333\n5\t0.22222222222222222222222222222222222222\n"
              "6\t0.11111111111111111111111111111111111111\n");
}

TEST_F(CliProgram, ReadsStandardInputAndReportsStatuses) {
    const ProgramRun batch = runProgram("--profile -", "1d2\nx~1d2;x*x\n");
    EXPECT_EQ(batch.status, 0);
    // A blank line parts the two results. x is rolled once, so x*x gives 1 or 4, never 2.
    EXPECT_EQ(batch.out, "1\t1\n2\t1\n\n1\t0.5\n4\t0.5\n");
    EXPECT_EQ(runProgram("").status, 2);
    EXPECT_EQ(runProgram("--frobnicate 1d6").status, 2);
    EXPECT_EQ(runProgram("--max-outcomes 5 1d10").status, 3);
}

}  // namespace
