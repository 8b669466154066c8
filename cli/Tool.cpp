/*
 * RunTool removes --codepage from anywhere in the arguments, answers --help and --version, and
 * finds the command in the ToolCommands table. It then calls that command's run function with the
 * remaining words. Commands parse their words with Arguments against their own CommandUsage, read
 * times with ParseTimeArgument and ReadTimeSpan, and fill missing span ends with SpanWithin.
 * LoadForTool and LoadLinkedForTool load FILE, plus any --link files, and turn load and link
 * results into messages on err and the exit codes the header defines.
 */
#include "cli/Tool.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <ostream>
#include <string_view>

#include "model/LinkedRecording.h"
#include "resources/BuiltinStrings.h"

namespace qrb::cli {

namespace {

// Matches names exactly, and answers null for a name the command does not take.
const OptionUsage* FindOption(const CommandUsage& usage, const std::string& name) {
    for (const OptionUsage& option : usage.options)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

// Only words longer than two characters that start with -- count as options, so - and -- are
// positionals. A value option takes the next word whatever it is, even one starting with --.
// Repeated options are all kept.
bool Arguments::Parse(const std::vector<std::string>& args, const CommandUsage& usage, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            const OptionUsage* option = FindOption(usage, a);
            if (!option) {
                error = "unknown option " + a;
                return false;
            }
            if (option->value) {
                if (i + 1 >= args.size()) {
                    error = "option " + a + " needs a value";
                    return false;
                }
                values_.emplace_back(a, args[++i]);
            } else {
                flags_.push_back(a);
            }
        } else {
            positionals_.push_back(a);
        }
    }
    return true;
}

// Scans from the end, so the last of repeated values wins.
std::optional<std::string> Arguments::Value(const std::string& option) const {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->first == option) return it->second;
    return std::nullopt;
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : values_)
        if (name == option) values.push_back(value);
    return values;
}

bool Arguments::Flag(const std::string& flag) const {
    return std::find(flags_.begin(), flags_.end(), flag) != flags_.end();
}

// A plain integer with at most one leading minus is taken as seconds, so -3600 gives -3600. An
// integer too large for long long makes stoll throw out_of_range, which is caught and answered
// with nullopt.
std::optional<int64_t> ParseTimeArgument(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t digits = (text[0] == '-') ? 1 : 0;
    if (digits < text.size() && std::all_of(text.begin() + long(digits), text.end(), ::isdigit)) {
        try {
            return std::stoll(text);
        } catch (...) {
            return std::nullopt;
        }
    }
    struct tm local{};
    char rest = 0;
    // The trailing %c catches any text after the seconds, which makes n 7 and refuses the
    // argument; fewer than six fields also fail.
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                        &local.tm_hour, &local.tm_min, &local.tm_sec, &rest);
    if (n != 6) return std::nullopt;
    // Seconds may be 60, which allows a leap second. Day 31 passes here; the month's own length is
    // checked after mktime.
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60 || local.tm_hour < 0 || local.tm_min < 0 || local.tm_sec < 0)
        return std::nullopt;
    const struct tm asked = local;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative tm_isdst lets mktime decide whether daylight saving applies at that local time.
    local.tm_isdst = -1;
    time_t t = std::mktime(&local);
    // mktime moves an impossible date (30 February) to a real one: refuse it instead.
    if (t == time_t(-1) || local.tm_year + 1900 != asked.tm_year || local.tm_mon + 1 != asked.tm_mon ||
        local.tm_mday != asked.tm_mday)
        return std::nullopt;
    return int64_t(t);
}

// A missing end takes the store's, clamped by the given other end. With data from 10 to 90 and
// --from 200, to becomes max(90, 200) = 200, an empty span at 200; with only --to 5, from becomes
// min(10, 5) = 5. Given ends are kept as given, even when to is before from.
TimeSpan SpanWithin(const HistoryStore& store, std::optional<int64_t> from, std::optional<int64_t> to) {
    return {from.value_or(std::min(store.FirstTime(), to.value_or(INT64_MAX))),
            to.value_or(std::max(store.LastTime(), from.value_or(INT64_MIN)))};
}

// --from is read before --to, and the first bad one stops the reading with its message. An option
// that is absent leaves its output untouched.
bool ReadTimeSpan(const Arguments& args, std::optional<int64_t>& from, std::optional<int64_t>& to, std::string& error,
                  BadTimeText wording) {
    for (const char* name : {"--from", "--to"}) {
        std::optional<std::string> text = args.Value(name);
        if (!text) continue;
        std::optional<int64_t> time = ParseTimeArgument(*text);
        if (!time) {
            error = (wording == BadTimeText::NamingOption ? std::string("bad time for ") + name + ": " : "not a time: ") +
                    *text;
            return false;
        }
        (std::string_view(name) == "--from" ? from : to) = time;
    }
    return true;
}

// Always answers kExitUsage; an empty error prints only the usage lines.
int UsageError(std::ostream& err, const std::string& error, const CommandUsage& usage) {
    if (!error.empty()) err << error << '\n';
    err << UsageLines(usage) << '\n';
    return kExitUsage;
}

std::string LoadMessage(LoadResult result) { return BuiltinString(LoadResultMessageId(result)); }

// result receives the load result before the fatal check, so callers see it on success too. A file
// that was not opened because the open would block gets its own message in place of the load
// message.
bool LoadForTool(Recording& recording, const std::string& path, std::ostream& err, LoadResult* result,
                 FileAccess access) {
    LoadResult r = LoadRecording(recording, path, access);
    if (result) *result = r;
    if (LoadResultIsFatal(r)) {
        if (r == LoadResult::NotOpened && recording.container.lastError == EWOULDBLOCK)
            err << path << ": the file is open in the program; close it there first\n";
        else
            err << LoadMessage(r) << '\n';
        return false;
    }
    return true;
}

namespace {

// Names a field for the link error message; a value outside the switch gets configuration.
const char* LinkFieldName(LinkField field) {
    switch (field) {
        case LinkField::DeviceType: return "device type";
        case LinkField::ChannelCount: return "channel count";
        case LinkField::Interval: return "record interval";
        case LinkField::RecordLayout: return "record layout";
        case LinkField::Tag: return "tag";
        case LinkField::Unit: return "unit";
        case LinkField::RangeLow: return "range low";
        case LinkField::RangeHigh: return "range high";
        case LinkField::Decimals: return "decimals";
        case LinkField::LogScale: return "log scale";
    }
    return "configuration";
}

}  // namespace

// Needs a first positional, since at(0) throws without one, so callers check the count before
// calling. Without --link it is a plain read-only load; with links, the paths are FILE followed by
// the links in the order given.
int LoadLinkedForTool(Recording& recording, const Arguments& args, std::ostream& err, LoadResult* result) {
    const std::string& path = args.Positionals().at(0);
    const std::vector<std::string> links = args.Values(kLinkOption.name);
    if (links.empty()) return LoadForTool(recording, path, err, result) ? kExitOk : kExitNotLoaded;
    std::vector<std::string> paths{path};
    paths.insert(paths.end(), links.begin(), links.end());
    const LinkResult linked = LoadLinkedRecording(recording, paths, FileAccess::Read);
    if (result) *result = linked.load;
    switch (linked.status) {
        case LinkStatus::Linked: return kExitOk;
        case LinkStatus::NotLoaded: err << linked.path << ": " << LoadMessage(linked.load) << '\n'; return kExitNotLoaded;
        case LinkStatus::TooLong:
            err << "the files hold more samples together than one recording can number\n";
            return kExitRefused;
        case LinkStatus::Refused: break;
    }
    const LinkDifference& difference = linked.difference;
    err << linked.path << " cannot be linked with " << path << ": ";
    // Channels count from 0 in the difference and from 1 in the message, so channel 2 prints as
    // channel 3 differs in unit. A negative channel means the field is not a channel's.
    if (difference.channel >= 0) err << "channel " << difference.channel + 1 << " differs in ";
    else err << "it differs in ";
    err << LinkFieldName(difference.field) << '\n';
    return kExitRefused;
}

namespace {

int RunHelp(const std::vector<std::string>& args, ToolStreams io);

const CommandUsage kHelpUsage{"help", "[COMMAND]", {}, "this overview, or a command's help"};

std::vector<const CommandUsage*> Usages() {
    std::vector<const CommandUsage*> usages;
    for (const ToolCommand& command : ToolCommands()) usages.push_back(command.usage);
    return usages;
}

const ToolCommand* FindCommand(const std::string& name) {
    for (const ToolCommand& command : ToolCommands())
        if (name == command.usage->name) return &command;
    return nullptr;
}

int UnknownCommand(std::ostream& err, const std::string& name) {
    err << "unknown command " << name << '\n';
    WriteOverview(err, Usages());
    return kExitUsage;
}

// No word prints the overview to out and exits 0, and one word prints that command's help. More
// than one word is a usage error for help itself.
int RunHelp(const std::vector<std::string>& args, ToolStreams io) {
    if (args.size() > 1) return UsageError(io.err, "", kHelpUsage);
    if (args.empty()) {
        WriteOverview(io.out, Usages());
        return kExitOk;
    }
    const ToolCommand* command = FindCommand(args[0]);
    if (!command) return UnknownCommand(io.err, args[0]);
    WriteCommandHelp(io.out, *command->usage);
    return kExitOk;
}

// --help among a command's arguments, where it is no option's value.
bool AsksForHelp(const std::vector<std::string>& args, const CommandUsage& usage) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") return true;
        const OptionUsage* option = FindOption(usage, args[i]);
        if (option && option->value) ++i;
    }
    return false;
}

}  // namespace

// Built once, on the first call; this order is the one Usages and the overview follow.
const std::vector<ToolCommand>& ToolCommands() {
    static const std::vector<ToolCommand> commands = {
        {&kInfoUsage, RunInfo},     {&kRowsUsage, RunRows},   {&kLabelsUsage, RunLabels}, {&kSegmentUsage, RunSegment},
        {&kDemoUsage, RunDemo},     {&kStatsUsage, RunStats}, {&kMeasureUsage, RunMeasure},
        {&kRenderUsage, RunRender}, {&kXlsxUsage, RunXlsx},   {&kPrintUsage, RunPrint},   {&kHelpUsage, RunHelp},
    };
    return commands;
}

std::string VersionLine() { return std::string("qrbtool ") + QRB_VERSION; }

// Every --codepage and its value are removed wherever they stand, even after the command word, and
// each one is applied in turn. A missing value or an unknown name ends with exit 2.
int RunTool(const std::vector<std::string>& argsIn, ToolStreams io) {
    std::vector<std::string> args;
    // --codepage applies to every command, wherever it stands.
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--codepage") {
            if (i + 1 >= argsIn.size()) {
                WriteOverview(io.err, Usages());
                return kExitUsage;
            }
            const std::string& name = argsIn[++i];
            if (!IsKnownCodePage(name)) {
                io.err << "unknown code page " << name << '\n';
                return kExitUsage;
            }
            SetCodePage(name);
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) {
        WriteOverview(io.err, Usages());
        return kExitUsage;
    }
    // --help and --version count only as the first remaining word; after the command word,
    // AsksForHelp catches --help.
    if (args[0] == "--help") return RunHelp({}, io);
    if (args[0] == "--version") {
        io.out << VersionLine() << '\n';
        return kExitOk;
    }
    const ToolCommand* command = FindCommand(args[0]);
    if (!command) return UnknownCommand(io.err, args[0]);
    const std::vector<std::string> commandArgs(args.begin() + 1, args.end());
    // Help is answered before the command runs, so the command's own parser never receives --help.
    if (AsksForHelp(commandArgs, *command->usage)) return RunHelp({args[0]}, io);
    return command->run(commandArgs, io);
}

}  // namespace qrb::cli
