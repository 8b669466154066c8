// The Excel export dialog: the save question with its default name, the worker and its messages,
// the busy bar while the workbook is compressed, cancelling, and a dialog that cannot be closed
// while its worker runs.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <new>
#include <thread>

#include "export/CExcelDlg.h"
#include "resources/ResourceIds.h"
#include "tests/export/ExportFixture.h"
#include "tests/views/ViewTestSupport.h"
#include "tests/xlsx/XlsxReader.h"

namespace qrb {
namespace {

using namespace std::chrono_literals;

// Answers the save question with a fixed path and remembers the default name it was offered.
class SaveAnswer {
public:
    // The hook captures this object, so it must outlive every dialog that asks the save question.
    // The earlier hook is kept so the destructor can put it back. An empty path is the answer of a
    // cancelled question, as the first save test shows.
    explicit SaveAnswer(QString path) : path_(std::move(path)) {
        previous_ = SetSaveFileHook([this](QWidget*, const SaveQuestion& question) {
            offered = question.proposedName;
            return path_;
        });
    }
    // Putting the earlier hook back lets these objects nest; locals are destroyed in reverse
    // order, so the outermost hook comes back last.
    ~SaveAnswer() { SetSaveFileHook(std::move(previous_)); }
    // Holds the proposed name of the last question asked, and stays empty if the dialog never
    // asked.
    QString offered;

private:
    QString path_;
    SaveFileHook previous_;
};

// Every message box with its caption and kind.
class Messages {
public:
    // Every message is appended, so a test that expects one message also fails if the same message
    // is shown twice.
    Messages() { previous_ = SetMessageHook([this](const MessageRecord& m) { records.push_back(m); }); }
    ~Messages() { SetMessageHook(std::move(previous_)); }
    std::vector<MessageRecord> records;

private:
    MessageHook previous_;
};

class ExcelDialog : public ::testing::Test {
protected:
    // Each test gets a fresh recording in its own folder, and rows over the whole of it: step 1,
    // ascending, 12 rows.
    void SetUp() override {
        test::BuildExportRecording(recording, dir);
        rows = test::WholeRecordingRows(recording);
    }
    // Turns a bare file name into a path inside the test's folder, which is the form the save hook
    // returns.
    QString Path(const std::string& name) const { return QString::fromStdString(dir.File(name)); }

    test::TempDir dir;
    Recording recording;
    RowSet rows;
};

TEST_F(ExcelDialog, IsBuiltFromItsTemplate) {
    CExcelDlg dialog(recording, rows);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Excel导出"));
    ASSERT_NE(dialog.Get<QProgressBar>(control::ExcelProgress), nullptr);
    ASSERT_NE(dialog.Get<QPushButton>(control::ExcelCancel), nullptr);
    EXPECT_EQ(dialog.Get<QPushButton>(control::ExcelCancel)->text(), QStringLiteral("取消"));
    // The dialog takes its size from its control template, not from a layout.
    EXPECT_EQ(dialog.size(), dialog.Controls().Size());
}

TEST_F(ExcelDialog, ClosesAtOnceWhenTheSaveQuestionIsCancelled) {
    // The empty path cancels the question, so no worker starts and no message is shown.
    SaveAnswer answer{QString()};
    Messages messages;
    // Step 3 and descending give records 11, 8, 5 and 2. Record 2 is 20 s after 22:13:20, so the
    // proposed name is 22:13:40, with underscores in place of colons.
    CExcelDlg dialog(recording, test::WholeRecordingRows(recording, 3, true));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The default name is the first sample's time, also for descending rows.
    EXPECT_EQ(answer.offered, QStringLiteral("2023-11-14 22_13_40"));
    EXPECT_TRUE(messages.records.empty());
}

TEST_F(ExcelDialog, WritesTheWorkbookAndSaysSo) {
    SaveAnswer answer{Path("out.xlsx")};
    Messages messages;
    CExcelDlg dialog(recording, rows);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The whole ascending rows begin with record 0, the recording's start.
    EXPECT_EQ(answer.offered, QStringLiteral("2023-11-14 22_13_20"));
    ASSERT_EQ(messages.records.size(), 1u);
    EXPECT_EQ(messages.records[0].text, QStringLiteral("Excel输出完成"));
    EXPECT_EQ(messages.records[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.records[0].kind, MessageKind::Information);
    std::optional<test::XlsxWorkbook> workbook = test::ReadXlsx(dir.File("out.xlsx"));
    ASSERT_TRUE(workbook);
    // The sheet has one header row plus one row per data row, so 12 + 1 = 13.
    EXPECT_EQ(workbook->sheets.at(0).rowCount, rows.rowCount + 1);
    EXPECT_EQ(workbook->sheets[0].Cell(0, 0)->text, "序号");  // the interface language's texts
}

TEST_F(ExcelDialog, SaysHowManyRowsWereWrittenWhenTheCapCutThem) {
    SaveAnswer answer{Path("out.xlsx")};
    Messages messages;
    // The injected writer stands in for the real one and writes nothing. It reports 5,000,000 of
    // 6,000,000 rows written, which is enough for the dialog to add the cap's second line.
    CExcelDlg dialog(recording, rows, nullptr, [](const Recording&, const ExcelExportRequest&, const ExcelExportProgress&) {
        return ExcelExportResult{ExcelExportStatus::Written, 5'000'000, 6'000'000, ""};
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(messages.records.size(), 1u);
    EXPECT_EQ(messages.records[0].text, QStringLiteral("Excel输出完成\n只写入了前 5000000 行（共 6000000 行）"));
}

TEST_F(ExcelDialog, AFailureSaysWhyAndNeverSaysDone) {
    // The folder "missing" is never created, so the write must fail, the dialog is rejected, and
    // no file may appear there.
    SaveAnswer answer{Path("missing/out.xlsx")};
    Messages messages;
    CExcelDlg dialog(recording, rows);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(messages.records.size(), 1u);
    EXPECT_EQ(messages.records[0].text, QStringLiteral("Excel输出失败：文件夹不存在"));
    EXPECT_EQ(messages.records[0].kind, MessageKind::Warning);
    EXPECT_FALSE(QFile::exists(Path("missing/out.xlsx")));
}

// How a writer fails, and what the user reads: the program's words for what it knows (a workbook
// the read-back found incomplete, a full disk, work that threw), never "done".
struct WriterFailure {
    // Becomes the suffix of the test's name through the name generator of the instantiation.
    const char* name;
    CExcelDlg::Writer writer;
    // The expected text, in UTF-8, compared in full.
    const char* message;
};

class ExcelDialogFailure : public ExcelDialog, public ::testing::WithParamInterface<WriterFailure> {};

TEST_P(ExcelDialogFailure, EndsTheExportWithAMessageNotTheProgram) {
    SaveAnswer answer{Path("out.xlsx")};
    Messages messages;
    // The writer comes from the parameter, so each failure case runs through the same dialog path.
    CExcelDlg dialog(recording, rows, nullptr, GetParam().writer);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(messages.records.size(), 1u);
    EXPECT_EQ(messages.records[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(messages.records[0].kind, MessageKind::Warning);
    // None of these writers creates a file, so this checks that the dialog creates none either on
    // failure.
    EXPECT_FALSE(QFile::exists(Path("out.xlsx")));
}

// A default result with only the incomplete flag set. The message names the temporary folder given
// here.
ExcelExportResult Incomplete(const Recording&, const ExcelExportRequest&, const ExcelExportProgress&) {
    ExcelExportResult result;
    result.incomplete = true;
    result.temporaryFolder = "/var/tmp";
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelDialogFailure,
    ::testing::Values(
        WriterFailure{"incomplete", Incomplete, "Excel输出失败：工作簿没有完整写入（临时文件夹 /var/tmp 或目标磁盘可能已满）"},
        WriterFailure{"diskFull",
                      [](const Recording&, const ExcelExportRequest&, const ExcelExportProgress&) {
                          ExcelExportResult result;
                          // A result carrying ENOSPC is worded as a full disk rather than as a
                          // generic failure.
                          result.errorNumber = ENOSPC;
                          return result;
                      },
                      "Excel输出失败：磁盘已满"},
        WriterFailure{"outOfMemory",
                      [](const Recording&, const ExcelExportRequest&, const ExcelExportProgress&) -> ExcelExportResult {
                          // The worker throws instead of returning. The dialog must catch the
                          // exception and show a warning; if it did not, the program would
                          // terminate.
                          throw std::bad_alloc();
                      },
                      "Excel输出失败：内存不足"},
        WriterFailure{"fileSystemError",
                      [](const Recording&, const ExcelExportRequest&, const ExcelExportProgress&) -> ExcelExportResult {
                          // A std::exception other than bad_alloc is reported as an unexpected
                          // error followed by its what() text.
                          throw std::filesystem::filesystem_error("scratch gone", std::make_error_code(std::errc::io_error));
                      },
                      "Excel输出失败：意外错误：filesystem error: scratch gone: Input/output error"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ExcelDialog, ShowsABusyBarWhileTheWorkbookIsCompressed) {
    SaveAnswer answer{Path("out.xlsx")};
    Messages messages;
    // Shared between the GUI thread and the worker. The worker spins on it, so it must be set even
    // when the check fails, or exec would never return.
    std::atomic<bool> release{false};
    CExcelDlg dialog(recording, rows, nullptr, [&](const Recording&, const ExcelExportRequest&, const ExcelExportProgress& p) {
        // Reporting a row and then closing marks the switch from row progress to compression;
        // after closing the bar should be indeterminate.
        p.row(0, 10);
        p.closing();
        while (!release) std::this_thread::sleep_for(1ms);
        return ExcelExportResult{ExcelExportStatus::Written, 10, 10, ""};
    });
    QProgressBar* bar = dialog.Get<QProgressBar>(control::ExcelProgress);
    bool busy = false;
    // A zero-delay timer on the dialog fires once exec's event loop runs. qWaitFor keeps that loop
    // turning for up to 5000 ms, so the worker's updates reach the bar.
    QTimer::singleShot(0, &dialog, [&] {
        // A bar whose minimum and maximum are both 0 is Qt's busy indicator.
        busy = QTest::qWaitFor([&] { return bar->minimum() == 0 && bar->maximum() == 0; }, 5000);
        release = true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(busy);
}

// While the worker runs, the close box, Escape and Enter leave the dialog open; its cancel button
// stops the worker, and the dialog closes without a message once the worker has ended.
TEST_F(ExcelDialog, StaysOpenWhileItsWorkerRunsUntilCancelled) {
    SaveAnswer answer{Path("out.xlsx")};
    Messages messages;
    std::atomic<bool> sawCancel{false};
    // The worker polls the dialog's cancel flag through a pointer and reports rows until the flag
    // is set.
    CExcelDlg dialog(recording, rows, nullptr, [&](const Recording&, const ExcelExportRequest&, const ExcelExportProgress& p) {
        for (uint64_t row = 0;; ++row) {
            if (p.cancel->load()) break;
            // Reporting row % 1000 of 1000 keeps the value within the bar's range; from row 1
            // onward the value is above 0.
            p.row(row % 1000, 1000);
            std::this_thread::sleep_for(1ms);
        }
        sawCancel = true;
        return ExcelExportResult{ExcelExportStatus::Cancelled, 0, 10, ""};
    });
    QProgressBar* bar = dialog.Get<QProgressBar>(control::ExcelProgress);
    bool keptOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        // Waiting for a moving bar proves the worker has started before the close attempts begin.
        bool moving = QTest::qWaitFor([&] { return bar->value() > 0; }, 5000);
        // Each of close(), Escape and Return would end a plain QDialog; while the worker runs, the
        // dialog must ignore all three.
        dialog.close();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // The 50 ms wait lets any posted close or reject be handled before visibility is checked.
        QTest::qWait(50);
        keptOpen = moving && dialog.isVisible() && dialog.IsRunning();
        // Clicking Cancel sets the flag. The worker then returns Cancelled, and the dialog is
        // rejected without a message.
        QTest::mouseClick(dialog.Get<QPushButton>(control::ExcelCancel), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(sawCancel);
    // After exec the worker is no longer running, so the dialog waited for it before returning.
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_TRUE(messages.records.empty());
}

}  // namespace
}  // namespace qrb
