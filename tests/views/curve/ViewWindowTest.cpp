// The view window's arithmetic: fractions, marker edges, samples and times kept in step, with
// their clamping; the marker's jump and drag, panning and zooming.
#include <gtest/gtest.h>

#include "tests/fixtures/Fixtures.h"
#include "views/curve/ViewWindow.h"

namespace qrb {
namespace {

constexpr int64_t T0 = 1'700'000'000;
constexpr int kBand = 1000;

// 1,001 samples every 10 s (a span of 1,000), so fractions, pixels and samples agree.
class ViewWindowTest : public ::testing::Test {
protected:
    ViewWindowTest() { test::BuildStore(store, {{0, T0, 1001, 10}}, T0, T0 + 10000); }

    SampleNumber Sample(uint32_t k) const { return SampleNumber(store.FirstSample()) + k; }
    ViewWindow Window(float start, float end) const {
        ViewWindow view;
        view.SetFractions(store, start, end, kBand);
        return view;
    }
    void ExpectWindow(const ViewWindow& view, float left, float right) const {
        EXPECT_FLOAT_EQ(view.markerLeft, left);
        EXPECT_FLOAT_EQ(view.markerRight, right);
        EXPECT_NEAR(view.startFraction, left / kBand, 1e-6);
        EXPECT_NEAR(view.endFraction, right / kBand, 1e-6);
        EXPECT_EQ(view.firstSample, Sample(uint32_t(left)));
        EXPECT_EQ(view.lastSample, Sample(uint32_t(right)));
        EXPECT_EQ(view.startTime, T0 + 10 * int64_t(left));
        EXPECT_EQ(view.endTime, T0 + 10 * int64_t(right));
    }
    // The same within the float arithmetic's slack (a sample either way).
    void ExpectWindowNear(const ViewWindow& view, float left, float right) const {
        EXPECT_NEAR(view.startFraction, left / kBand, 1e-6);
        EXPECT_NEAR(view.endFraction, right / kBand, 1e-6);
        EXPECT_NEAR(double(view.firstSample - Sample(0)), left, 1);
        EXPECT_NEAR(double(view.lastSample - Sample(0)), right, 1);
    }

    HistoryStore store;
};

TEST_F(ViewWindowTest, FractionsSetMarkersSamplesAndTimes) {
    ExpectWindow(Window(0.25f, 0.5f), 250, 500);
    ExpectWindow(Window(-0.5f, 2.0f), 0, 1000);  // held to the recording
    ViewWindow view = Window(0.25f, 0.5f);
    view.SetFractions(store, 0.5f, 0.5f, kBand);  // not below the end: ignored
    view.SetFractions(store, 0.7f, 0.2f, kBand);
    ExpectWindow(view, 250, 500);
}

TEST_F(ViewWindowTest, MarkerEdgesSetTheWindow) {
    ViewWindow view;
    view.SetMarker(store, 100, 300, kBand);
    ExpectWindow(view, 100, 300);
    view.SetMarker(store, -50, 1200, kBand);
    ExpectWindow(view, 0, 1000);
    view.SetMarker(store, 400, 400, kBand);
    ExpectWindow(view, 0, 1000);
}

TEST_F(ViewWindowTest, TimesFindTheirSamplesAndStayAsAsked) {
    ViewWindow view;
    view.SetTimes(store, T0 + 2504, T0 + 5000, kBand);
    EXPECT_EQ(view.firstSample, Sample(250));
    EXPECT_EQ(view.lastSample, Sample(500));
    EXPECT_EQ(view.startTime, T0 + 2504);  // the requested time, not the sample's
    EXPECT_FLOAT_EQ(view.markerLeft, 250);
    view.SetTimes(store, T0 - 500, T0 + 99999, kBand);
    EXPECT_EQ(view.startTime, T0);
    EXPECT_EQ(view.endTime, T0 + 10000);
    EXPECT_EQ(view.firstSample, Sample(0));
    EXPECT_EQ(view.lastSample, Sample(1000));
    view.SetTimes(store, T0 + 100, T0 + 100, kBand);  // ignored
    EXPECT_EQ(view.startTime, T0);
}

// A start after the recording's end has no run: the window sits at the recording's last sample
// instead of sample 0xFFFFFFFF, so neither the marker nor the columns leave the recording.
TEST_F(ViewWindowTest, AnEndWithoutARunStaysInsideTheRecording) {
    ViewWindow view;
    view.SetTimes(store, T0 + 10005, T0 + 10010, kBand);
    EXPECT_EQ(view.firstSample, Sample(1000));
    EXPECT_EQ(view.lastSample, Sample(1000));
    EXPECT_FLOAT_EQ(view.markerLeft, 1000);
    EXPECT_FLOAT_EQ(view.markerRight, 1000);
}

TEST(ViewWindowGapTest, ATimeInAGapTakesTheNextRunsFirstSample) {
    HistoryStore store;
    // Samples at T0 … T0 + 90, then T0 + 1000 … T0 + 1090 (newest first).
    test::BuildStore(store, {{160, T0 + 1000, 10, 10}, {0, T0, 10, 10}}, T0, T0 + 1090);
    ViewWindow view;
    view.SetTimes(store, T0 + 500, T0 + 1090, kBand);
    EXPECT_EQ(view.firstSample, SampleNumber(store.FirstSample()) + 10);
    EXPECT_EQ(view.startTime, T0 + 500);
}

TEST(ViewWindowSingleSampleTest, OneSampleIsTheWholeWindow) {
    HistoryStore store;
    test::BuildStore(store, {{0, T0, 1, 10}}, T0, T0);
    ViewWindow view;
    view.SetTimes(store, T0 - 10, T0 + 10, kBand);
    EXPECT_EQ(view.startFraction, 0);
    EXPECT_EQ(view.endFraction, 1);
    EXPECT_EQ(view.firstSample, view.lastSample);
}

TEST_F(ViewWindowTest, RelayoutFitsTheMarkerAndDefaultsToTheFirstHalf) {
    ViewWindow view;
    view.Relayout(store, 600);
    EXPECT_FLOAT_EQ(view.startFraction, 0);
    EXPECT_FLOAT_EQ(view.endFraction, 0.5f);
    EXPECT_FLOAT_EQ(view.markerRight, 300);
    view.SetFractions(store, 0.25f, 0.75f, 600);
    view.Relayout(store, 400);
    EXPECT_FLOAT_EQ(view.markerLeft, 100);
    EXPECT_FLOAT_EQ(view.markerRight, 300);
}

struct MarkerMoveCase {
    const char* name;
    float x;
    bool jump;
    float left, right;  // the marker afterwards (it starts at 400 … 600)
};

void PrintTo(const MarkerMoveCase& c, std::ostream* os) { *os << c.name; }

class MarkerMoves : public ViewWindowTest, public ::testing::WithParamInterface<MarkerMoveCase> {};

TEST_P(MarkerMoves, KeepTheLengthInsideTheBand) {
    const MarkerMoveCase& c = GetParam();
    ViewWindow view = Window(0.4f, 0.6f);
    view.MoveMarker(store, c.x, c.jump, kBand);
    ExpectWindow(view, c.left, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerMoves,
    ::testing::Values(MarkerMoveCase{"jumpLeftStartsAtTheClick", 100, true, 100, 300},
                      MarkerMoveCase{"jumpRightEndsAtTheClick", 900, true, 700, 900},
                      MarkerMoveCase{"jumpPastTheEnd", 1200, true, 800, 1000},
                      MarkerMoveCase{"clickInsideChangesNothing", 500, true, 400, 600},
                      MarkerMoveCase{"dragStartsAtX", 250, false, 250, 450},
                      MarkerMoveCase{"dragClampedAtTheRight", 950, false, 800, 1000},
                      MarkerMoveCase{"dragClampedAtTheLeft", -50, false, 0, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewWindowTest, PanKeepsTheLengthWithinTheRecording) {
    ViewWindow view = Window(0.4f, 0.6f);
    view.Pan(store, 0.1f, kBand);
    ExpectWindowNear(view, 500, 700);
    view.Pan(store, 0.5f, kBand);
    ExpectWindowNear(view, 800, 1000);
    EXPECT_EQ(view.endFraction, 1.0f);
    view.Pan(store, -0.9f, kBand);
    ExpectWindowNear(view, 0, 200);
    EXPECT_EQ(view.startFraction, 0.0f);
}

TEST_F(ViewWindowTest, ZoomChangesEachSideByTheFactorOfTheLength) {
    ViewWindow view = Window(0.2f, 0.8f);
    view.Zoom(store, -0.1f, kBand);
    EXPECT_NEAR(view.startFraction, 0.26f, 1e-6);
    EXPECT_NEAR(view.endFraction, 0.74f, 1e-6);
    EXPECT_NEAR(double(view.firstSample - Sample(0)), 260, 1);
    EXPECT_NEAR(double(view.lastSample - Sample(0)), 740, 1);
    view.Zoom(store, 0.05f, kBand);
    EXPECT_NEAR(view.startFraction, 0.26f - 0.024f, 1e-6);
    EXPECT_NEAR(view.endFraction, 0.74f + 0.024f, 1e-6);
    view.Zoom(store, 5.0f, kBand);  // past both ends: the whole recording
    ExpectWindow(view, 0, 1000);
    // A window too short to grow by its factor grows by a millionth on each side.
    ViewWindow tiny = Window(0.5f, 0.5000001f);
    tiny.Zoom(store, 0.05f, kBand);
    EXPECT_NEAR(tiny.startFraction, 0.499999f, 1e-7);
    EXPECT_NEAR(tiny.endFraction, 0.5000011f, 1e-7);
}

}  // namespace
}  // namespace qrb
