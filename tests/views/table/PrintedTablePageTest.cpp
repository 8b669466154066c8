// The printed data table on images of known resolution: pages of 50 rows, the page layout in
// millimetres, the footer's page numbers, the columns that print (the screen's rule for hidden
// channels' F0 columns), a page without data columns, black values where the screen is red, and
// the header's texts in one size that fits, tags broken over two lines before they shrink.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include "model/Container.h"
#include "model/DemoRecording.h"
#include "ui/Fonts.h"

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

// ---- Header ---------------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    std::vector<std::pair<const char16_t*, const char16_t*>> columns;  // tag, unit
    bool smaller;       // smaller than the layout's text size
    int brokenAtLeast;  // columns whose tag takes two lines
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const HeaderCase kHeaderCases[] = {
    {"fourWideColumns", {{u"TT-101", u"kPa"}, {u"PT-202", u"kPa"}, {u"FT-303", u"kPa"}, {u"LT-404", u"kPa"}}, false, 0},
    {"sixteenChannels",
     {{u"炉膛温度", u"℃"}, {u"TT-102", u"℃"}, {u"环境温度", u"℃"}, {u"PT-201", u"MPa"}, {u"PT-202", u"kPa"},
      {u"FT-301", u"m3/h"}, {u"FT-302", u"t/h"}, {u"LT-401", u"%"}, {u"真空度", u"Pa"}, {u"AT-601", u"PH"},
      {u"AT-602", u"%O2"}, {u"CT-701", u"uS/cm"}, {u"Steam Flow", u"t/h"}, {u"TT-104", u"℃"}, {u"TT-105", u"℃"},
      {u"TT-106", u"℃"}},
     true, 2},
};

class PrintedHeaderFit : public ::testing::TestWithParam<HeaderCase> {};

// On A4 portrait at 300 dpi: every header text in one size, each fitting its cell with half a
// millimetre free beside the borders; a tag too wide for one line takes two (its unit a third of
// the header), so it stays larger than on one line.
TEST_P(PrintedHeaderFit, OneSizeTheLargestThatFitsTagsBrokenBeforeShrunk) {
    const HeaderCase& c = GetParam();
    const QImage page = PageImage(210, 297, 300);
    const PrintedTableLayout l = LayoutPrintedTablePage(page.size(), SurfaceOf(page).Scale(), int(c.columns.size()));
    std::vector<ColumnHeader> headers;
    for (const auto& [tag, unit] : c.columns) headers.push_back({QString::fromUtf16(tag), QString::fromUtf16(unit)});
    const PrintedHeader fitted = FitPrintedHeader(l, headers, QStringLiteral("时间"), &page);
    ASSERT_EQ(fitted.columns.size(), headers.size());
    EXPECT_EQ(fitted.pixels < l.textPixels, c.smaller);
    const QFontMetricsF metrics(PixelFont(QStringLiteral("Microsoft Yahei"), fitted.pixels), &page);
    const QFontMetricsF full(PixelFont(QStringLiteral("Microsoft Yahei"), l.textPixels), &page);
    const int inside = l.dataWidth - 2 * l.page.Mm(0.5);
    int broken = 0;
    for (size_t i = 0; i < headers.size(); ++i) {
        const QStringList& lines = fitted.columns[i];
        SCOPED_TRACE(headers[i].tag.toStdString());
        ASSERT_TRUE(lines.size() == 2 || lines.size() == 3);
        EXPECT_EQ(lines.back(), headers[i].unit);
        EXPECT_EQ(lines.mid(0, lines.size() - 1).join(QString()).remove(u' '), QString(headers[i].tag).remove(u' '));
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), inside) << line.toStdString();
        EXPECT_LE(metrics.height(), lines.size() == 3 ? 2 * l.rowHeight / 3 : l.rowHeight);
        if (lines.size() == 3) {
            ++broken;
            // Two lines hold the tag larger than one line could.
            EXPECT_GT(fitted.pixels, l.textPixels * inside / full.horizontalAdvance(headers[i].tag));
        }
    }
    EXPECT_GE(broken, c.brokenAtLeast);
}

INSTANTIATE_TEST_SUITE_P(Headers, PrintedHeaderFit, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo recording's 16 channels on paper: no header text reaches a column border.
TEST(PrintedTablePageTest, HeaderTextsKeepOffTheColumnBorders) {
    test::TempDir dir;
    Recording r;
    ASSERT_EQ(LoadRecording(r, dir.Write("demo.QRB", BuildDemoRecording())), LoadResult::Loaded);
    const RowSet rows = WholeRows(r);
    QImage page = PageImage(210, 297, 300);
    QPainter painter(&page);
    const PrintedTableLayout l = DrawPrintedTablePage(painter, SurfaceOf(page), PrintedTableSourceOf(r, rows), 1, 1);
    painter.end();
    ASSERT_EQ(l.dataColumns, 16);
    const QRect header(l.frame.left(), l.frame.top() + 3, l.frame.width(), 2 * l.rowHeight - 4);
    EXPECT_GT(CountPixels(page, QRect(l.ColumnLeft(2) + 2, header.top(), l.dataWidth - 4, header.height()), IsDark), 0);
    for (int index = 2; index < 2 + l.dataColumns - 1; ++index) {
        const int border = l.ColumnLeft(index) + l.dataWidth;
        EXPECT_EQ(CountPixels(page, QRect(border - 2, header.top(), 2, header.height()), IsDark), 0) << index;
        EXPECT_EQ(CountPixels(page, QRect(border + 1, header.top(), 2, header.height()), IsDark), 0) << index;
    }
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
