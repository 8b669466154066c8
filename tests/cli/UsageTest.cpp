// qrbtool's usage: --help, help COMMAND and COMMAND --help on stdout with exit 0, --version, the
// options a command's parser takes from its usage, and the manual page held to the same table.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Tool.h"
#include "tests/cli/ManualPage.h"
#include "tests/cli/ToolRun.h"

namespace qrb {
namespace {

using test::Tool;
using test::ToolRun;

const cli::CommandUsage& UsageOf(const std::string& name) {
    for (const cli::ToolCommand& command : cli::ToolCommands())
        if (name == command.usage->name) return *command.usage;
    throw std::invalid_argument("no command " + name);
}

std::string Overview() {
    std::vector<const cli::CommandUsage*> usages;
    for (const cli::ToolCommand& command : cli::ToolCommands()) usages.push_back(command.usage);
    std::ostringstream out;
    cli::WriteOverview(out, usages);
    return out.str();
}

std::string CommandHelp(const std::string& name) {
    std::ostringstream out;
    cli::WriteCommandHelp(out, UsageOf(name));
    return out.str();
}

std::string Head(const cli::OptionUsage& option) {
    return option.value ? std::string(option.name) + ' ' + option.value : std::string(option.name);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class ToolHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ToolHelp, GoesToStdoutWithExitZero) {
    const HelpCase& c = GetParam();
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit, cli::kExitOk);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolHelp,
    ::testing::Values(HelpCase{"overview", {"--help"}, Overview()}, HelpCase{"helpAlone", {"help"}, Overview()},
                      HelpCase{"afterTheCodePage", {"--codepage", "BIG5", "--help"}, Overview()},
                      HelpCase{"helpCommand", {"help", "rows"}, CommandHelp("rows")},
                      HelpCase{"commandHelp", {"rows", "--help"}, CommandHelp("rows")},
                      HelpCase{"amongTheArguments", {"print", "a.QRB", "--page", "curve", "--help"}, CommandHelp("print")},
                      HelpCase{"ofHelp", {"help", "--help"}, CommandHelp("help")},
                      HelpCase{"version", {"--version"}, std::string("qrbtool ") + QRB_VERSION + "\n"}),
    [](const auto& info) { return info.param.name; });

struct UsageErrorCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // what stderr holds
};

void PrintTo(const UsageErrorCase& c, std::ostream* os) { *os << c.name; }

class ToolUsageError : public ::testing::TestWithParam<UsageErrorCase> {};

TEST_P(ToolUsageError, GoesToStderrWithExitTwo) {
    const UsageErrorCase& c = GetParam();
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit, cli::kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolUsageError,
    ::testing::Values(UsageErrorCase{"nothing", {}, "commands:\n  info FILE [--link FILE]... [--json]"},
                      UsageErrorCase{"helpOfNoCommand", {"help", "frobnicate"}, "unknown command frobnicate\nusage:"},
                      UsageErrorCase{"helpOfTwo", {"help", "rows", "info"}, "usage: qrbtool help [COMMAND]\n"},
                      // --help as an option's value is that value, not a question.
                      UsageErrorCase{"helpAsAValue", {"rows", "a.QRB", "--format", "--help"}, "unknown format --help\n"},
                      UsageErrorCase{"versionAfterACommand", {"info", "a.QRB", "--version"},
                                     "unknown option --version\nusage: qrbtool info FILE [--link FILE]... [--json]\n"}),
    [](const auto& info) { return info.param.name; });

// Every option of a command's usage is in its help, as the bash completion reads it: two spaces,
// the option and its value, two spaces. No line of any help is wider than a terminal.
TEST(ToolHelp, ListsEveryOptionWithinEightyColumns) {
    const std::string overview = Overview();
    for (const cli::ToolCommand& command : cli::ToolCommands()) {
        const std::string help = CommandHelp(command.usage->name);
        EXPECT_NE(overview.find(std::string("\n  ") + command.usage->name + ' '), std::string::npos) << command.usage->name;
        for (const cli::OptionUsage& option : command.usage->options)
            EXPECT_NE(help.find("\n  " + Head(option) + "  "), std::string::npos) << Head(option) << "\n" << help;
        for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 79u) << line;
    }
    for (const std::string& line : Lines(overview)) EXPECT_LE(line.size(), 79u) << line;
}

// A usage's options are what the parser knows: a value option takes the next argument, a flag none.
TEST(ToolArguments, TakesTheOptionsOfTheUsage) {
    const cli::CommandUsage usage{"try", "FILE", {{"--value", "V", "a value"}, {"--flag", nullptr, "a flag"}}, "try"};
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"a", "--value", "--flag", "--flag", "-1"}, ""},
        {{"a", "--flag", "--value"}, "option --value needs a value"},
        {{"a", "--other"}, "unknown option --other"},
    };
    for (const Case& c : cases) {
        cli::Arguments args;
        std::string error;
        EXPECT_EQ(args.Parse(c.args, usage, error), *c.error == '\0') << c.error;
        EXPECT_EQ(error, c.error);
    }
    cli::Arguments args;
    std::string error;
    ASSERT_TRUE(args.Parse({"a", "--value", "--flag", "--flag", "-1"}, usage, error));
    EXPECT_EQ(args.Value("--value"), "--flag");
    EXPECT_TRUE(args.Flag("--flag"));
    EXPECT_EQ(args.Positionals(), (std::vector<std::string>{"a", "-1"}));
}

// The manual page has a subsection per command, in the overview's order, with the command's usage
// lines and an item per option; the global options, the exit codes and the time formats have
// their sections.
TEST(ToolManualPage, DescribesEveryCommandOptionAndExitCode) {
    const test::ManualPage page(QRB_SOURCE_DIR "/packaging/qrbtool.1");
    std::vector<std::string> names;
    for (const cli::ToolCommand& command : cli::ToolCommands()) names.push_back(command.usage->name);
    ASSERT_EQ(page.Subsections("COMMANDS"), names);
    for (const cli::ToolCommand& command : cli::ToolCommands()) {
        std::vector<std::string> synopses, heads;
        for (const std::string& form : cli::UsageForms(*command.usage)) synopses.push_back("qrbtool " + form);
        for (const cli::OptionUsage& option : command.usage->options) heads.push_back(Head(option));
        EXPECT_EQ(page.Synopses("COMMANDS", command.usage->name), synopses) << command.usage->name;
        EXPECT_EQ(page.ItemHeads("COMMANDS", command.usage->name), heads) << command.usage->name;
    }
    std::vector<std::string> global;
    for (const cli::OptionUsage& option : cli::GlobalOptions()) global.push_back(Head(option));
    EXPECT_EQ(page.ItemHeads("OPTIONS"), global);
    std::vector<std::string> exits;
    for (int code : {cli::kExitOk, cli::kExitRefused, cli::kExitUsage, cli::kExitNotLoaded})
        exits.push_back(std::to_string(code));
    EXPECT_EQ(page.ItemHeads("EXIT STATUS"), exits);
    EXPECT_FALSE(page.Lines("TIME FORMATS").empty());
}

}  // namespace
}  // namespace qrb
