// qrb as a shell and an installation see it: --help and --version answered without a display,
// the manual page's options, and where the program finds its data in a build folder and when
// installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "resources/DataDirectory.h"
#include "tests/cli/ManualPage.h"
#include "tests/cli/ProgramRun.h"

namespace qrb {
namespace {

TEST(ProgramCommandLine, AnswersHelpAndVersionWithoutADisplay) {
    const std::string version = std::string("qrb ") + QRB_VERSION + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--version"}, version},
        {{"A.QRB", "--version"}, version},
        {{"--help"}, "usage: qrb [FILE]\n"},
        {{"--version", "--help"}, "usage: qrb [FILE]\n"},
    };
    for (const auto& c : cases) {
        test::ProgramRun run = test::RunProgram(QRB_EXECUTABLE, c.args, test::PathOnlyEnvironment());
        EXPECT_EQ(run.exit, 0) << ::testing::PrintToString(c.args);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_EQ(run.err, "");
    }
    std::ostringstream help;
    ASSERT_EQ(AnswerCommandLine({"--help"}, help), 0);
    for (const ProgramOption& option : ProgramOptions())
        EXPECT_NE(help.str().find(std::string("\n  ") + option.name + ' '), std::string::npos) << option.name;
    std::ostringstream none;
    EXPECT_EQ(AnswerCommandLine({"A.QRB", "-x"}, none), std::nullopt);
    EXPECT_EQ(none.str(), "");
}

TEST(ProgramCommandLine, ManualPageDescribesEveryOption) {
    const test::ManualPage page(QRB_SOURCE_DIR "/packaging/qrb.1");
    std::vector<std::string> options;
    for (const ProgramOption& option : ProgramOptions()) options.push_back(option.name);
    EXPECT_EQ(page.ItemHeads("OPTIONS"), options);
    EXPECT_EQ(page.Synopses("SYNOPSIS"), (std::vector<std::string>{"qrb [FILE]", "qrb --help | --version"}));
}

// A build folder holds the data beside the executable; an installed bin/ finds it in ../share/qrb.
TEST(ProgramDataDirectoryTest, BesideTheExecutableOrInstalled) {
    const struct {
        const char* name;
        bool besideExecutable, inShare, installed;
    } cases[] = {
        {"buildFolder", true, false, false},
        {"installed", false, true, true},
        {"besideWinsOverShare", true, true, false},
        {"noData", false, false, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin")), share = prefix.filePath(QStringLiteral("share/qrb"));
        ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(share));
        for (auto [folder, holds] : {std::pair{bin, c.besideExecutable}, std::pair{share, c.inShare}}) {
            QFile language(QDir(folder).filePath(QStringLiteral("lang_eng.qrbres")));
            if (holds) {
                ASSERT_TRUE(language.open(QIODevice::WriteOnly));
            }
        }
        EXPECT_EQ(RunsInstalled(bin), c.installed) << c.name;
        EXPECT_EQ(ProgramDataDirectory(bin), c.installed ? share : bin) << c.name;
    }
    // The test program's own folder is a build folder.
    EXPECT_FALSE(RunsInstalled());
    EXPECT_EQ(ProgramDataDirectory(), QCoreApplication::applicationDirPath());
}

}  // namespace
}  // namespace qrb
