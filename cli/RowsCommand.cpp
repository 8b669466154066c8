// qrbtool rows: the history data table's rows as text, CSV or JSON.
#include "cli/RowsCommand.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "cli/Json.h"
#include "cli/TextWidth.h"
#include "model/CsvTable.h"
#include "model/RowCursor.h"
#include "model/RowSet.h"
#include "model/TableCells.h"
#include "resources/BuiltinStrings.h"
#include "resources/ResourceIds.h"

namespace qrb::cli {

namespace {

// The table the command prints: the rows of the range and their cells.
class RowTable {
public:
    // Builds the row set from the history with the options' range, step and order, and takes every
    // column of the recording. printed_ is the row count capped by --limit: 500 rows with --limit
    // 100 print 100, and --limit 0 prints none while the count stays 500. The table keeps a
    // reference to the recording, so it must not outlive it.
    RowTable(const Recording& recording, const RowsOptions& options)
        : recording_(recording), rows_(TableRows(recording.history, options)) {
        columns_ = TableColumns(recording);
        printed_ = uint64_t(rows_.rowCount);
        if (options.limit) printed_ = std::min(printed_, *options.limit);
    }

    const RowSet& Rows() const { return rows_; }
    const std::vector<TableColumn>& Columns() const { return columns_; }
    uint64_t Printed() const { return printed_; }

    std::vector<std::string> Header() const {
        return ExportHeader(recording_, columns_, BuiltinString(text::RowNumber), BuiltinString(text::TimeHeader));
    }

    // Calls take(texts) for each printed row in order, walking the rows with one cursor.
    template <typename Take>
    void ForEachRow(Take take) const {
        // One cursor serves the whole walk, and each call builds every row's texts anew, so
        // WriteText's two passes walk the rows twice.
        RowCursor cursor(recording_, rows_);
        for (uint64_t row = 0; row < printed_; ++row) {
            cursor.MoveTo(int32_t(row));
            // A row's texts are its index among the printed rows (counting from 0), then the
            // sample time at the cursor, then one cell text per column in columns_ order.
            std::vector<std::string> texts{RowNumberText(int64_t(row)), SampleTimeText(cursor)};
            for (const TableColumn& column : columns_) texts.push_back(DataCell(recording_, column, cursor).text);
            take(texts);
        }
    }

private:
    const Recording& recording_;
    RowSet rows_;
    std::vector<TableColumn> columns_;
    uint64_t printed_ = 0;
};

// Prints one JSON object followed by a newline. It holds the range's first and last sample and its
// whole row count, which --limit does not cut. It also holds the header and the printed rows, each
// row an array of cell strings.
void WriteJson(const RowTable& table, std::ostream& out) {
    JsonWriter j(out);
    j.BeginObject();
    j.Field("firstSample", table.Rows().firstSample);
    j.Field("lastSample", table.Rows().lastSample);
    j.Field("rowCount", table.Rows().rowCount);
    j.Key("header").BeginArray();
    for (const std::string& text : table.Header()) j.String(text);
    j.EndArray();
    j.Key("rows").BeginArray();
    table.ForEachRow([&j](const std::vector<std::string>& texts) {
        j.BeginArray();
        for (const std::string& text : texts) j.String(text);
        j.EndArray();
    });
    j.EndArray();
    j.EndObject();
    out << '\n';
}

// The table through the CSV writer the curve's view export uses, so the same rows give the same
// bytes.
void WriteCsvRows(const Recording& recording, const RowTable& table, bool byteOrderMark, std::ostream& out) {
    // Passing Printed() makes --limit cut the CSV as it cuts the other formats. The header is the
    // same one the text and JSON output use.
    CsvTable csv{table.Rows(), table.Columns(), table.Header(), byteOrderMark, table.Printed()};
    // The sink writes each chunk to the stream and reports whether the stream is still good after
    // it.
    qrb::WriteCsv(recording, csv, [&out](std::string_view bytes) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    });
}

// Joins cells with two spaces and pads each one to its column's width. The time, at index 1, gets
// its spaces after it, and every other cell gets them before it. A cell of width 2 in a column of
// 5 gets 3 spaces; a cell wider than its column gets none, because the min keeps the subtraction
// from wrapping. The time cell gets no trailing spaces when it is the last cell.
void WriteTextLine(const std::vector<std::string>& texts, const std::vector<size_t>& widths, std::ostream& out) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // Numbers line up on the right, the time on the left.
        size_t pad = widths[i] - std::min(widths[i], DisplayWidth(texts[i]));
        if (i) out << "  ";
        if (i == 1) out << texts[i] << std::string(i + 1 < texts.size() ? pad : 0, ' ');
        else out << std::string(pad, ' ') << texts[i];
    }
    out << '\n';
}

// Two passes, so that any number of rows is printed without keeping them.
void WriteText(const RowTable& table, std::ostream& out) {
    std::vector<std::string> header = table.Header();
    std::vector<size_t> widths(header.size());
    // Grows each column's width to the widest text seen; texts past the header's column count are
    // not measured.
    auto widen = [&widths](const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(texts[i]));
    };
    widen(header);
    // The first pass only measures, so the widths cover every printed row before any line goes
    // out.
    table.ForEachRow(widen);
    WriteTextLine(header, widths, out);
    table.ForEachRow([&](const std::vector<std::string>& texts) { WriteTextLine(texts, widths, out); });
    // The footer compares the printed rows with the whole count, for example 100 of 500 rows under
    // --limit 100.
    out << table.Printed() << " of " << table.Rows().rowCount << " rows\n";
}

}  // namespace

// Missing ends come from SpanWithin, so a span that lies after the data stays empty instead of
// reaching into it. The step and order are set on the row set before its range is set and Compute
// runs.
RowSet TableRows(const HistoryStore& store, const RowsOptions& options) {
    RowSet rows;
    rows.rowStep = options.step;
    rows.descending = options.descending;
    const TimeSpan span = SpanWithin(store, options.from, options.to);
    rows.SetTimeRange(store, span.from, span.to);
    rows.Compute(store);
    return rows;
}

// Checks run in this order, and the first failure sets error and returns false, leaving any fields
// already read in options. A time that does not parse names its option, as in bad time for --from:
// x.
bool ReadRowsOptions(const Arguments& args, RowsOptions& options, std::string& error) {
    if (!ReadTimeSpan(args, options.from, options.to, error, BadTimeText::NamingOption)) return false;
    if (std::optional<std::string> text = args.Value("--step")) {
        // ParseUnsigned refuses signs, spaces and values past uint32_t, so -1 and 4294967296 fail
        // just as 0 does.
        if (!ParseUnsigned(*text, options.step) || options.step == 0) {
            error = "--step needs a whole number of at least 1: " + *text;
            return false;
        }
    }
    if (std::optional<std::string> text = args.Value("--limit")) {
        uint64_t limit = 0;
        // --limit may be 0, which prints no rows.
        if (!ParseUnsigned(*text, limit)) {
            error = "--limit needs a whole number: " + *text;
            return false;
        }
        options.limit = limit;
    }
    options.descending = args.Flag("--desc");
    // Value answers the last --format given, so --format csv --format json gives JSON.
    std::string format = args.Value("--format").value_or("text");
    if (format == "text") options.format = RowsFormat::Text;
    else if (format == "csv") options.format = RowsFormat::Csv;
    else if (format == "json") options.format = RowsFormat::Json;
    else {
        error = "unknown format " + format;
        return false;
    }
    options.byteOrderMark = args.Flag("--bom");
    // This check comes after the format is known, so --bom is refused with text or JSON.
    if (options.byteOrderMark && options.format != RowsFormat::Csv) {
        error = "--bom goes with --format csv";
        return false;
    }
    return true;
}

void WriteRows(const Recording& recording, const RowsOptions& options, std::ostream& out) {
    // The table is built once and handed to the writer of the chosen format.
    RowTable table(recording, options);
    switch (options.format) {
        case RowsFormat::Json: WriteJson(table, out); break;
        case RowsFormat::Csv: WriteCsvRows(recording, table, options.byteOrderMark, out); break;
        case RowsFormat::Text: WriteText(table, out); break;
    }
}

const CommandUsage kRowsUsage{"rows",
                              "FILE",
                              {kLinkOption, kFromOption, kToOption, kStepOption, kDescendingOption,
                               {"--limit", "N", "print at most N rows (the row count stays the whole count)"},
                               {"--format", "text|csv|json", "the rows as aligned text (the default), CSV or JSON"},
                               {"--bom", nullptr,
                                "CSV only: the UTF-8 byte-order mark first (the bytes the curve's \"export view as "
                                "CSV\" writes for the same span when every channel is shown)"}},
                              "the history data table's rows",
                              "The rows the data page shows over the span, with every channel shown."};

// Options are read only after parsing succeeds, and the number of positionals is checked last. A
// wrong number leaves error empty, so only the usage lines are printed. A load failure returns its
// own exit code; once the rows are written, the exit is kExitOk.
int RunRows(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    RowsOptions options;
    std::string error;
    if (!args.Parse(argsIn, kRowsUsage, error) ||
        !ReadRowsOptions(args, options, error) || args.Positionals().size() != 1)
        return UsageError(io.err, error, kRowsUsage);
    Recording recording;
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    WriteRows(recording, options, io.out);
    return kExitOk;
}

}  // namespace qrb::cli
