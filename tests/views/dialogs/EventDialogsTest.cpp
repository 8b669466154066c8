// The four event list dialogs: columns (the last one reaching the list's edge), rows from the
// recording's event lists, copying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "model/Recording.h"
#include "resources/Resources.h"
#include "tests/views/ViewTestSupport.h"
#include "views/dialogs/EventListDialogs.h"
#include "views/dialogs/EventRows.h"

namespace qrb {
namespace {

// 2024-05-06 07:08:09 in the tests' time zone (Asia/Shanghai).
constexpr int64_t kTime = 1714950489;

// Fixture recording with three channels tagged, the third in Chinese, so the rows show that tags
// pass through as Unicode; each test fills only the event list it needs.
class EventDialogs : public ::testing::Test {
protected:
    EventDialogs() {
        // The channel count bounds what is listed: the accumulation list stops at three values
        // even when a fourth is set, and an alarm on channel 40 gets an empty tag.
        r.config.channelCount = 3;
        SetField(r.channels[0].tag, u"TI-101");
        SetField(r.channels[1].tag, u"TT-102");
        SetField(r.channels[2].tag, u"压力");
    }
    Recording r;
};

// Reads every cell of every top-level row, column by column, so a test can compare the whole table
// the dialog built in one expectation.
std::vector<QStringList> Rows(const CEventListDlg& dialog) {
    std::vector<QStringList> rows;
    QTreeWidget* list = dialog.List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
        rows.push_back(cells);
    }
    return rows;
}

// One expected column: its heading as UTF-8, the horizontal alignment of the heading and of every
// cell below it, and its width in pixels as set before the dialog is shown.
struct ColumnCase {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};

// Checks the column count first, so the loop never reads past the list's columns, then each
// column's heading, width and alignment, and that clicks select whole rows.
void ExpectColumns(const CEventListDlg& dialog, const std::vector<ColumnCase>& columns) {
    QTreeWidget* list = dialog.List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        const ColumnCase& column = columns[size_t(c)];
        EXPECT_EQ(list->headerItem()->text(c), QString::fromUtf8(column.heading)) << c;
        EXPECT_EQ(list->header()->sectionSize(c), column.width) << c;
        // Only the horizontal bits are compared, so a vertical alignment flag on an item does not
        // fail the check.
        EXPECT_EQ(Qt::Alignment(list->headerItem()->textAlignment(c)) & Qt::AlignHorizontal_Mask, column.alignment) << c;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_EQ(Qt::Alignment(list->topLevelItem(i)->textAlignment(c)) & Qt::AlignHorizontal_Mask, column.alignment);
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
}

constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment C = Qt::AlignHCenter;

// Alarm entries hold time, kind, channel and state among their fields; rows are numbered from 1 in
// entry order and times print in the tests' time zone, so kTime - 60 reads 07:07:09.
TEST_F(EventDialogs, AlarmRowsShowTagKindStateAndTime) {
    r.alarms.count = 3;
    r.alarms.entries[0] = {kTime, 3, 1, 99, 1};
    r.alarms.entries[1] = {kTime - 60, 0, 1, 0, 0};   // kind 0 has no text
    r.alarms.entries[2] = {kTime - 120, 5, 40, 0, 2};  // no such kind, channel or state
    CAlarmListDlg dialog(r);
    EXPECT_EQ(dialog.TemplateId(), 182);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("报警记录"));
    ExpectColumns(dialog, {{"序号", C, 50}, {"报警通道", L, 90}, {"报警类型", C, 90}, {"报警状态", C, 90}, {"报警时间", C, 200}});
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{
                                {"1", "TT-102", "低低报", "报警", "2024-05-06 07:08:09"},
                                {"2", "TT-102", "", "消报", "2024-05-06 07:07:09"},
                                {"3", "", "", "", "2024-05-06 07:06:09"},
                            }));
}

// A linked recording lists the files' entries in time order, numbered again; entries of the same
// time keep the files' order, and each alarm's tag comes from its own file.
TEST_F(EventDialogs, LinkedFilesListsMergeInTimeOrder) {
    // Two files, each with alarms at kTime + 20 * f and kTime + 30: the merge gives A at :09, B at
    // :29, then A and B both at :39 in file order.
    Recording linked;
    for (int f = 0; f < 2; ++f) {
        auto file = std::make_unique<Recording>();
        file->config.channelCount = 3;
        // Each file starts from the fixture's tags, then renames channel 0, so the tag column
        // shows which file an alarm came from.
        std::copy(std::begin(r.channels), std::end(r.channels), std::begin(file->channels));
        SetField(file->channels[0].tag, f ? u"B-0" : u"A-0");
        file->alarms.count = 2;
        file->alarms.entries[0] = {kTime + 20 * f, 3, 0, 0, 1};
        file->alarms.entries[1] = {kTime + 30, 3, 0, 0, 0};
        file->powerRecords.count = 1;
        // File 1's outage starts a minute before file 0's, so it is listed first: the power rows
        // are sorted by time, not file by file.
        file->powerRecords.entries[0] = {kTime - 60 * f, kTime + 5};
        // Accumulation rows are not merged by time: each file gives its three channels in turn,
        // 1.500, 0.000, 0.000 and then 2.500, 0.000, 0.000.
        file->accumReport.loaded = true;
        file->accumReport.values[0] = 1.5 + f;
        linked.linkedFiles.push_back({std::move(file)});
    }
    linked.config.channelCount = 3;
    // Picks column c out of every row so the expectations stay short.
    auto column = [](const ReportRows& rows, int c) {
        QStringList cells;
        for (const QStringList& row : rows) cells << row[c];
        return cells;
    };
    const ReportRows alarms = AlarmRows(linked);
    EXPECT_EQ(column(alarms, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(alarms, 1), (QStringList{"A-0", "B-0", "A-0", "B-0"}));
    EXPECT_EQ(column(alarms, 4), (QStringList{"2024-05-06 07:08:09", "2024-05-06 07:08:29", "2024-05-06 07:08:39",
                                              "2024-05-06 07:08:39"}));
    EXPECT_EQ(column(PowerRows(linked), 1), (QStringList{"2024-05-06 07:07:09", "2024-05-06 07:08:09"}));
    // A report is a file's totals at its end: one per file, file after file.
    EXPECT_EQ(column(AccumulationRows(linked), 2), (QStringList{"1.500", "0.000", "0.000", "2.500", "0.000", "0.000"}));
}

// The outage is split into days, hours, minutes and seconds by truncating division: -3661 s gives
// 0 days, -1 hour, -1 minute, -1 second, and 2 * 86400 + 5 gives 2 days and 5 seconds.
TEST_F(EventDialogs, PowerRowsShowTheOutageWithTruncatingDivisions) {
    r.powerRecords.count = 3;
    r.powerRecords.entries[0] = {kTime, kTime + 3661};
    r.powerRecords.entries[1] = {kTime, kTime - 3661};  // power back before it failed
    r.powerRecords.entries[2] = {kTime, kTime + 2 * 86400 + 5};
    CPowerRecordDlg dialog(r);
    EXPECT_EQ(dialog.TemplateId(), 188);
    ExpectColumns(dialog, {{"序号", C, 50}, {"掉电时间", C, 180}, {"上电时间", C, 180}, {"掉电时长", C, 150}});
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{
                                {"1", "2024-05-06 07:08:09", "2024-05-06 08:09:10", "0天1小时1分1秒"},
                                {"2", "2024-05-06 07:08:09", "2024-05-06 06:07:08", "0天-1小时-1分-1秒"},
                                {"3", "2024-05-06 07:08:09", "2024-05-08 07:08:14", "2天0小时0分5秒"},
                            }));
}

// Codes 0 and 13 have texts in the default resources; 20 and 57 have none and read "unknow event".
TEST_F(EventDialogs, LogRowsShowEventTextsAndUnknownCodes) {
    const uint32_t codes[] = {0, 20, 57, 13};
    r.systemLog.count = 4;
    for (int i = 0; i < 4; ++i) r.systemLog.entries[i] = {kTime + i, codes[i]};
    CSystemLogDlg dialog(r);
    EXPECT_EQ(dialog.TemplateId(), 189);
    ExpectColumns(dialog, {{"序号", C, 50}, {"操作时间", L, 180}, {"操作事件", L, 200}});
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{
                                {"1", "2024-05-06 07:08:09", "进入组态界面"},
                                {"2", "2024-05-06 07:08:10", "unknow event"},
                                {"3", "2024-05-06 07:08:11", "unknow event"},
                                {"4", "2024-05-06 07:08:12", "清除累积报表"},
                            }));
}

// A language file without a text for an event ends the log at that entry.
TEST_F(EventDialogs, LogStopsAtAMissingEventText) {
    // Code 0 takes key 121 and code 1 the empty key 122, so the second entry ends the log and the
    // third, though known, is never listed.
    LanguageModule module;
    module.Parse("[Strings]\n121=Enter configuration\n122=\n");
    SetCurrentResources(module);
    r.systemLog.count = 3;
    r.systemLog.entries[0] = {kTime, 0};
    r.systemLog.entries[1] = {kTime, 1};
    r.systemLog.entries[2] = {kTime, 0};
    // The rows are read from a temporary dialog before the default module is put back, so later
    // tests do not see this one.
    std::vector<QStringList> rows = Rows(CSystemLogDlg(r));
    SetCurrentResources(LanguageModule());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], QStringLiteral("Enter configuration"));
}

TEST_F(EventDialogs, AccumulationListsConfiguredChannelsOnlyWithAReport) {
    EXPECT_TRUE(Rows(CAccumulDlg(r)).empty());  // no report: the headings alone
    r.accumReport.loaded = true;
    r.accumReport.values[0] = 12.5;
    r.accumReport.values[1] = 1234.5678;
    r.accumReport.values[2] = -3;
    r.accumReport.values[3] = 99;  // beyond the channel count
    CAccumulDlg dialog(r);
    EXPECT_EQ(dialog.TemplateId(), 147);
    ExpectColumns(dialog, {{"序号", L, 45}, {"通道", L, 130}, {"累积量", L, 150}});
    EXPECT_EQ(Rows(dialog), (std::vector<QStringList>{
                                {"1", "TI-101", "12.500"},
                                {"2", "TT-102", "1234.568"},
                                {"3", "压力", "-3.000"},
                            }));
}

// With an empty recording every dialog still builds its columns, at least three each, and no rows.
TEST_F(EventDialogs, EmptyListsShowTheirHeadingsOnly) {
    std::vector<std::unique_ptr<CEventListDlg>> dialogs;
    dialogs.push_back(std::make_unique<CAlarmListDlg>(r));
    dialogs.push_back(std::make_unique<CPowerRecordDlg>(r));
    dialogs.push_back(std::make_unique<CSystemLogDlg>(r));
    dialogs.push_back(std::make_unique<CAccumulDlg>(r));
    for (const auto& dialog : dialogs) {
        EXPECT_EQ(dialog->List()->topLevelItemCount(), 0) << dialog->TemplateId();
        EXPECT_GE(dialog->List()->columnCount(), 3) << dialog->TemplateId();
    }
}

// "复制" copies the whole list under its header line and leaves the dialog as it was.
TEST_F(EventDialogs, AccumulationCopyPutsTheListOnTheClipboard) {
    // The clipboard is cleared first so a stale text cannot pass; the copy is the header line and
    // each row, every cell followed by a tab and every line ended by CRLF.
    r.accumReport.loaded = true;
    r.accumReport.values[0] = 1;
    r.accumReport.values[1] = 2;
    r.accumReport.values[2] = 3;
    CAccumulDlg dialog(r);
    dialog.show();
    QApplication::clipboard()->clear();
    QTest::mouseClick(dialog.Get<QPushButton>(3), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("序号\t通道\t累积量\t\r\n"
                                                                "1\tTI-101\t1.000\t\r\n"
                                                                "2\tTT-102\t2.000\t\r\n"
                                                                "3\t压力\t3.000\t\r\n"));
    // Copying leaves the dialog open, its result still 0 and its rows in place.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);
}

// Alarm i is on channel i, so selecting rows 0 and 2 copies TI-101 and 压力 under the header line,
// and row 1 is left out.
TEST_F(EventDialogs, CtrlCCopiesTheSelectedRows) {
    r.alarms.count = 3;
    for (int i = 0; i < 3; ++i) r.alarms.entries[i] = {kTime + 60 * i, 1, uint32_t(i), 0, 1};
    CAlarmListDlg dialog(r);
    dialog.show();
    // The key click reaches the list only once the window is exposed and the list holds the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.List();
    list->setFocus();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("序号\t报警通道\t报警类型\t报警状态\t报警时间\t\r\n"
                             "1\tTI-101\t低报\t报警\t2024-05-06 07:08:09\t\r\n"
                             "3\t压力\t低报\t报警\t2024-05-06 07:10:09\t\r\n"));
}

// The dialog is built while language 1 is current; its texts stay after the default module is
// restored, and code 14, without a text there, reads "Unknown event".
TEST_F(EventDialogs, TextsFollowTheLanguageResources) {
    ASSERT_TRUE(LoadLanguageResources(1));
    r.systemLog.count = 2;
    r.systemLog.entries[0] = {kTime, 1};
    r.systemLog.entries[1] = {kTime, 14};
    CSystemLogDlg dialog(r);
    SetCurrentResources(LanguageModule());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Operation Log"));
    EXPECT_EQ(dialog.List()->headerItem()->text(2), QStringLiteral("Operation event"));
    EXPECT_EQ(Rows(dialog)[0][2], QStringLiteral("Change system time"));
    EXPECT_EQ(Rows(dialog)[1][2], QStringLiteral("Unknown event"));
    EXPECT_EQ(dialog.ControlText(control::Cancel), QStringLiteral("Cancel"));
}

// Shown, a list's last column reaches the list's right edge, never narrower than stated: the
// Russian log's longest event text fits there whole.
TEST_F(EventDialogs, TheLastColumnTakesTheRoomBesideIt) {
    // Code 10 gives the Russian log's longest event text, the one the last column must hold whole.
    ASSERT_TRUE(LoadLanguageResources(3));
    r.systemLog.count = 2;
    r.systemLog.entries[0] = {kTime, 10};  // "Очистка записей отключения питания"
    r.systemLog.entries[1] = {kTime, 0};
    CSystemLogDlg dialog(r);
    SetCurrentResources(LanguageModule());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.List();
    QHeaderView* header = list->header();
    const int columns = header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2);
    // The three sections fill the viewport, or 430 pixels, the stated widths summed, when the
    // viewport is narrower.
    EXPECT_EQ(columns, std::max(list->viewport()->width(), 50 + 180 + 200));
    EXPECT_GE(header->sectionSize(2), 200);
    const QString longest = Rows(dialog)[0][2];
    ASSERT_EQ(longest, QStringLiteral("Очистка записей отключения питания"));
    EXPECT_LT(list->fontMetrics().horizontalAdvance(longest) + 12, header->sectionSize(2));
    // A narrower first column leaves its room to the last.
    const int last = header->sectionSize(2);
    // Shrinking column 0 from 50 to 30 pixels hands the 20 pixels freed to the last column.
    header->resizeSection(0, 30);
    EXPECT_EQ(header->sectionSize(2), last + 20);
}

}  // namespace
}  // namespace qrb
