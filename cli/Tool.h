#pragma once
// qrbtool, the command-line companion over the recording model.
// Exit codes: 0 success, 1 a refused operation, 2 a usage error, 3 the file does not load far
// enough to show (load result 0, 1 or 2; the load message goes to stderr).
#include <charconv>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "cli/Usage.h"
#include "model/Recording.h"

namespace qrb::cli {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotLoaded = 3;

struct ToolStreams {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // progress of long work goes to err only then
};

// A command's arguments after the command word: positionals and --options in any order.
class Arguments {
public:
    // The command's options (those with a value take the next argument as it); anything else
    // starting with "--" is an unknown option.
    bool Parse(const std::vector<std::string>& args, const CommandUsage& usage, std::string& error);
    const std::vector<std::string>& Positionals() const { return positionals_; }
    std::optional<std::string> Value(const std::string& option) const;
    // Every value of an option that may stand more than once, in the order given.
    std::vector<std::string> Values(const std::string& option) const;
    bool Flag(const std::string& flag) const;

private:
    std::vector<std::string> positionals_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
};

// T: seconds since 1970 UTC as an integer, or local time "YYYY-MM-DD HH:MM:SS".
std::optional<int64_t> ParseTimeArgument(const std::string& text);

// How a command words a --from or --to that is not a time.
enum class BadTimeText {
    Plain,         // "not a time: T"
    NamingOption,  // "bad time for --from: T"
};

// --from T and --to T where given (each stays absent otherwise); false with the message in error.
bool ReadTimeSpan(const Arguments& args, std::optional<int64_t>& from, std::optional<int64_t>& to, std::string& error,
                  BadTimeText wording = BadTimeText::Plain);

// The span a command covers: the given ends, a missing one the store's, but never on the far side
// of the given other end (a span from after the data is empty, not swapped into the data).
struct TimeSpan {
    int64_t from = 0;
    int64_t to = 0;
};
TimeSpan SpanWithin(const HistoryStore& store, std::optional<int64_t> from, std::optional<int64_t> to);

// A whole number in decimal digits alone (no sign, no spaces) that fits T.
template <typename T>
bool ParseUnsigned(const std::string& text, T& value) {
    static_assert(std::is_unsigned_v<T>);
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// The end of a usage error: the error's line (when there is one) and the command's usage lines.
int UsageError(std::ostream& err, const std::string& error, const CommandUsage& usage);

// Loads path into recording; on a load result of 0, 1 or 2 writes its message to err. Commands
// that only read open the file for reading (the default): it stays as it is, and a file open in
// the program or one the user may not write is read all the same. A file that another instance
// holds open for editing is refused for editing with a message that says so.
bool LoadForTool(Recording& recording, const std::string& path, std::ostream& err, LoadResult* result = nullptr,
                 FileAccess access = FileAccess::Read);

// Loads a read command's FILE (its first positional argument) with the files of its --link
// options, if any, joined to it as one recording; every file is only read. Answers kExitOk, or after writing why to err:
// kExitNotLoaded for a file that does not load (its load message, naming the file when files are
// linked), kExitRefused for a file that is not of FILE's recorder (the field, and the channel
// where it is a channel's).
int LoadLinkedForTool(Recording& recording, const Arguments& args, std::ostream& err, LoadResult* result = nullptr);

std::string LoadMessage(LoadResult result);

class JsonWriter;
// The labels object that `labels FILE list --json` prints and `info --json` holds as "labels":
// {"bound", "count", "entries": [{"time", "text"}]}.
void WriteLabelsJson(JsonWriter& j, const LabelStore& labels);
// The same over every file of a recording: a linked recording's labels, file after file.
void WriteLabelsJson(JsonWriter& j, const Recording& recording);

int RunInfo(const std::vector<std::string>& args, ToolStreams io);
int RunRows(const std::vector<std::string>& args, ToolStreams io);
int RunLabels(const std::vector<std::string>& args, ToolStreams io);
int RunSegment(const std::vector<std::string>& args, ToolStreams io);
int RunDemo(const std::vector<std::string>& args, ToolStreams io);
int RunStats(const std::vector<std::string>& args, ToolStreams io);
int RunRender(const std::vector<std::string>& args, ToolStreams io);
int RunXlsx(const std::vector<std::string>& args, ToolStreams io);
int RunPrint(const std::vector<std::string>& args, ToolStreams io);
int RunMeasure(const std::vector<std::string>& args, ToolStreams io);

// A command: what it takes and says about itself, and what runs it.
struct ToolCommand {
    const CommandUsage* usage;
    int (*run)(const std::vector<std::string>& args, ToolStreams io);
};

// Every command, in the order the overview lists them.
const std::vector<ToolCommand>& ToolCommands();

extern const CommandUsage kInfoUsage, kRowsUsage, kLabelsUsage, kSegmentUsage, kDemoUsage, kStatsUsage,
    kRenderUsage, kXlsxUsage, kPrintUsage, kMeasureUsage;

// "qrbtool 4.10.1": what --version prints.
std::string VersionLine();

int RunTool(const std::vector<std::string>& args, ToolStreams io);

}  // namespace qrb::cli
