// qrbtool measure: what the measurement panel shows for measuring cursors at two times.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>

#include "cli/Json.h"
#include "cli/TextWidth.h"
#include "cli/Tool.h"
#include "model/Measurement.h"
#include "model/TableCells.h"
#include "resources/BuiltinStrings.h"
#include "resources/ResourceIds.h"
#include "ui/DurationText.h"

namespace qrb::cli {

namespace {

using Line = std::array<std::string, 7>;

// A value as JSON: the number, or the table's text where the table shows a text. A difference of
// fixed-point values is the number its text shows (no binary rounding left over).
void ValueField(JsonWriter& j, std::string_view key, std::optional<double> value, const std::string& text,
                bool asShown) {
    j.Key(key);
    // The text is written when there is no number, or when the table shows its undecodable marker.
    // With asShown set, the number is parsed back from the text, so the JSON matches the digits
    // the table shows.
    if (!value || text == kUndecodableText) j.String(text);
    else j.Number(asShown ? std::strtod(text.c_str(), nullptr) : *value);
}

void WriteJson(const Recording& recording, const Measurement& m, std::ostream& out) {
    JsonWriter j(out);
    j.BeginObject();
    j.Field("a", m.a);
    j.Field("b", m.b);
    // dt_text is built from the seconds converted to uint64_t, so any fraction of a second is
    // dropped there, while dt_seconds keeps it.
    j.Field("dt_seconds", m.Seconds());
    j.Field("dt_text", DurationText(uint64_t(m.Seconds())).toStdString());
    j.Key("channels").BeginArray();
    for (const ChannelMeasurement& c : m.channels) {
        // c.channel is a zero-based index into the recording's channels, and the JSON "channel"
        // key adds 1 to it.
        const ChannelInfo& info = recording.channels[c.channel];
        const MeasurementTexts t = TextsOf(recording, c);
        // An empty span has no min, max or mean, so those three fall back to their table text.
        const bool any = !c.span.Empty();
        j.BeginObject();
        j.Field("channel", c.channel + 1);
        j.Field("tag", FieldUtf8(info.tag));
        j.Field("unit", FieldUtf8(info.unit));
        ValueField(j, "at_a", c.atA, t.atA, false);
        ValueField(j, "at_b", c.atB, t.atB, false);
        // The difference is taken from its text only on linear channels. Log-scale channels write
        // the computed number.
        ValueField(j, "difference", c.Difference(), t.difference, !info.logScale);
        ValueField(j, "min", any ? std::optional(c.span.min) : std::nullopt, t.min, false);
        ValueField(j, "max", any ? std::optional(c.span.max) : std::nullopt, t.max, false);
        ValueField(j, "mean", any ? std::optional(c.span.Mean()) : std::nullopt, t.mean, false);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    out << '\n';
}

// The times and the span, then the channels' table: the name on the left, numbers on the right.
void WriteText(const Recording& recording, const Measurement& m, std::ostream& out) {
    // "Δt" takes two display columns but two spaces, matching the one column plus three spaces of
    // "A" and "B", so the times line up.
    out << "A   " << FormatLocalTime(m.a) << '\n'
        << "B   " << FormatLocalTime(m.b) << '\n'
        << "Δt  " << DurationText(uint64_t(m.Seconds())).toStdString() << '\n';
    // The first row holds the column headers, so they are measured along with the values when the
    // widths are computed.
    std::vector<Line> lines{{BuiltinString(text::Channel), BuiltinString(text::MeasureAtA),
                             BuiltinString(text::MeasureAtB), BuiltinString(text::MeasureDifference),
                             BuiltinString(text::MeasureMinimum), BuiltinString(text::MeasureMaximum),
                             BuiltinString(text::MeasureMean)}};
    for (const ChannelMeasurement& c : m.channels) {
        const MeasurementTexts t = TextsOf(recording, c);
        lines.push_back({ColumnHeaderText(recording, {ColumnKind::Value, c.channel}), t.atA, t.atB, t.difference, t.min,
                         t.max, t.mean});
    }
    // Widths are display columns, not bytes, so non-ASCII headers or texts such as "Δ" do not push
    // columns out of line.
    std::array<size_t, 7> widths{};
    for (const Line& line : lines)
        for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(line[i]));
    for (const Line& line : lines) {
        // The channel name is left-aligned. The other columns are right-aligned with leading
        // spaces, so a cell of width 3 in a column of width 7 gets 4 spaces. The min only guards
        // against underflow.
        out << PadRight(line[0], widths[0]);
        for (size_t i = 1; i < line.size(); ++i)
            out << "  " << std::string(widths[i] - std::min(widths[i], DisplayWidth(line[i])), ' ') << line[i];
        out << '\n';
    }
}

bool ReadCursorTime(const Arguments& args, const char* option, int64_t& time, std::string& error) {
    const std::optional<std::string> text = args.Value(option);
    const std::optional<int64_t> parsed = text ? ParseTimeArgument(*text) : std::nullopt;
    if (!parsed) {
        // A missing option gives "--a is needed"; text that does not parse gives "bad time for
        // --a: TEXT".
        error = text ? std::string("bad time for ") + option + ": " + *text : std::string(option) + " is needed";
        return false;
    }
    time = *parsed;
    return true;
}

}  // namespace

const CommandUsage kMeasureUsage{
    "measure",
    "FILE",
    {kLinkOption,
     {"--a", "T", "the time of cursor A", true}, {"--b", "T", "the time of cursor B (before A: the two swap)", true},
     kJsonOption},
    "the measuring cursors' panel between two times",
    "The times, the span between them, and per shown channel the values at A and B, B - A, and the minimum, "
    "maximum and mean of every sample from A to B, as the table writes values. JSON keys: a, b, dt_seconds, "
    "dt_text, channels [{channel, tag, unit, at_a, at_b, difference, min, max, mean}], a number or the "
    "table's text (\"---\")."};

int RunMeasure(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    int64_t a = 0, b = 0;
    // Short-circuiting means the first failure wins. If only the positional count is wrong, error
    // stays empty, and UsageError gets an empty message.
    if (!args.Parse(argsIn, kMeasureUsage, error) || args.Positionals().size() != 1 ||
        !ReadCursorTime(args, "--a", a, error) || !ReadCursorTime(args, "--b", b, error))
        return UsageError(io.err, error, kMeasureUsage);
    Recording recording;
    // A nonzero return is the load's exit code, passed straight through.
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    const ShownChannelList shown = recording.ShownChannels();
    // Only the channels currently shown are measured, in the shown order.
    const Measurement m = Measure(recording, a, b, std::span<const int>(shown.begin(), shown.end()));
    if (args.Flag("--json")) WriteJson(recording, m, io.out);
    else WriteText(recording, m, io.out);
    return kExitOk;
}

}  // namespace qrb::cli
