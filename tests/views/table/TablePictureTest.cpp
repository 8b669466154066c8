// The composed table: the colours of the frame, header, grid and selection, red alarm values,
// hidden columns, and rows drawn only where the row set has them.
#include <gtest/gtest.h>

#include "tests/views/table/TableFixture.h"
#include "views/table/CHistDataCtrl.h"

namespace qrb {
namespace {

using test::CountPixels;
using test::IsDark;
using test::IsRed;
using test::TableRecording;

constexpr int kFixed = 220;  // row-number (60) and time (160) columns

// A table of the fixture's whole recording, composed once.
class Picture {
public:
    explicit Picture(const Recording& recording, int64_t start, int64_t end, uint32_t step = 1) {
        table.resize(800, 400);
        table.SetRecording(&recording);
        table.SetRowStep(step);
        table.SetTimeRange(start, end);
        table.InvalidateLayout();
        table.EnsureLayout();
        table.Redraw();
    }
    explicit Picture(const Recording& recording)
        : Picture(recording, recording.history.FirstTime(), recording.history.LastTime()) {}
    const QImage& Image() const { return table.BackBuffer(); }
    QColor At(int x, int y) const { return Image().pixelColor(x, y); }
    // The cell of table row `row` (from the top) between two x positions, less its borders.
    static QRect Cell(int left, int right, int row) { return QRect(left + 2, RowSlotTop(row) + 2, right - left - 3, 17); }

    CHistDataCtrl table;
};

TEST(TablePictureTest, FrameHeaderGridAndSelectionColours) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    Picture picture(fixture.recording);
    ASSERT_EQ(picture.Image().size(), QSize(779, 379));
    EXPECT_EQ(picture.At(70, 10), QColor(192, 192, 192));        // header band
    EXPECT_EQ(picture.At(30, 270), QColor(192, 192, 192));       // row-number column, below the rows
    EXPECT_EQ(picture.At(kFixed + 3, 75), QColor(247, 247, 247));  // an unselected row
    EXPECT_EQ(picture.At(kFixed + 3, 55), QColor(202, 202, 202));  // row 0, selected from the start
    EXPECT_EQ(picture.At(400, 60), QColor(94, 94, 94));          // grid line under row 0
    EXPECT_EQ(picture.At(kFixed, 200), QColor(94, 94, 94));      // left edge of the data area
    EXPECT_EQ(picture.At(kFixed + 1, 200), QColor(Qt::black));
    EXPECT_EQ(picture.At(778, 210), QColor(Qt::black));          // outline
    EXPECT_EQ(picture.At(2, 50), QColor(94, 94, 94));            // the selected row's number cell looks pressed
    EXPECT_EQ(picture.At(2, 70), QColor(192, 192, 192));
}

// Rows appear only as far as the row set goes: ten samples with step 3 are three rows.
TEST(TablePictureTest, RowsDrawnOnlyForTheRowSet) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    Picture picture(fixture.recording, test::kTableT0, test::kTableT0 + 90, 3);
    ASSERT_EQ(picture.table.Rows().rowCount, 3);
    for (int row = 0; row < 5; ++row) {
        int text = CountPixels(picture.Image(), Picture::Cell(60, kFixed, row), IsDark);
        if (row < 3) EXPECT_GT(text, 20) << row;
        else EXPECT_EQ(text, 0) << row;
    }
}

// A range that holds no sample shows an empty table: no row, not even one of "---".
TEST(TablePictureTest, RangeWithoutSamplesShowsNoRow) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    Picture picture(fixture.recording, test::kTableT0 + 1000, test::kTableT0 + 2000);
    EXPECT_EQ(picture.table.Rows().rowCount, 0);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(CountPixels(picture.Image(), Picture::Cell(60, kFixed, row), IsDark), 0) << row;
        EXPECT_EQ(CountPixels(picture.Image(), Picture::Cell(kFixed, 280, row), IsDark), 0) << row;
    }
}

struct AlarmCase {
    const char* name;
    uint8_t alarmCheck;
    float high2, high1, low1, low2;
    bool red;
};

void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.name; }

// Channel 1 shows 961 in row 3.
const AlarmCase kAlarmCases[] = {
    {"strictlyInsideIsBlack", 1, 963, 962, 960, 959, false},
    {"equalToHigh1IsRed", 1, 963, 961, 960, 959, true},
    {"equalToHigh2IsRed", 1, 961, 962, 960, 959, true},
    {"equalToLow1IsRed", 1, 963, 962, 961, 959, true},
    {"equalToLow2IsRed", 1, 963, 962, 960, 961, true},
    {"noAlarmCheckIsNeverRed", 0, 961, 961, 961, 961, false},
};

class AlarmColours : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmColours, RedAtTheLimits) {
    const AlarmCase& c = GetParam();
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    ChannelInfo& channel = fixture.recording.channels[1];
    channel.alarmCheck = c.alarmCheck;
    channel.limitHigh2 = c.high2;
    channel.limitHigh1 = c.high1;
    channel.limitLow1 = c.low1;
    channel.limitLow2 = c.low2;
    ASSERT_EQ(test::SampleValue(3, 1), 961);
    Picture picture(fixture.recording);
    // Channel 1's column follows channel 0 and its F0 column.
    QRect cell = Picture::Cell(340, 400, 3);
    EXPECT_GT(CountPixels(picture.Image(), cell, [](const QColor& p) { return IsDark(p) || IsRed(p); }), 10);
    EXPECT_EQ(CountPixels(picture.Image(), cell, IsRed) > 10, c.red);
    // Channel 0 next to it never checks alarms.
    EXPECT_EQ(CountPixels(picture.Image(), Picture::Cell(220, 280, 3), IsRed), 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, AlarmColours, ::testing::ValuesIn(kAlarmCases),
                         [](const auto& info) { return info.param.name; });

// A hidden channel's column is 0 pixels wide and its long tag is not drawn into its neighbours.
TEST(TablePictureTest, HiddenChannelLeavesNoHeaderText) {
    TableRecording fixture;
    ASSERT_TRUE(fixture.Loaded());
    fixture.recording.channels[1].shown = 0;
    SetField(fixture.recording.channels[1].tag, u"WWWWWWWW");
    SetField(fixture.recording.channels[0].tag, u"i");
    SetField(fixture.recording.channels[2].tag, u"i");
    Picture picture(fixture.recording);
    // Channel 1 would sit at x 340, between channel 0's F0 column (280 … 340, "F0" centred at 310)
    // and channel 2 ("i" centred at 370); its tag, drawn there, would cover x 300 … 380.
    EXPECT_EQ(CountPixels(picture.Image(), QRect(322, 4, 16, 14), IsDark), 0);
    EXPECT_EQ(CountPixels(picture.Image(), QRect(343, 4, 22, 14), IsDark), 0);
    fixture.recording.channels[1].shown = 1;
    Picture withChannel(fixture.recording);
    EXPECT_GT(CountPixels(withChannel.Image(), QRect(342, 4, 56, 14), IsDark), 10);
}

}  // namespace
}  // namespace qrb
