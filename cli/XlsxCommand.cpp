// qrbtool xlsx: the Excel export of the data table's rows, written by the program's own writer.
#include <ostream>
#include <set>

#include "cli/ChannelList.h"
#include "cli/RowsCommand.h"
#include "export/ExcelWorkbook.h"
#include "resources/BuiltinStrings.h"
#include "resources/ResourceIds.h"

namespace qrb::cli {

namespace {

// "row N of M (P%)" on one line of the terminal, redrawn as the percentage moves.
ExcelExportProgress TerminalProgress(std::ostream& err, uint64_t& shownPercent) {
    ExcelExportProgress progress;
    // The lambda holds err and shownPercent by reference, so both must outlive the export.
    // shownPercent lives in RunXlsx for that reason.
    progress.row = [&err, &shownPercent](uint64_t row, uint64_t rows) {
        // The percentage comes from the zero-based row, while the text shows row+1. For example,
        // row 49 of 200 gives 24% and prints "row 50". The line is redrawn only when the whole
        // percentage changes.
        uint64_t percent = row * 100 / rows;
        if (percent == shownPercent) return;
        shownPercent = percent;
        err << "\rrow " << row + 1 << " of " << rows << " (" << percent << "%)" << std::flush;
    };
    // The trailing spaces cover what is left of a longer row line after the carriage return.
    progress.closing = [&err] { err << "\rcompressing the workbook ...         " << std::flush; };
    return progress;
}

}  // namespace

const CommandUsage kXlsxUsage{"xlsx", "FILE OUT.xlsx", {kLinkOption, kFromOption, kToOption, kStepOption, kDescendingOption, kHideOption},
                              "the Excel export of the table's rows",
                              "The workbook the program's Excel export writes for the span, step and order."};

int RunXlsx(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    RowsOptions options;
    std::set<int> hidden;
    std::string error;
    // Each reader runs only if the ones before it succeeded, so error holds the first failure's
    // message.
    bool parsed = args.Parse(argsIn, kXlsxUsage, error) &&
                  ReadRowsOptions(args, options, error);
    parsed = parsed && ReadHiddenChannels(args, hidden, error);
    // Exactly two positionals are needed: the recording and the workbook path.
    if (!parsed || args.Positionals().size() != 2) return UsageError(io.err, error, kXlsxUsage);
    const std::string& out = args.Positionals()[1];
    Recording recording;
    // Any nonzero exit code from loading is passed on as it stands.
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    if (!ShowChannels(recording, hidden, io.err)) return kExitRefused;

    ExcelExportRequest request;
    request.rows = TableRows(recording.history, options);
    request.path = out;
    request.rowNumberText = BuiltinString(text::RowNumber);
    request.timeText = BuiltinString(text::TimeHeader);
    // UINT64_MAX never equals a real percentage, so the first call, at 0%, draws.
    uint64_t shownPercent = UINT64_MAX;
    // Without a terminal, the default-constructed progress is passed and nothing is drawn.
    ExcelExportProgress progress = io.errIsTerminal ? TerminalProgress(io.err, shownPercent) : ExcelExportProgress();
    ExcelExportResult result = WriteExcelWorkbook(recording, request, progress);
    // This ends the carriage-return progress line, so the messages that follow start on a fresh
    // line.
    if (io.errIsTerminal) io.err << '\n';
    if (result.status != ExcelExportStatus::Written) {
        io.err << "cannot write " << out << ": " << result.reason << '\n';
        return kExitRefused;
    }
    // rowsWritten can be below rowsTotal, and both numbers are reported.
    io.out << "wrote " << result.rowsWritten << " of " << result.rowsTotal << " rows to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
