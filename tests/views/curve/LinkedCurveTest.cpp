// The curve over linked pieces of a recording: the same picture as over the one file that holds
// their samples, point-sampled and with the envelope, around the boundary and over the whole span.
#include <gtest/gtest.h>

#include "model/LinkedRecording.h"
#include "tests/fixtures/SplitRecording.h"
#include "tests/views/ViewTestSupport.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveRender.h"

namespace qrb {
namespace {

// Seconds in a day.
constexpr int64_t kDay = 86400;

// pieces are the spans handed to WriteSplitDemo. envelope turns the min/max envelope on for both
// pictures.
struct PictureCase {
    const char* name;
    std::vector<test::PieceSpan> pieces;
    bool envelope;
};

class LinkedCurve : public ::testing::TestWithParam<PictureCase> {};

// Each picture is rendered twice with local settings, not the global ones: once over the 12 hours
// centred on firstTime + 3 days, and once over the whole span (nullopt bounds). The linked picture
// must equal the reference one pixel for pixel.
TEST_P(LinkedCurve, DrawsWhatTheOneFileDraws) {
    test::TempDir dir;
    const test::SplitDemo split = test::WriteSplitDemo(dir, GetParam().pieces);
    Recording linked, reference;
    ASSERT_EQ(LoadLinkedRecording(linked, split.pieces, FileAccess::Read).status, LinkStatus::Linked);
    ASSERT_EQ(LoadRecording(reference, split.reference, FileAccess::Read), LoadResult::Loaded);
    AppSettings settings;
    settings.ResetCurveSettings();
    settings.curveEnvelope = GetParam().envelope;
    const int64_t boundary = split.facts.firstTime + 3 * kDay;
    for (auto [from, to] : {std::pair<std::optional<int64_t>, std::optional<int64_t>>{boundary - 6 * 3600, boundary + 6 * 3600},
                            {std::nullopt, std::nullopt}}) {
        const QImage a = RenderCurvePicture(linked, settings, kDefaultCurveClient, from, to);
        const QImage b = RenderCurvePicture(reference, settings, kDefaultCurveClient, from, to);
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a == b) << (from ? "around the boundary" : "the whole span");
    }
}

// BackToBack leaves a 10 s gap before the second piece starts at 3 days. In the other case the
// first piece runs to 4 days − 10 s, overlapping the second by almost a day.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedCurve,
    ::testing::Values(PictureCase{"BackToBack", {{0, 3 * kDay - 10}, {3 * kDay, 7 * kDay - 10}}, false},
                      PictureCase{"OverlappingWithEnvelope", {{0, 4 * kDay - 10}, {3 * kDay, 7 * kDay - 10}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qrb
