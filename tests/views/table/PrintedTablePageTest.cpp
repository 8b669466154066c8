// The printed data table on images of known resolution: pages of 50 rows, the page layout in
// millimetres, the footer's page numbers, the columns that print (the screen's rule for hidden
// channels' F0 columns), a page without data columns, and black values where the screen is red.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/views/ViewTestSupport.h"
#include "tests/views/table/TableFixture.h"
#include "ui/PageMetrics.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/PrintedTablePage.h"

namespace qrb {
namespace {

using test::CountPixels;
using test::IsDark;
using test::IsRed;
using test::PageImage;
using test::TableRecording;

RowSet WholeRows(const Recording& recording) {
    RowSet rows;
    rows.SetTimeRange(recording.history, recording.history.FirstTime(), recording.history.LastTime());
    rows.Compute(recording.history);
    return rows;
}

// Page `page` of the rows on an A4 portrait image at 150 dpi.
QImage DrawPage(const Recording& recording, const RowSet& rows, int page, PrintedTableLayout* layout = nullptr) {
    QImage image = PageImage(210, 297, 150);
    QPainter painter(&image);
    const PrintedTableLayout drawn =
        DrawPrintedTablePage(painter, SurfaceOf(image), PrintedTableSourceOf(recording, rows), page,
                             PrintedTablePageCount(rows.rowCount));
    if (layout) *layout = drawn;
    return image;
}

// Whether a cell holds text: dark pixels inside it, off its borders.
bool HasText(const QImage& image, const QRect& cell) { return CountPixels(image, cell.adjusted(3, 3, -3, -3), IsDark) > 0; }

TEST(PrintedTablePageTest, FiftyRowsAPage) {
    for (auto [rows, pages] : {std::pair{0, 1}, {1, 1}, {50, 1}, {51, 2}, {101, 3}, {250, 5}, {251, 6}})
        EXPECT_EQ(PrintedTablePageCount(rows), pages) << rows;
}

TEST(PrintedTablePageTest, FooterNamesDeviceIntervalAndPage) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    SetField(fixture.recording.config.deviceName, u"Kiln-7");
    fixture.recording.config.interval = 10;
    const PrintedTableFooter footer = TableFooterTexts(fixture.recording, 2, 5);
    EXPECT_EQ(footer.page, QStringLiteral("第 2 - 5 页"));
    EXPECT_EQ(footer.device, QStringLiteral("设备：Kiln-7"));
    EXPECT_EQ(footer.interval, QStringLiteral("记录间隔：10.0 秒"));
}

TEST(PrintedTablePageTest, LayoutInMillimetresOfA600DpiPage) {
    const QImage page = PageImage(210, 297, 600);
    const float s = PixelsPerMm(page);
    const PrintedTableLayout l = LayoutPrintedTablePage(page.size(), PageScale{s}, 5);
    EXPECT_EQ(l.frame.left(), 236);
    EXPECT_EQ(l.frame.top(), 236);
    EXPECT_EQ(l.frame.width(), page.width() - 2 * 236);
    EXPECT_EQ(l.rowHeight, l.frame.height() / 52);
    EXPECT_EQ(l.rowNumberWidth, int(15 * s));
    EXPECT_EQ(l.timeWidth, int(40 * s));
    EXPECT_EQ(l.dataWidth, (l.frame.width() - l.rowNumberWidth - l.timeWidth) / 5);
    EXPECT_EQ(l.ColumnLeft(2), 236 + l.rowNumberWidth + l.timeWidth);
    EXPECT_EQ(l.RowTop(0), 236 + 2 * l.rowHeight);
    EXPECT_EQ(l.textPixels, int(4 * s));
    EXPECT_EQ(l.titlePixels, 2 * l.textPixels);
    EXPECT_EQ(l.rowPixels, int(0.7 * l.textPixels));
    EXPECT_EQ(l.footer.top(), l.frame.top() + l.frame.height() + int(4 * s));
    // Without data columns only the row numbers and times print.
    EXPECT_EQ(LayoutPrintedTablePage(page.size(), PageScale{s}, 0).dataWidth, 0);
}

TEST(PrintedTablePageTest, ColumnsFollowTheScreensRule) {
    TableRecording fixture;  // F0 columns after channels 0 and 2, and the total
    ASSERT_TRUE(fixture.Loaded());
    Recording& r = fixture.recording;
    auto kinds = [&] {
        std::vector<std::pair<ColumnKind, int>> list;
        for (const TableColumn& c : PrintedColumns(r)) list.emplace_back(c.kind, c.channel);
        return list;
    };
    using K = ColumnKind;
    r.channels[2].shown = 0;
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::Value, 0}, {K::F0, 0}, {K::Value, 1}, {K::Value, 3}, {K::TotalF0, -1}}));
    for (int c = 0; c < 4; ++c) r.channels[c].shown = 0;
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::TotalF0, -1}}));
}

TEST(PrintedTablePageTest, PagesHoldTheirRowsInBlack) {
    TableRecording fixture(51);
    ASSERT_TRUE(fixture.Loaded());
    Recording& r = fixture.recording;
    // Every value of channel 0 reaches its alarm limit: red on screen, black on paper.
    r.channels[0].alarmCheck = 1;
    r.channels[0].limitHigh1 = 0;
    const RowSet rows = WholeRows(r);
    ASSERT_EQ(rows.rowCount, 51);
    EXPECT_EQ(PrintedTablePageCount(rows.rowCount), 2);
    PrintedTableLayout l;
    const QImage first = DrawPage(r, rows, 1, &l);
    EXPECT_EQ(CountPixels(first, first.rect(), IsRed), 0);
    EXPECT_TRUE(HasText(first, l.Cell(0, 49)));
    EXPECT_TRUE(HasText(first, l.Cell(2, 49)));
    const QImage second = DrawPage(r, rows, 2);
    EXPECT_TRUE(HasText(second, l.Cell(0, 0)));
    EXPECT_TRUE(HasText(second, l.Cell(2, 0)));
    EXPECT_FALSE(HasText(second, l.Cell(0, 1)));
    EXPECT_FALSE(HasText(second, l.Cell(1, 1)));
    // The row lines: one under the header and one above each further row; the frame 5 pixels.
    for (int k : {0, 1, 49}) EXPECT_EQ(second.pixelColor(l.frame.left() + l.frame.width() / 2, l.RowTop(k)), QColor(Qt::black)) << k;
    EXPECT_EQ(second.pixelColor(l.frame.left() + l.frame.width() / 2, l.RowTop(0) + 1), QColor(Qt::white));
    EXPECT_EQ(CountPixels(second, QRect(l.frame.left() - 3, 600, 7, 1), IsDark), 5);
}

TEST(PrintedTablePageTest, NoShownColumnPrintsNumbersAndTimes) {
    TableRecording fixture(10, 0);  // no F0 columns
    ASSERT_TRUE(fixture.Loaded());
    Recording& r = fixture.recording;
    for (int c = 0; c < 4; ++c) r.channels[c].shown = 0;
    PrintedTableLayout l;
    const QImage page = DrawPage(r, WholeRows(r), 1, &l);
    EXPECT_EQ(l.dataColumns, 0);
    EXPECT_TRUE(HasText(page, l.Cell(0, 9)));
    EXPECT_TRUE(HasText(page, l.Cell(1, 9)));
    EXPECT_FALSE(HasText(page, l.Cell(0, 10)));
    // Right of the time column: the row lines only.
    const int right = l.ColumnLeft(1) + l.timeWidth;
    EXPECT_EQ(CountPixels(page, QRect(QPoint(right + 4, l.RowTop(0) + 2), QPoint(l.frame.right() - 4, l.RowTop(1) - 2)), IsDark), 0);
}

TEST(PrintedTablePageTest, ControlPrintsItsRowsAndKeepsTheScale) {
    TableRecording fixture(60);
    ASSERT_TRUE(fixture.Loaded());
    CHistDataCtrl table;
    table.resize(800, 400);
    table.SetRecording(&fixture.recording);
    table.SetTimeRange(fixture.recording.history.FirstTime(), fixture.recording.history.LastTime());
    table.InvalidateLayout();
    QImage page = PageImage(100, 141, 600);
    QPainter painter(&page);
    table.PrintPage(painter, SurfaceOf(page), 2, 2);
    painter.end();
    EXPECT_NEAR(table.PrintScale(), 23.6, 0.05);
    const PrintedTableLayout l = LayoutPrintedTablePage(page.size(), PageScale{table.PrintScale()}, 7);
    EXPECT_TRUE(HasText(page, l.Cell(0, 9)));  // row 60
    EXPECT_FALSE(HasText(page, l.Cell(0, 10)));
}

}  // namespace
}  // namespace qrb
