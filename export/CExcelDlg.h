#pragma once
// The Excel export dialog (template 153): asks for the target file, writes the workbook of the data
// table's rows on a worker thread, shows its progress and offers to cancel. Every failure (the
// writer's, or work that threw) ends in a message that names its reason. It stays open until
// the worker has ended, so the recording it reads stays alive: its owner runs it modally.
#include <QString>
#include <cstdint>
#include <functional>

#include "export/ExcelWorkbook.h"
#include "model/RowSet.h"
#include "ui/BackgroundJob.h"
#include "ui/TemplateDialog.h"

namespace qrb {

class Recording;

// Why an export failed, in the interface language where the program has the words (a full disk or
// temporary folder, no permission, a file open in this program), else in the writer's.
QString ExcelFailureReason(const ExcelExportResult& result);

class CExcelDlg : public CTemplateDialog {
    Q_OBJECT
public:
    using Writer = std::function<ExcelExportResult(const Recording&, const ExcelExportRequest&, const ExcelExportProgress&)>;

    // `rows`: the data table's rows as they stand (descending, rowStep, firstSample, lastSample,
    // rowCount). The writer is the workbook writer; tests give their own.
    CExcelDlg(const Recording& recording, const RowSet& rows, QWidget* parent = nullptr,
              Writer writer = WriteExcelWorkbook);
    // Cancels a worker still running and waits for it.
    ~CExcelDlg() override;

    bool IsRunning() const { return running_; }
    const QString& Path() const { return path_; }
    // The default file name the save question offers.
    QString DefaultFileName() const;

    // While a worker runs, the dialog cannot be closed: its cancel button stops the worker.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Start();
    void OnCancel();
    void OnWorkerEnded();
    void Report(const ExcelExportResult& result);

    const Recording& recording_;
    RowSet rows_;
    Writer writer_;
    QString path_;
    bool running_ = false;
    bool started_ = false;
    ExcelExportResult result_;
    // Last: it stops the worker before the members the worker reads go.
    BackgroundJob job_;
};

}  // namespace qrb
