/*
 * Gives the curve's context menu its exports. The view window's samples go to a CSV file, written
 * inside a job behind a progress dialog that can cancel. The plot's picture goes to the clipboard
 * or to a PNG file. ExportViewCsv asks for a path, hands it to ExportViewCsvTo, which builds the
 * table with ViewCsvTable and runs WriteCsvFile, then shows a message chosen by the result's
 * status. SavePicture likewise asks for a path and shows WritePicture's reason when writing fails.
 */
#include "views/curve/ViewExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/BackgroundJob.h"
#include "ui/MessageBox.h"
#include "ui/ReplacementDevice.h"

namespace qrb {

CsvTable ViewCsvTable(const Recording& recording, int64_t start, int64_t end) {
    CsvTable table;
    // The rows' time range must be set before Compute, which works out the rows of that range from
    // the history.
    table.rows.SetTimeRange(recording.history, start, end);
    table.rows.Compute(recording.history);
    table.columns = ExportColumns(recording);
    // Row-number and time headings come from the resource texts, so they follow the interface
    // language.
    table.header = ExportHeader(recording, table.columns, LoadText(text::RowNumber).toStdString(),
                                LoadText(text::TimeHeader).toStdString());
    table.byteOrderMark = true;
    return table;
}

QString ViewFileName(int64_t start, const QString& suffix) {
    // fromSecsSinceEpoch gives local time. The format uses underscores in the time and ends with a
    // dot, so a suffix "csv" yields the date, the time and then ".csv".
    return QDateTime::fromSecsSinceEpoch(start).toString(QStringLiteral("yyyy-MM-dd HH_mm_ss.")) + suffix;
}

void ExportViewCsv(QWidget* parent, const Recording& recording, int64_t start, int64_t end) {
    const QString path = AskSaveFile(parent, {.title = LoadText(text::ViewCsvTitle),
                                              .proposedName = ViewFileName(start, QStringLiteral("csv")),
                                              .filters = LoadText(text::ViewCsvFilter),
                                              .defaultSuffix = QStringLiteral("csv")});
    // An empty path means the file dialog was cancelled: nothing is written and no message is
    // shown.
    if (path.isEmpty()) return;
    const CsvFileResult result = ExportViewCsvTo(parent, recording, start, end, path);
    switch (result.status) {
    case CsvStatus::Written:
        // Only a written file reports a row count, taken from result.rows.
        ShowMessage(parent, FormatText(LoadText(text::ViewCsvDone), {qulonglong(result.rows)}), MessageKind::Information);
        break;
    case CsvStatus::Cancelled: ShowMessage(parent, LoadText(text::ViewCsvCancelled), MessageKind::Information); break;
    case CsvStatus::Failed:
        ShowMessage(parent, FormatText(LoadText(text::ViewCsvFailed), {QString::fromStdString(result.reason)}));
        break;
    }
}

CsvFileResult ExportViewCsvTo(QWidget* parent, const Recording& recording, int64_t start, int64_t end,
                              const QString& path) {
    const CsvTable table = ViewCsvTable(recording, start, end);
    // encodeName converts the path to the local 8-bit file-name encoding the writer takes.
    const std::string target = QFile::encodeName(path).toStdString();
    // The writer works on its own thread; the dialog shows its progress, can cancel it, and
    // stays until the writer has stopped. Its result then says how it ended (a cancel that came
    // after the last row is too late).
    CsvFileResult result;
    const std::optional<QString> failure = RunWithProgressDialog(parent, LoadText(text::ViewCsvProgress), LoadText(text::ViewCsvCancel),
                          [&](BackgroundJob::Counts& counts) {
                              CsvProgress report;
                              // The writer gets a pointer to the job's cancel flag, so a cancel in
                              // the dialog reaches it between rows.
                              report.cancel = &counts.cancel;
                              // Each progress report copies the current row and row total into the
                              // counts the dialog shows.
                              report.row = [&counts](uint64_t row, uint64_t rows) {
                                  counts.done = row;
                                  counts.total = rows;
                              };
                              result = WriteCsvFile(recording, table, target, report);
                          });
    // A failure reported by the job itself replaces whatever the writer returned with Failed and
    // that text.
    if (failure) result = {.status = CsvStatus::Failed, .reason = failure->toStdString()};
    return result;
}

void CopyPicture(const QImage& picture) {
    // When no clipboard is available, the picture is silently not copied.
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(picture);
}

bool WritePicture(const QImage& picture, const QString& path, QString& reason) {
    return WriteImageFile(picture, path, "PNG", &reason);
}

void SavePicture(QWidget* parent, const QImage& picture, const QString& proposedName) {
    const QString path = AskSaveFile(parent, {.title = LoadText(text::PictureSaveTitle),
                                              .proposedName = proposedName,
                                              .filters = LoadText(text::PictureSaveFilter),
                                              .defaultSuffix = QStringLiteral("png")});
    if (path.isEmpty()) return;
    QString reason;
    // The failure message carries the reason WritePicture filled in.
    if (!WritePicture(picture, path, reason)) ShowMessage(parent, FormatText(LoadText(text::PictureSaveFailed), {reason}));
}

}  // namespace qrb
