#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// The real program on a desktop with no display at all: starting the window would fail.
ProgramRun runWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KESTRO_APP_PROGRAM), arguments);
    ProgramRun run;
    run.finished = program.waitForFinished(20000) && program.exitStatus() == QProcess::NormalExit;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    return run;
}

TEST(CommandLine, VersionAndHelpNeedNoDisplay) {
    const ProgramRun version = runWithoutDisplay({"--version"});
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.toStdString(), std::string("kestro ") + KESTRO_VERSION + "\n");

    for (const char* option : {"--help", "-h"}) {
        const ProgramRun help = runWithoutDisplay({option});
        ASSERT_TRUE(help.finished) << option;
        EXPECT_EQ(help.exitCode, 0) << option;
        EXPECT_TRUE(help.out.startsWith("Usage: kestro ")) << option;
        EXPECT_TRUE(help.out.contains("--version")) << option;
    }

    // Without those options the same environment does stop the program: the answers
    // above really came before any window.
    const ProgramRun window = runWithoutDisplay({});
    EXPECT_FALSE(window.finished && window.exitCode == 0);
}

}  // namespace
