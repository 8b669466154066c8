// qrbtool stats: peak, valley and average of every channel over a time span, with the texts the
// statistics dialog's list shows.
#include <algorithm>
#include <array>
#include <ostream>

#include "cli/Json.h"
#include "cli/TextWidth.h"
#include "cli/Tool.h"
#include "model/Statistics.h"
#include "resources/BuiltinStrings.h"
#include "resources/ResourceIds.h"

namespace qrb::cli {

namespace {

using Line = std::array<std::string, 4>;

// The cell order of a line: tag, peak, valley, average.
Line Cells(const StatisticsRowTexts& row) { return {row.tag, row.peak, row.valley, row.average}; }

// Prints an object whose rows array has one object per channel, holding the same four texts the
// text table shows, then a newline.
void WriteJson(const std::vector<StatisticsRowTexts>& rows, std::ostream& out) {
    JsonWriter j(out);
    j.BeginObject();
    j.Key("rows").BeginArray();
    for (const StatisticsRowTexts& row : rows) {
        j.BeginObject();
        j.Field("tag", row.tag);
        j.Field("peak", row.peak);
        j.Field("valley", row.valley);
        j.Field("average", row.average);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    out << '\n';
}

// The tag on the left, the numbers lined up on the right.
void WriteText(const std::vector<StatisticsRowTexts>& rows, std::ostream& out) {
    // The header line is measured along with the rows, so a header wider than every value sets its
    // column's width.
    std::vector<Line> lines{{BuiltinString(text::Channel), BuiltinString(text::Peak), BuiltinString(text::Valley),
                             BuiltinString(text::Average)}};
    for (const StatisticsRowTexts& row : rows) lines.push_back(Cells(row));
    std::array<size_t, 4> widths{};
    for (const Line& line : lines)
        for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(line[i]));
    for (const Line& line : lines) {
        // The tag column gets its spaces after the text, through PadRight.
        std::string text = PadRight(line[0], widths[0]);
        // Each number is right-aligned after a two-space gap. The cut at the last non-space then
        // drops the trailing spaces, and a line made only of spaces becomes empty, since npos plus
        // one wraps to 0.
        for (size_t i = 1; i < line.size(); ++i)
            text += "  " + std::string(widths[i] - std::min(widths[i], DisplayWidth(line[i])), ' ') + line[i];
        // An empty average leaves no spaces at the end of its line.
        out << text.substr(0, text.find_last_not_of(' ') + 1) << '\n';
    }
}

}  // namespace

const CommandUsage kStatsUsage{"stats", "FILE", {kLinkOption, kFromOption, kToOption, kJsonOption},
                               "peak, valley and average per channel",
                               "As the statistics dialog lists them, over the whole file by default."};

// Unlike segment, a bad --from or --to here also prints the usage lines.
int RunStats(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    std::optional<int64_t> from, to;
    if (!args.Parse(argsIn, kStatsUsage, error) || args.Positionals().size() != 1 ||
        !ReadTimeSpan(args, from, to, error))
        return UsageError(io.err, error, kStatsUsage);
    Recording recording;
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    // SpanWithin fills a missing end from the history store, so the whole file is the default. A
    // given --to before a given --from is refused just below.
    const auto [start, end] = SpanWithin(recording.history, from, to);
    if (end < start) {
        io.err << BuiltinString(text::SpanEndsBeforeStart) << '\n';
        return kExitRefused;
    }
    StatisticsRun run(recording, start, end, StatisticsRun::Channels::All);
    // A run with no usable interval in the span is refused before any statistics are gathered.
    if (!run.HasUsableInterval()) {
        io.err << BuiltinString(text::StatisticsNeedsInterval) << '\n';
        return kExitRefused;
    }
    // Giving Advance UINT64_MAX as its count sets no bound of its own on the work before RowTexts
    // reads the results.
    run.Advance(UINT64_MAX);
    std::vector<StatisticsRowTexts> rows = run.RowTexts();
    // --json switches to JSON; the default is the aligned table.
    if (args.Flag("--json")) WriteJson(rows, io.out);
    else WriteText(rows, io.out);
    return kExitOk;
}

}  // namespace qrb::cli
