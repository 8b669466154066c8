// The table control: scrolling by bars, wheel and keys with clamping, selection by click,
// Shift+click and drag, column resizing from the header, and when the layout is recomputed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <functional>

#include "model/Container.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"
#include "tests/views/table/TableFixture.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/TableKeys.h"

namespace qrb {
namespace {

using test::TableRecording;

// Each test starts with 2000 rows at row 0: an 800 by 400 table queried over the whole recording
// before it is shown.
class DataTableTest : public ::testing::Test {
protected:
    explicit DataTableTest(uint32_t samples = 2000) : fixture(samples) {}
    void SetUp() override {
        ASSERT_TRUE(fixture.Loaded());
        table.resize(800, 400);
        table.SetRecording(&fixture.recording);
        Query(fixture.recording.history.FirstTime(), fixture.recording.history.LastTime());
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    // Mirrors a query from the page: new range, layout marked invalid, then recomputed at once.
    // Without InvalidateLayout the dragged widths and scroll row would be kept, as
    // LayoutRecomputedOnlyWhenCleared shows.
    void Query(int64_t start, int64_t end) {
        table.SetTimeRange(start, end);
        table.InvalidateLayout();
        table.EnsureLayout();
    }
    int FirstRow() const { return table.View().firstRow; }

    TableRecording fixture;
    CHistDataCtrl table;
};

// Rows clamp to 0..rowCount-1, so the last row can sit alone at the top (1999), which is also the
// bar's maximum. The horizontal position clamps to 0..3, one step per channel.
TEST_F(DataTableTest, RowPositionIsClampedAtBothEnds) {
    ASSERT_EQ(table.Rows().rowCount, 2000);
    table.ScrollToRow(-5);
    EXPECT_EQ(FirstRow(), 0);
    table.ScrollToRow(5000);
    EXPECT_EQ(FirstRow(), 1999);
    EXPECT_EQ(table.VerticalBar()->value(), 1999);
    EXPECT_EQ(table.VerticalBar()->maximum(), 1999);
    table.ScrollToPosition(10);
    EXPECT_EQ(table.View().horizontalPosition, 3);  // four channels
    table.ScrollToPosition(-1);
    EXPECT_EQ(table.View().horizontalPosition, 0);
}

// A range past the data gives zero rows; every request lands on row 0, and the bar's maximum is 0
// rather than -1.
TEST_F(DataTableTest, EmptyTableStaysAtTheFirstRow) {
    Query(test::kTableT0 + 100000, test::kTableT0 + 200000);
    ASSERT_EQ(table.Rows().rowCount, 0);
    for (int64_t row : {int64_t(-3), int64_t(0), int64_t(10)}) {
        table.ScrollToRow(row);
        EXPECT_EQ(FirstRow(), 0) << row;
    }
    table.ScrollRows(-5);
    EXPECT_EQ(FirstRow(), 0);
    EXPECT_EQ(table.VerticalBar()->maximum(), 0);
}

struct ScrollCase {
    const char* name;
    std::function<void(CHistDataCtrl&)> act;
    // The row expected at the top after one action taken from row 500.
    int firstRow;  // from 500
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

// One wheel notch is an angle delta of 120; forward moves up five rows, backward down five.
void Wheel(CHistDataCtrl& table, int delta) {
    QWheelEvent wheel(QPointF(400, 200), table.mapToGlobal(QPointF(400, 200)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&table, &wheel);
}

void BarAction(CHistDataCtrl& table, QAbstractSlider::SliderAction action) {
    table.VerticalBar()->triggerAction(action);
}

// From 500: a bar line step moves 10 rows, a page step 100, the thumb goes straight to its value,
// a wheel notch 5 and an arrow key 1.
const ScrollCase kScrollCases[] = {
    {"lineDown", [](CHistDataCtrl& t) { BarAction(t, QAbstractSlider::SliderSingleStepAdd); }, 510},
    {"lineUp", [](CHistDataCtrl& t) { BarAction(t, QAbstractSlider::SliderSingleStepSub); }, 490},
    {"pageDown", [](CHistDataCtrl& t) { BarAction(t, QAbstractSlider::SliderPageStepAdd); }, 600},
    {"pageUp", [](CHistDataCtrl& t) { BarAction(t, QAbstractSlider::SliderPageStepSub); }, 400},
    {"thumbTrack", [](CHistDataCtrl& t) { t.VerticalBar()->setSliderPosition(1234); }, 1234},
    {"wheelForward", [](CHistDataCtrl& t) { Wheel(t, 120); }, 495},
    {"wheelBackward", [](CHistDataCtrl& t) { Wheel(t, -120); }, 505},
    {"keyUp", [](CHistDataCtrl& t) { QTest::keyClick(&t, Qt::Key_Up); }, 499},
    {"keyDown", [](CHistDataCtrl& t) { QTest::keyClick(&t, Qt::Key_Down); }, 501},
};

class ScrollSteps : public DataTableTest, public ::testing::WithParamInterface<ScrollCase> {};

// Each action must move the view and the bar together and compose exactly one frame, so the bar's
// value change and the view update never cause a second redraw.
TEST_P(ScrollSteps, MoveTheRowsAndRedrawOnce) {
    table.ScrollToRow(500);
    uint64_t frames = table.FramesComposed();
    GetParam().act(table);
    EXPECT_EQ(FirstRow(), GetParam().firstRow);
    EXPECT_EQ(table.VerticalBar()->value(), GetParam().firstRow);
    EXPECT_EQ(table.FramesComposed(), frames + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScrollSteps, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return info.param.name; });

// Horizontally the line step and the page step both move one channel, and the maximum is 3.
TEST_F(DataTableTest, HorizontalBarStepsOneChannel) {
    table.HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(table.View().horizontalPosition, 1);
    table.HorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(table.View().horizontalPosition, 2);
    table.HorizontalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(table.View().horizontalPosition, 3);
}

TEST_F(DataTableTest, ScrollingToTheLastRowCostsOneRedraw) {
    uint64_t frames = table.FramesComposed();
    table.VerticalBar()->setValue(table.VerticalBar()->maximum());
    EXPECT_EQ(FirstRow(), 1999);
    EXPECT_EQ(table.FramesComposed(), frames + 1);
}

// Clicks at x 430 (inside channel 2's column, away from every border).
TEST_F(DataTableTest, ClickShiftClickAndDragSelect) {
    // With row 30 first, the expectations map y 70 to row 31, 95 to 32, 130 to 34 and 150 to 35.
    // Shift+click moves only the end; a plain press sets the anchor, and dragging carries the end
    // with the pointer.
    table.ScrollToRow(30);
    auto click = [&](int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(&table, Qt::LeftButton, modifiers, QPoint(430, y));
        return std::pair(table.View().selectionAnchor, table.View().selectionEnd);
    };
    using Selection = std::pair<int64_t, int64_t>;
    EXPECT_EQ(click(25), Selection(30, 30));  // the lower header line selects the first visible row
    EXPECT_EQ(click(95), Selection(32, 32));
    EXPECT_EQ(click(10), Selection(32, 32));  // the upper header line selects nothing
    EXPECT_EQ(click(50, Qt::ShiftModifier), Selection(32, 32));  // the first visible row moves no end
    EXPECT_EQ(click(70, Qt::ShiftModifier), Selection(32, 31));
    EXPECT_EQ(click(130, Qt::ShiftModifier), Selection(32, 34));
    QTest::mousePress(&table, Qt::LeftButton, Qt::NoModifier, QPoint(430, 50));
    QTest::mouseMove(&table, QPoint(430, 150));
    QTest::mouseRelease(&table, Qt::LeftButton, Qt::NoModifier, QPoint(430, 150));
    EXPECT_EQ(table.View().selectionAnchor, 30);
    EXPECT_EQ(table.View().selectionEnd, 35);
}

// The drag changes the width by each move's offset and holds it at 5: moving to -500 clamps it,
// and coming back 20 pixels gives 25, not the pointer's distance from the column's left edge at
// 220.
TEST_F(DataTableTest, BorderDraggedFarLeftStopsAtFivePixels) {
    test::Hover(&table, QPoint(281, 12));  // channel 0's right border
    ASSERT_EQ(table.ResizeColumn(), 2);
    EXPECT_EQ(table.cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(&table, Qt::LeftButton, Qt::NoModifier, QPoint(281, 12));
    QTest::mouseMove(&table, QPoint(-500, 12));
    EXPECT_EQ(table.Layout().Width(2), 5);
    QTest::mouseMove(&table, QPoint(-480, 12));
    EXPECT_EQ(table.Layout().Width(2), 25);
    QTest::mouseRelease(&table, Qt::LeftButton, Qt::NoModifier, QPoint(-480, 12));
    // Hovering away from any border clears ResizeColumn to -1 and restores the arrow.
    test::Hover(&table, QPoint(500, 200));
    EXPECT_EQ(table.ResizeColumn(), -1);
    EXPECT_EQ(table.cursor().shape(), Qt::ArrowCursor);
    // The composed header follows: channel 0's border now lies at 245.
    EXPECT_EQ(table.BackBuffer().pixelColor(245, 20), QColor(94, 94, 94));
}

// Dragged widths and the scroll position outlive repaints and size changes; only a new query
// (layoutValid cleared) recomputes them. The selection outlives even that.
TEST_F(DataTableTest, LayoutRecomputedOnlyWhenCleared) {
    // Selects row 2 so the selection can be checked after the layout is recomputed.
    QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, QPoint(430, 95));
    auto drag = [&](int from, int to) {  // along the upper header line, which selects nothing
        test::Hover(&table, QPoint(from, 10));
        QTest::mousePress(&table, Qt::LeftButton, Qt::NoModifier, QPoint(from, 10));
        QTest::mouseMove(&table, QPoint(to, 10));
        QTest::mouseRelease(&table, Qt::LeftButton, Qt::NoModifier, QPoint(to, 10));
    };
    // The time column grows by 40 to 200; channel 0 is then widened by 40, from 60 to 100.
    drag(220, 260);  // the time column
    drag(320, 360);  // channel 0, now from 260 to 320
    ASSERT_EQ(table.Layout().Width(1), 200);
    ASSERT_EQ(table.Layout().Width(2), 100);
    table.ScrollToRow(40);
    // Neither the resize nor the repaint recomputes the layout; only the back buffer follows the
    // new size.
    table.resize(900, 500);
    table.repaint();
    EXPECT_EQ(table.Layout().Width(2), 100);
    EXPECT_EQ(FirstRow(), 40);
    EXPECT_EQ(table.BackBuffer().size(), QSize(879, 479));
    // The next repaint recomputes the layout: channel 0 returns to its computed 60, the view goes
    // back to row 0, and the selection is kept.
    table.InvalidateLayout();
    table.repaint();
    EXPECT_TRUE(table.LayoutValid());
    EXPECT_EQ(FirstRow(), 0);
    EXPECT_EQ(table.Layout().Width(2), 60);
    EXPECT_EQ(table.Layout().Width(1), 200);  // the row-number and time columns keep theirs
    EXPECT_EQ(table.View().selectionAnchor, 2);
    EXPECT_EQ(table.View().selectionEnd, 2);
}

// ---- Keys over ten million rows -----------------------------------------------------------------

constexpr int32_t kManyRows = 10'000'000;

// A ten-million-row table of one-second records, written only at its ends (the rest of the file is
// a hole that costs no disk), in a window of 16 whole rows, scrolled to row 5,000,000 with row
// 5,000,010 selected.
class ManyRowsTable : public ::testing::Test {
protected:
    // Written once for the suite: ten million one-second records of two channels, only the first
    // and last 100 stored, each value k + c truncated to 16 bits for record k and channel c.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        path = dir->File("rows10M.QRB");
        const std::vector<test::RecordStretch> written = {{0, 100}, {uint32_t(kManyRows) - 100, 100}};
        ASSERT_TRUE(test::WriteSparseLinearHistoryFile(path, {1'700'000'000, uint32_t(kManyRows), 2}, written,
                                                       [](uint32_t k, int c) { return uint16_t(k + uint32_t(c)); }));
    }
    // dir lives on the heap so it spans exactly the suite's tests, from SetUpTestSuite to here.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Each test loads its own Recording from the shared file, sets two shown channels and queries
    // the whole range. The 16 whole row slots asserted below underlie every key expectation.
    void SetUp() override {
        ASSERT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
        recording.config.deviceType = 2;
        recording.config.channelCount = 2;
        for (int c = 0; c < 2; ++c) recording.channels[c].shown = 1;
        table.resize(800, 400);
        table.SetRecording(&recording);
        table.SetTimeRange(recording.history.FirstTime(), recording.history.LastTime());
        table.InvalidateLayout();
        table.EnsureLayout();
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        ASSERT_EQ(table.Rows().rowCount, kManyRows);
        ASSERT_EQ(WholeRowSlots(table.Rects().table.height()), 16);
        // ShowView sets the start directly: row 5,000,000 at the top, selection collapsed at
        // 5,000,010.
        TableView start;
        start.firstRow = 5'000'000;
        start.selectionAnchor = start.selectionEnd = 5'000'010;
        table.ShowView(start);
    }

    // Shared by every test in the suite, set only in SetUpTestSuite.
    static test::TempDir* dir;
    static std::string path;
    Recording recording;
    CHistDataCtrl table;
};

test::TempDir* ManyRowsTable::dir = nullptr;
std::string ManyRowsTable::path;

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int32_t firstRow;
    int64_t selectionEnd;  // the anchor stays at 5,000,010
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier, kCtrl = Qt::ControlModifier;

// With 16 slots: Page Down adds 16, and End puts row 9,999,999 at the bottom, first row 9,999,984.
// Shift+Page Down moves the end to 5,000,026 and scrolls just enough to show it at the bottom:
// 5,000,026 - 15 = 5,000,011. Shift+Page Up moves the end to 4,999,994, which becomes the top row.
// Ctrl changes nothing for Home and End.
const KeyCase kKeyCases[] = {
    {"home", Qt::Key_Home, kNone, 0, 5'000'010},
    {"end", Qt::Key_End, kNone, kManyRows - 16, 5'000'010},  // the last row at the window's bottom
    {"pageDown", Qt::Key_PageDown, kNone, 5'000'016, 5'000'010},
    {"pageUp", Qt::Key_PageUp, kNone, 4'999'984, 5'000'010},
    {"ctrlHome", Qt::Key_Home, kCtrl, 0, 5'000'010},
    {"ctrlEnd", Qt::Key_End, kCtrl, kManyRows - 16, 5'000'010},
    {"shiftHome", Qt::Key_Home, kShift, 0, 0},
    {"shiftEnd", Qt::Key_End, kShift, kManyRows - 16, kManyRows - 1},
    {"shiftPageDown", Qt::Key_PageDown, kShift, 5'000'011, 5'000'026},  // the end comes into view
    {"shiftPageUp", Qt::Key_PageUp, kShift, 4'999'994, 4'999'994},
    {"ctrlShiftHome", Qt::Key_Home, kCtrl | kShift, 0, 0},
    {"ctrlShiftEnd", Qt::Key_End, kCtrl | kShift, kManyRows - 16, kManyRows - 1},
};

class TableKeys : public ManyRowsTable, public ::testing::WithParamInterface<KeyCase> {};

// Even over ten million rows one key press lands on its row in one composed frame, and the anchor
// never moves.
TEST_P(TableKeys, ReachTheirRowInOneRedraw) {
    const KeyCase& k = GetParam();
    const uint64_t frames = table.FramesComposed();
    QTest::keyClick(&table, k.key, k.modifiers);
    EXPECT_EQ(table.View().firstRow, k.firstRow);
    EXPECT_EQ(table.VerticalBar()->value(), k.firstRow);
    EXPECT_EQ(table.View().selectionAnchor, 5'000'010);
    EXPECT_EQ(table.View().selectionEnd, k.selectionEnd);
    EXPECT_EQ(table.FramesComposed(), frames + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, TableKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At the ends the keys stop: Page Down on the last screen and Page Up on the first stay, and a
// selection end past the rows comes back to them.
TEST(TableKeysTest, StopAtTheEnds) {
    TableView last;
    last.firstRow = 84;
    EXPECT_EQ(ViewAfterKey(last, Qt::Key_PageDown, Qt::NoModifier, 100, 16)->firstRow, 84);
    TableView scrolledPast;  // the scroll bar goes as far as the last row alone
    scrolledPast.firstRow = 99;
    EXPECT_EQ(ViewAfterKey(scrolledPast, Qt::Key_PageDown, Qt::NoModifier, 100, 16)->firstRow, 99);
    EXPECT_EQ(ViewAfterKey(scrolledPast, Qt::Key_End, Qt::NoModifier, 100, 16)->firstRow, 84);
    TableView first;
    EXPECT_EQ(ViewAfterKey(first, Qt::Key_PageUp, Qt::NoModifier, 100, 16)->firstRow, 0);
    TableView shortTable;
    EXPECT_EQ(ViewAfterKey(shortTable, Qt::Key_End, Qt::NoModifier, 10, 16)->firstRow, 0);
    shortTable.selectionEnd = 500;
    EXPECT_EQ(ViewAfterKey(shortTable, Qt::Key_PageDown, Qt::ShiftModifier, 10, 16)->selectionEnd, 9);
    EXPECT_FALSE(ViewAfterKey(first, Qt::Key_Left, Qt::NoModifier, 100, 16));
    EXPECT_FALSE(ViewAfterKey(first, Qt::Key_Home, Qt::AltModifier, 100, 16));
}

}  // namespace
}  // namespace qrb
