#include "export/CExcelDlg.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/FileErrors.h"
#include "ui/MessageBox.h"

namespace qrb {

namespace {

// The save question's texts are the same in every language.
constexpr const char* kSaveTitle = "Excel Export";
constexpr const char* kSaveFilter = "Microsoft Excel Sheet(*.xlsx)";
constexpr const char* kSaveSuffix = "xlsx";

// The picture at the dialog's left: a sheet of cells under a green title band.
class CExcelPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kColumns = 4, kRows = 6;
        QPainter painter(this);
        const QRectF sheet = QRectF(rect()).adjusted(8, 8, -8, -8);
        const double band = sheet.height() / 5, rowHeight = (sheet.height() - band) / kRows;
        painter.fillRect(sheet, Qt::white);
        painter.fillRect(QRectF(sheet.topLeft(), QSizeF(sheet.width(), band)), QColor(33, 115, 70));
        painter.setPen(QColor(190, 190, 190));
        for (int i = 1; i < kColumns; ++i) {
            double x = sheet.left() + sheet.width() * i / kColumns;
            painter.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
        }
        for (int j = 1; j < kRows; ++j) {
            double y = sheet.top() + band + rowHeight * j;
            painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
        }
        painter.setPen(QColor(33, 115, 70));
        painter.drawRect(sheet);
    }
};

}  // namespace

CExcelDlg::CExcelDlg(const Recording& recording, const RowSet& rows, QWidget* parent, Writer writer)
    : CTemplateDialog(resource::ExcelDialog, parent),
      recording_(recording),
      rows_(rows),
      writer_(std::move(writer)),
      job_(Get<QProgressBar>(control::ExcelProgress)) {
    if (QWidget* placeholder = Control(resource::ExcelPicture)) {
        auto* picture = new CExcelPicture(this);
        picture->setGeometry(placeholder->geometry());
    }
    if (auto* cancel = Get<QPushButton>(control::ExcelCancel))
        connect(cancel, &QPushButton::clicked, this, &CExcelDlg::OnCancel);
}

CExcelDlg::~CExcelDlg() { job_.Stop(); }

QString CExcelDlg::DefaultFileName() const { return QString::fromStdString(ExcelDefaultFileName(recording_, rows_)); }

void CExcelDlg::showEvent(QShowEvent* event) {
    CTemplateDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // The save question comes once the dialog is on the screen.
    QTimer::singleShot(0, this, &CExcelDlg::Start);
}

void CExcelDlg::Start() {
    path_ = AskSaveFile(this, {.title = QString::fromUtf8(kSaveTitle),
                               .proposedName = DefaultFileName(),
                               .filters = QString::fromUtf8(kSaveFilter),
                               .defaultSuffix = QString::fromUtf8(kSaveSuffix)});
    if (path_.isEmpty()) {
        QDialog::reject();
        return;
    }
    ExcelExportRequest request;
    request.rows = rows_;
    request.path = QFile::encodeName(path_).toStdString();
    request.rowNumberText = LoadText(text::RowNumber).toStdString();
    request.timeText = LoadText(text::TimeHeader).toStdString();
    running_ = true;
    auto work = [this, request](BackgroundJob::Counts& counts) {
        ExcelExportProgress progress;
        progress.cancel = &counts.cancel;
        progress.row = [&counts](uint64_t row, uint64_t rows) {
            counts.done = row;
            counts.total = rows;
        };
        // The library compresses the sheets with no progress of its own: a busy bar says it works.
        progress.closing = [&counts] { counts.busy = true; };
        result_ = writer_(recording_, request, progress);
    };
    job_.Start(work, [this] { OnWorkerEnded(); }, [this] { setCursor(Qt::BusyCursor); });
}

void CExcelDlg::OnCancel() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    // The worker stops before its next row (or drops the workbook once it is compressed); the
    // dialog closes when it has ended.
    job_.Cancel();
    if (auto* cancel = Get<QPushButton>(control::ExcelCancel)) cancel->setEnabled(false);
}

// Why an export failed, in the interface language where the program has the words.
QString ExcelFailureReason(const ExcelExportResult& result) {
    if (result.incomplete && result.errorNumber == 0)
        return FormatText(LoadText(text::ExcelIncomplete), {QString::fromStdString(result.temporaryFolder)});
    if (result.errorNumber != 0) return FileErrorText(result.errorNumber);
    return QString::fromStdString(result.reason);
}

void CExcelDlg::OnWorkerEnded() {
    running_ = false;
    unsetCursor();
    // Work that threw ended the export, not the program.
    if (job_.Failed()) {
        result_ = ExcelExportResult{};
        result_.reason = job_.FailureText().toStdString();
    }
    Report(result_);
    if (result_.status == ExcelExportStatus::Written) accept();
    else QDialog::reject();
}

void CExcelDlg::Report(const ExcelExportResult& result) {
    const QString caption = LoadText(text::Notice);
    switch (result.status) {
    case ExcelExportStatus::Written: {
        QString message = LoadText(text::ExcelExportDone);
        if (result.rowsWritten < result.rowsTotal)
            message += u'\n' + FormatText(LoadText(text::ExcelExportRowsCapped),
                                          {qulonglong(result.rowsWritten), qulonglong(result.rowsTotal)});
        ShowMessage(this, message, MessageKind::Information, caption);
        break;
    }
    case ExcelExportStatus::Failed:
        ShowMessage(this, FormatText(LoadText(text::ExcelExportFailed), {ExcelFailureReason(result)}),
                    MessageKind::Warning, caption);
        break;
    case ExcelExportStatus::Cancelled:
        break;
    }
}

void CExcelDlg::reject() {
    if (running_) return;
    QDialog::reject();
}

void CExcelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape are no dialog keys here: neither closes the dialog.
    if (IsDialogKey(event)) event->accept();
    else CTemplateDialog::keyPressEvent(event);
}

}  // namespace qrb
