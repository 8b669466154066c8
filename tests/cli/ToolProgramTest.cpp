// The qrbtool executable as a shell runs it: the drawing commands keep Qt's diagnostics off stderr
// whatever the environment, and the bash completion offers the commands, options and values the
// tool's help lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/Tool.h"
#include "model/DemoRecording.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::PathOnlyEnvironment;
using test::ProgramRun;
using test::RunProgram;
using test::TempDir;

// One environment for the stderr test; its name also becomes the test's suffix.
struct QuietCase {
    const char* name;
    // Added after the PATH-only environment, so the cases differ only by these variables.
    std::vector<std::string> environment;  // beside PATH
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class ToolStderr : public ::testing::TestWithParam<QuietCase> {};

// With no runtime folder, a shared one Qt warns about, or a desktop session's platform whose
// display is not there, render and print write their result line and nothing to stderr.
TEST_P(ToolStderr, HoldsNothingButTheToolsOwnMessages) {
    TempDir dir;
    const std::string demo = dir.Write("DEMO.QRB", BuildDemoRecording());
    // Each case starts from PATH alone, so variables of the test process's own environment cannot
    // reach the tool.
    std::vector<std::string> environment = PathOnlyEnvironment();
    for (const std::string& variable : GetParam().environment) environment.push_back(variable);
    // One image and two PDF pages; the table page gets a step of 6000 on top of its options.
    const std::vector<std::vector<std::string>> commands = {
        {"render", demo, dir.File("curve.png")},
        {"print", demo, dir.File("curve.pdf"), "--page", "curve"},
        {"print", demo, dir.File("table.pdf"), "--page", "table", "--step", "6000"},
    };
    for (const std::vector<std::string>& args : commands) {
        ProgramRun run = RunProgram(QRBTOOL_EXECUTABLE, args, environment);
        EXPECT_EQ(run.exit, cli::kExitOk) << args[0] << ": " << run.err;
        // args[2] is the output path, which the result line on stdout must name.
        EXPECT_NE(run.out.find(args[2]), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << args[0] << ' ' << args.back();
    }
    // The tool's own messages still go there.
    ProgramRun refused = RunProgram(QRBTOOL_EXECUTABLE, {"render", demo, dir.File("none/curve.png")}, environment);
    // The parent folder "none" does not exist, so the write fails; its message must still reach
    // stderr with the refused exit code, even in the quieted environments.
    EXPECT_EQ(refused.exit, cli::kExitRefused);
    EXPECT_EQ(refused.err, "render: cannot write " + dir.File("none/curve.png") + ": No such file or directory\n");
}

// The lambda names each instantiation after its case, e.g.
// Environments/ToolStderr.HoldsNothingButTheToolsOwnMessages/absentDisplay.
INSTANTIATE_TEST_SUITE_P(Environments, ToolStderr,
                         ::testing::Values(QuietCase{"pathAlone", {}},
                                           QuietCase{"sharedRuntimeFolder", {"XDG_RUNTIME_DIR=/tmp"}},
                                           QuietCase{"absentDisplay", {"QT_QPA_PLATFORM=xcb", "DISPLAY=:97"}}),
                         [](const auto& info) { return info.param.name; });

// What the completion offers after the words typed so far (the last one being completed).
std::vector<std::string> Completions(const std::vector<std::string>& words) {
    // Sources the completion file given as $1, shifts it off, makes the remaining arguments
    // COMP_WORDS with the last as the word being completed, and calls _qrbtool. The guard matters:
    // printf with an empty COMPREPLY would still print one blank line, which would read as one
    // empty completion.
    const std::string script =
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _qrbtool; "
        "[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' \"${COMPREPLY[@]}\"";
    // "bash" becomes $0 and the completion file $1; the executable stands as COMP_WORDS[0]. So for
    // the words {""}, COMP_WORDS is (qrbtool "") and COMP_CWORD is 1.
    std::vector<std::string> args{"-c", script, "bash", QRB_SOURCE_DIR "/packaging/qrbtool.bash", QRBTOOL_EXECUTABLE};
    args.insert(args.end(), words.begin(), words.end());
    ProgramRun run = RunProgram("/bin/bash", args, PathOnlyEnvironment());
    EXPECT_EQ(run.err, "");
    std::vector<std::string> offered;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) offered.push_back(line);
    // Sorted so that the order the completion emits does not matter; expectations go through
    // Sorted too.
    std::sort(offered.begin(), offered.end());
    return offered;
}

std::vector<std::string> Sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

TEST(ToolCompletion, OffersTheCommandsAndEachCommandsOptions) {
    std::vector<std::string> commands;
    for (const cli::ToolCommand& command : cli::ToolCommands()) commands.push_back(command.usage->name);
    // After "help" the completion offers the same command names as at the first word.
    EXPECT_EQ(Completions({""}), Sorted(commands));
    EXPECT_EQ(Completions({"help", ""}), Sorted(commands));
    EXPECT_EQ(Completions({"--"}), Sorted({"--codepage", "--help", "--version"}));
    for (const cli::ToolCommand& command : cli::ToolCommands()) {
        // A command's own options come after the global --codepage and --help; --version is not
        // expected after a command.
        std::vector<std::string> options{"--codepage", "--help"};
        for (const cli::OptionUsage& option : command.usage->options) options.push_back(option.name);
        // "a.QRB" fills the file position; the file need not exist for option names.
        EXPECT_EQ(Completions({command.usage->name, "a.QRB", "--"}), Sorted(options)) << command.usage->name;
    }
}

TEST(ToolCompletion, OffersTheWordsAndFilesThatFit) {
    TempDir dir;
    // Empty files are enough, since file completion only looks at names.
    dir.Write("DEMO.QRB", {});
    dir.Write("QRB-Config.ini", {});
    const std::string demo = dir.File("DEMO.QRB");
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> offered;
    } cases[] = {
        {{"--codepage", "GBK", "st"}, {"stats"}},
        {{"--codepage", ""}, {}},
        {{"rows", demo, "--format", ""}, {"csv", "json", "text"}},
        {{"print", demo, "out.pdf", "--page", "t"}, {"table"}},
        {{"rows", demo, "--step", "2", "--d"}, {"--desc"}},
        {{"rows", demo, "--from", ""}, {}},
        {{"labels", demo, ""}, {"add", "clear", "list", "remove"}},
        {{"labels", demo, "add", ""}, {}},
        {{"render", dir.File("DE")}, {demo}},
        {{"render", demo, "out.png", "--settings", dir.File("Q")}, {dir.File("QRB-Config.ini")}},
        {{"frobnicate", ""}, {}},
    };
    // On failure the typed words are printed, naming the case.
    for (const Case& c : cases) EXPECT_EQ(Completions(c.words), Sorted(c.offered)) << ::testing::PrintToString(c.words);
}

}  // namespace
}  // namespace qrb
