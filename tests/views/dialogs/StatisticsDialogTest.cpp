// The statistics dialog: its span and range text, computing in slices, the rows, copying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "model/Statistics.h"
#include "tests/fixtures/RecordFixtures.h"
#include "tests/views/ViewTestSupport.h"
#include "views/dialogs/CStatisticDlg.h"

namespace qrb {
namespace {

// 2023-11-15 06:13:20 in the tests' time zone (Asia/Shanghai).
constexpr int64_t T0 = 1'700'000'000;
// Four column titles, each followed by a tab, then CRLF; copied rows use the same layout, with a
// tab after every cell.
const QString kHeaderLine = QStringLiteral("通道\t峰值\t谷值\t均值\t\r\n");

class StatisticsDialog : public ::testing::Test {
protected:
    // Three channels, the second hidden; records at T0 … T0 + 10, one a second.
    void SetUp() override {
        test::RawRecords records;
        // Record k holds k+1, -k and 100k for k = 0 … 10, so over the whole span CH1 runs 1 … 11
        // and CH3 runs 0 … 1000 in raw values.
        for (int16_t k = 0; k <= 10; ++k) records.push_back({int16_t(k + 1), int16_t(-k), int16_t(100 * k)});
        // A failed open stops the test here, before its body runs.
        ASSERT_TRUE(test::OpenRecordsAt(r, dir, records, T0, 1));
        // Channel index 1 hidden, so the statistics list only CH1 and CH3.
        r.channels[1].shown = 0;
        // One decimal makes CH3's raw values appear divided by ten, e.g. raw 1000 as "100.0".
        r.channels[2].decimals = 1;
    }
    void Compute(CStatisticDlg& dialog) {
        QTest::mouseClick(dialog.Get<QPushButton>(control::StatisticsCompute), Qt::LeftButton);
        // Computing runs in slices on the event loop, so this waits up to 10 s for IsComputing to
        // drop instead of reading the rows right after the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsComputing(); }, 10000));
    }
    static QStringList Row(const QTreeWidget& list, int i) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c) cells << list.topLevelItem(i)->text(c);
        return cells;
    }

    test::TempDir dir;
    Recording r;
};

TEST_F(StatisticsDialog, OpensOnTheRecordingsRangeAndTheGivenSpan) {
    CStatisticDlg dialog(r);
    EXPECT_EQ(dialog.TemplateId(), 142);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("峰值均值谷值统计"));
    // The range label spans the recording's first and last record times, with dashes in the time
    // part.
    EXPECT_EQ(dialog.ControlText(control::StatisticsRange),
              QStringLiteral("[2023-11-15 06-13-20]\t\t=>\t\t[2023-11-15 06-13-30]"));
    // Without SetSpan the span covers the whole recording, T0 to T0 + 10.
    EXPECT_EQ(dialog.Span(), std::make_pair(T0, T0 + 10));
    dialog.SetSpan(T0 + 3, T0 + 86400 + 7);
    EXPECT_EQ(dialog.Span(), std::make_pair(T0 + 3, T0 + 86400 + 7));
    EXPECT_EQ(dialog.Get<QDateTimeEdit>(control::StatisticsStartDate)->text(), QStringLiteral("2023-11-15"));
    // The end lies one day and 7 s after T0, so its time edit reads seven seconds past T0's time
    // of day.
    EXPECT_EQ(dialog.Get<QDateTimeEdit>(control::StatisticsEndTime)->text(), QStringLiteral("06:13:27"));
    // Nothing is computed before "统计".
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    // Progress stays at 0 until a compute starts.
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    // A local time a clock change skips (Shanghai, 1986-05-04 02:30) makes no span.
    dialog.Get<QDateTimeEdit>(control::StatisticsStartDate)->setDate(QDate(1986, 5, 4));
    dialog.Get<QDateTimeEdit>(control::StatisticsStartTime)->setTime(QTime(2, 30));
    EXPECT_EQ(dialog.Span(), std::nullopt);
}

TEST_F(StatisticsDialog, ComputeListsTheShownChannels) {
    CStatisticDlg dialog(r);
    dialog.SetSpan(T0, T0 + 10);
    Compute(dialog);
    QTreeWidget& list = *dialog.List();
    ASSERT_EQ(list.columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list.header()->sectionSize(c), 120);
        // Header titles are centred; the mask drops any vertical alignment bits before comparing.
        EXPECT_EQ(Qt::Alignment(list.headerItem()->textAlignment(c)) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // CH1 peaks at 11, falls to 1 and averages (1 + … + 11) / 11 = 6; CH3 averages raw 500, shown
    // with one decimal as 50.0.
    EXPECT_EQ(Row(list, 0), (QStringList{"CH1", "11", "1", "6"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"CH3", "100.0", "0.0", "50.0"}));
    // Progress reaches 100 once the walk has finished.
    EXPECT_EQ(dialog.ProgressBar()->value(), 100);
    // Computing again starts from nothing.
    dialog.SetSpan(T0 + 10, T0 + 10);
    Compute(dialog);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // A one-instant span at T0 + 10 holds only the last record, so peak, valley and mean all equal
    // 11, and two rows rather than four show that old rows were cleared.
    EXPECT_EQ(Row(list, 0), (QStringList{"CH1", "11", "11", "11"}));
}

TEST_F(StatisticsDialog, CopyPutsTheHeaderLineAndTheRowsOnTheClipboard) {
    CStatisticDlg dialog(r);
    // Clearing first means any text read below can only have come from the dialog.
    QApplication::clipboard()->clear();
    QTest::mouseClick(dialog.Get<QPushButton>(control::Copy), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), kHeaderLine);  // an empty list: the header line alone
    dialog.SetSpan(T0 + 1, T0);  // end before start: starting values, no average
    Compute(dialog);
    dialog.Copy();
    // No record is visited, so peak and valley keep their starting values -2000000 and 2000000 and
    // the mean cell is empty; CH3 prints them with its one decimal.
    EXPECT_EQ(QApplication::clipboard()->text(), kHeaderLine + QStringLiteral("CH1\t-2000000\t2000000\t\t\r\n"
                                                                              "CH3\t-2000000.0\t2000000.0\t\t\r\n"));
}

TEST_F(StatisticsDialog, AnIntervalThatCannotAdvanceIsRefusedWithAMessage) {
    // A zero interval could not move the walk forward, so compute must be refused before it
    // starts.
    r.history.interval = 0;
    CStatisticDlg dialog(r);
    test::CapturedMessages messages;
    QTest::mouseClick(dialog.Get<QPushButton>(control::StatisticsCompute), Qt::LeftButton);
    // Exactly one message is shown.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("记录间隔无效，无法统计")});
    EXPECT_FALSE(dialog.IsComputing());
    // After the refusal nothing is computing and no rows were added.
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
}

// Ten years at one second: the walk goes on in slices while the event loop runs, its progress
// bar moves, and closing the dialog ends it.
TEST_F(StatisticsDialog, LongSpanKeepsTheDialogResponsiveAndClosingEndsIt) {
    CStatisticDlg dialog(r);
    dialog.show();
    // Roughly 315 million one-second steps, far more than one slice, so the walk is still running
    // when the click returns.
    dialog.SetSpan(T0, T0 + 10 * 365 * 86400);
    QTest::mouseClick(dialog.Get<QPushButton>(control::StatisticsCompute), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsComputing());
    // The compute button is disabled while a walk runs, so it cannot be started twice.
    EXPECT_FALSE(dialog.Get<QPushButton>(control::StatisticsCompute)->isEnabled());
    // At least 1 percent of progress while the test waits shows that slices run as the event loop
    // turns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ProgressBar()->value() >= 1; }, 10000));
    EXPECT_TRUE(dialog.IsComputing());
    // Rows appear only when the walk ends.
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    QTest::mouseClick(dialog.Get<QPushButton>(control::Cancel), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Cancel both hides the dialog and stops the walk at once.
    EXPECT_FALSE(dialog.IsComputing());
    QTest::qWait(50);
    // After 50 ms more of event processing, no late slice has added rows.
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace qrb
