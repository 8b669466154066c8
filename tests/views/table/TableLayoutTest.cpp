// The data table's columns: widths from the tags, hidden channels, F0 columns, the columns a
// horizontal position leaves visible and the borders the pointer grabs.
#include <gtest/gtest.h>

#include "tests/views/table/TableFixture.h"
#include "views/table/TableLayout.h"

namespace qrb {
namespace {

using test::TableRecording;

struct WidthCase {
    const char* name;
    std::u16string tag;
    int width;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

const WidthCase kWidthCases[] = {
    {"twelveLatinBytes", u"ABCDEFGHIJKL", 84},
    {"twelveBytesOfChinese", u"炉膛温度测量", 84},  // six characters of two bytes each
    {"thirteenBytes", u"ABCDEFGHIJKLM", 90},
    {"eightBytes", u"ABCDEFGH", 60},
    {"empty", u"", 60},
    // A character the code page lacks is replaced by one byte: ten letters and one emoji.
    {"unencodableCountsOneByte", u"ABCDEFGHIJ\U0001F600", 78},
};

class TagWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TagWidths, SixPixelsPerByteAndTheZeroAtLeastSixty) {
    EXPECT_EQ(TagColumnWidth(GetParam().tag), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagWidths, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return info.param.name; });

TEST(TableColumnsTest, ChannelsF0ColumnsAndTheTotal) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    SetField(fixture.recording.channels[1].tag, u"ABCDEFGHIJKL");
    fixture.recording.channels[2].shown = 0;
    TableLayout layout;
    layout.SetColumns(fixture.recording);
    // Row number, time, ch0, F0 of ch0, ch1, ch2 (hidden), its F0 (hidden with it), ch3, total.
    EXPECT_EQ(layout.Widths(), (std::vector<int>{60, 160, 60, 60, 84, 0, 0, 60, 60}));
    EXPECT_EQ(layout.DataLeft(), 220);
    EXPECT_EQ(layout.HorizontalPositions(), 4);
}

TEST(TableColumnsTest, ThirtyTwoChannelsWithF0ColumnsNeedMoreThanSixtyFourWidths) {
    TableRecording fixture(10, 0);
    ASSERT_TRUE(fixture.Loaded());
    Recording& r = fixture.recording;
    r.config.channelCount = 32;
    r.history.extraColumnCount = 32;
    for (int i = 0; i < 32; ++i) r.history.extraColumnIds[i] = uint8_t(i);
    TableLayout layout;
    layout.SetColumns(r);
    // 2 fixed + 32 channels + 32 F0 + the total.
    EXPECT_EQ(layout.Widths().size(), 67u);
}

TEST(TableColumnsTest, DraggedWidthStopsAtFivePixels) {
    TableLayout layout;
    layout.SetWidth(1, -300);
    EXPECT_EQ(layout.Width(1), 5);
    layout.SetWidth(1, 240);
    EXPECT_EQ(layout.Width(1), 240);
}

// Scrolling one channel away takes its F0 column with it; the total F0 column stays.
TEST(TableColumnsTest, HorizontalPositionsScrollWholeChannels) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    TableLayout layout;
    layout.SetColumns(fixture.recording);
    auto indexes = [&](int position) {
        std::vector<int> result;
        for (const ColumnSpan& span : layout.VisibleColumns(position, 10000)) result.push_back(span.index);
        return result;
    };
    EXPECT_EQ(indexes(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(indexes(1), (std::vector<int>{0, 1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(indexes(3), (std::vector<int>{0, 1, 7, 8}));
    std::vector<ColumnSpan> spans = layout.VisibleColumns(1, 10000);
    EXPECT_EQ(spans[2].left, 220);  // channel 1 right after the time column
    EXPECT_EQ(spans[2].right, 280);
    // Columns that start past the right edge are left out.
    EXPECT_EQ(layout.VisibleColumns(0, 281).size(), 4u);
}

TEST(TableColumnsTest, BordersGrabbedWithinTwoPixelsInTheHeaderButNotTheTotals) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    TableLayout layout;
    layout.SetColumns(fixture.recording);
    struct Grab {
        int position, x, y, column;
    };
    const Grab grabs[] = {
        {0, 60, 10, 0},  {0, 58, 39, 0},  {0, 62, 20, 0},   {0, 63, 20, -1}, {0, 60, 41, -1},
        {0, 220, 5, 1},  {0, 281, 5, 2},  {0, 340, 5, 3},   {1, 281, 5, 4},  {1, 340, 5, 5},
        {0, 520, 5, 6},  {0, 580, 5, 7},  {0, 640, 5, -1},  // the total F0 column's border
    };
    for (const Grab& g : grabs)
        EXPECT_EQ(layout.BorderAt(g.position, 2000, g.x, g.y), g.column) << g.position << " " << g.x << "," << g.y;
}

TEST(TableRectsTest, ScrollBarStripsOnTheRightAndAtTheBottom) {
    TableRects r = TableRectsFor(QSize(800, 400));
    EXPECT_EQ(r.table, QRect(0, 0, 779, 379));
    EXPECT_EQ(r.verticalBar, QRect(779, 0, 20, 379));
    EXPECT_EQ(r.horizontalBar, QRect(0, 379, 779, 20));
    EXPECT_EQ(VisibleRowSlots(379), 17);  // rows from y 40 to 379, the last one cut
    EXPECT_EQ(RowSlotAt(21), 0);
    EXPECT_EQ(RowSlotAt(20), -1);
    EXPECT_EQ(RowSlotAt(59), 0);
    EXPECT_EQ(RowSlotAt(60), 1);
}

}  // namespace
}  // namespace qrb
