#pragma once
// What qrbtool says about its commands: each command's usage lines, options and purpose, kept
// beside the command. The command's parser takes its options from here (Arguments::Parse), so an
// option is added in one place: `qrbtool help` prints it, the bash completion reads it from that
// help, and a test fails until the manual page (packaging/qrbtool.1) describes it too.
#include <iosfwd>
#include <string>
#include <vector>

namespace qrb::cli {

struct OptionUsage {
    const char* name;          // "--from"
    const char* value;         // the placeholder of its value ("T"); nullptr for a flag
    const char* text;          // what it does, for `qrbtool help COMMAND`
    bool required = false;     // shown without brackets in the usage line
    bool repeatable = false;   // may stand more than once: "[--link FILE]..." in the usage line
};

struct CommandUsage {
    const char* name;                      // "stats"
    const char* arguments;                 // what stands before the options: "FILE"
    std::vector<OptionUsage> options;      // every option the command takes, in usage order
    const char* summary;                   // what it does, in a few words for the overview
    const char* details = nullptr;         // more of it for `qrbtool help COMMAND`
    std::vector<const char*> moreForms{};  // the arguments of further usage lines (label actions)
};

// Options several commands share, worded once (constant-initialised: the commands' usages copy
// them at start-up).
extern const OptionUsage kFromOption;
extern const OptionUsage kToOption;
extern const OptionUsage kStepOption;
extern const OptionUsage kDescendingOption;
extern const OptionUsage kHideOption;
extern const OptionUsage kSettingsOption;
extern const OptionUsage kJsonOption;
extern const OptionUsage kEnvelopeOption;
extern const OptionUsage kLinkOption;

// The options that stand apart from any command: --codepage NAME, --help, --version.
const std::vector<OptionUsage>& GlobalOptions();

// Each usage line of the command without "qrbtool ": "stats FILE [--from T] [--to T] [--json]".
std::vector<std::string> UsageForms(const CommandUsage& command);

// "usage: qrbtool stats FILE ...", one line per form: how a usage error ends.
std::string UsageLines(const CommandUsage& command);

// `qrbtool help COMMAND`: the usage lines, the summary and the options, one per line.
void WriteCommandHelp(std::ostream& out, const CommandUsage& command);

// `qrbtool --help`: how to call the tool, every command with its summary, the global options,
// the time formats and the exit codes.
void WriteOverview(std::ostream& out, const std::vector<const CommandUsage*>& commands);

}  // namespace qrb::cli
