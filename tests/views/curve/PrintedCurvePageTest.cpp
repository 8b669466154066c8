// The printed curve page on images of known resolution: its millimetre layout, the information
// line, the legend and footer bands, the second scale, black-and-white printing, hidden times,
// and the curves with their channel number marks where the page's value band puts them.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/views/ViewTestSupport.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "ui/PageMetrics.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/PrintedCurvePage.h"
#include "views/curve/ViewWindow.h"

namespace qrb {
namespace {

using test::AnyPixel;
using test::AnyPixelWhere;
using test::CurvePlan;
using test::CurveRecording;
using test::PageImage;
using test::PixelColour;

// The fixture stores channel 0 as 0x0000FF and channel 2 as 0xFF0000, yet the tests expect them
// printed red and blue. The expected colours therefore read a stored channel colour with red in
// its low byte.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0), kWhite(255, 255, 255);
// Channel 0's raw value is constant at this level, so its curve is a flat line a quarter of the
// way up the page's value band in every test.
constexpr uint16_t kQuarter = 16384;  // a quarter of the range: fraction 0.25

// Covers only the three shown channels' colours, so a black-and-white page can be checked for any
// trace of colour in one scan.
bool IsChannelColour(QColor c) { return c == kRed || c == kGreen || c == kBlue; }

// Four channels: 0 constant at a quarter of its range (red), 1 green, 2 blue, 3 hidden; a page
// that shows the whole recording.
class PrintedCurvePage : public ::testing::Test {
protected:
    // Builds the recording from a sample plan before the body runs, so the channels and labels
    // exist when the settings and view are set.
    PrintedCurvePage()
        : fixture([] {
              CurvePlan plan;
              // Channels other than 0 ramp by 200 per sample, offset by 9000 per channel: channel
              // 2 at sample 100 gives 20000 + 18000 = 38000, and channel 3 peaks at 47000, inside
              // the 16-bit range.
              plan.raw = [](uint32_t k, int c) { return c == 0 ? kQuarter : uint16_t(k * 200 + uint32_t(c) * 9000); };
              return plan;
          }()) {
        Recording& r = fixture.recording;
        // Hiding channel 3 leaves three shown channels, which gives the legend its single row and
        // the control test its count of 3.
        r.channels[3].shown = 0;
        SetField(r.config.deviceName, u"Kiln-7");
        // The reset comes before the overrides below, because a reset after them would replace the
        // colours and line width the tests depend on.
        settings.ResetCurveSettings();
        settings.curve.channelColour[0] = 0x0000FF;
        settings.curve.channelColour[1] = 0x00FF00;
        settings.curve.channelColour[2] = 0xFF0000;
        settings.curve.channelColour[3] = 0x00FFFF;
        settings.curve.lineWidth = 1;
        PrintSettings& p = settings.print;
        // A colour mode of 0 prints in colour and 1 prints black and white. The legend needs
        // colour mode together with the tag flag set just after it.
        p.colourMode = 0;
        p.printChannelNumbers = 0;
        p.printChannelColourAndTag = 1;
        p.hideTime = 0;
        SetField(p.title, u"Kiln history");
        // The source holds a pointer into the fixture, which is declared first among the members
        // and so outlives it.
        source.recording = &r;
        SetView(0, 100);
        // With 10 seconds per sample, samples 0 to 100 span 1000 s. That is why the information
        // line's start and end times differ by 16 min 40 s.
        source.interval = 10;
    }

    // The source with the settings, view, labels and channels shown as they stand.
    const PrintedCurveSource& Source() {
        // Copies settings, view and labels on every call, so a test may change any of them after
        // construction and the next draw still sees the change.
        source.curve = settings.curve;
        source.print = settings.print;
        source.view = view;
        source.shown = fixture.recording.ShownChannels();
        // Labels are read from the recording each time, so a label added later through the fixture
        // reaches the printed page.
        source.SetLabels(StoredLabels(fixture.recording.labels));
        return source;
    }

    // The page drawn on an A4 landscape image at 150 dpi.
    QImage Draw(PrintedCurveLayout* layout = nullptr) {
        // Refreshes the source before drawing; without this call a drawing would use the settings
        // of the previous call.
        Source();
        // At 150 dpi a millimetre is 150 / 25.4 ≈ 5.91 pixels, so Mm(9) = 53 and Mm(12) = 70 on
        // these pages.
        QImage image = PageImage(297, 210, 150);
        QPainter painter(&image);
        const PrintedCurveLayout drawn = DrawPrintedCurvePage(painter, SurfaceOf(image), source);
        if (layout) *layout = drawn;
        return image;
    }

    // The view window of samples k0 … k1.
    void SetView(uint32_t k0, uint32_t k1) {
        // The window takes both its sample range and its time range from the fixture. Tests that
        // move only the end time make the two disagree on purpose.
        view.firstSample = fixture.SampleOf(k0);
        view.lastSample = fixture.SampleOf(k1);
        view.startTime = fixture.TimeOf(k0);
        view.endTime = fixture.TimeOf(k1);
    }

    CurveRecording fixture;
    AppSettings settings;
    ViewWindow view;
    PrintedCurveSource source;
};

TEST(PrintedCurveLayoutTest, MillimetresOfA600DpiPage) {
    const QImage page = PageImage(297, 210, 600);
    // 600 / 25.4 ≈ 23.62 pixels per millimetre.
    const float k = PixelsPerMm(page);
    EXPECT_NEAR(k, 23.6, 0.05);
    PrintSettings print;
    const PrintedCurveLayout l = LayoutPrintedCurvePage(page.size(), PageScale{k}, print, 4, false);
    // The expected pixel counts show that Mm truncates: the 10 mm margin is 236.2 pixels and gives
    // 236, and the 16 mm header and scale width is 377.9 pixels and gives 377.
    EXPECT_EQ(l.paper.left(), 236);
    EXPECT_EQ(l.paper.top(), 236);
    EXPECT_EQ(l.page.Mm(10), 236);
    EXPECT_EQ(l.header.height(), 377);
    EXPECT_EQ(l.header.left() - l.paper.left(), 377);
    EXPECT_EQ(l.curve.top(), l.header.top() + 377);
    // Nothing below the curve area without legend and footers.
    EXPECT_EQ(l.curve.top() + l.curve.height(), l.paper.top() + l.paper.height());
    // With no second scale the curve area reaches the paper's right edge.
    EXPECT_EQ(l.curve.left() + l.curve.width(), l.paper.left() + l.paper.width());
    EXPECT_TRUE(l.scale2.isEmpty());
    // The left scale fills the corner between the margin and the curve area, from the header's
    // bottom down to the curve's bottom.
    EXPECT_EQ(l.scale1, EdgeRect(236, 236 + 377, 236 + 377, l.curve.top() + l.curve.height()));
}

// A page of 7016 × 4961 pixels at 23.62 pixels per millimetre is about 297 × 210 mm. An 8 mm row
// truncates to 188 pixels.
TEST(PrintedCurveLayoutTest, FooterAndLegendBands) {
    const PageScale page{23.62f};
    const int row = page.Mm(8);
    PrintSettings print;
    struct Case {
        const char* name;
        std::vector<int> footers;  // indices holding text
        int rows;
        std::vector<int> bandRows;  // their band rows, in order
    };
    const Case cases[] = {
        {"none", {}, 0, {}},
        {"two in the first row", {0, 3}, 1, {0, 0}},
        {"both rows", {1, 6}, 2, {0, 1}},
        {"second row alone moves into the first", {4, 7}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        PrintSettings p = print;
        // Footer indices 0 to 3 belong to the first row and 4 to 7 to the second. The last case
        // shows the second row moving up to band row 0 when the first row is empty.
        for (int i : c.footers) SetField(p.footer[i], u"text");
        const PrintedCurveLayout l = LayoutPrintedCurvePage(QSize(7016, 4961), page, p, 4, false);
        EXPECT_EQ(l.footerRows, c.rows) << c.name;
        EXPECT_EQ(l.footer.height(), c.rows * row) << c.name;
        // However many rows there are, the footer band ends at the paper's bottom edge.
        EXPECT_EQ(l.footer.top() + l.footer.height(), l.paper.top() + l.paper.height()) << c.name;
        for (size_t j = 0; j < c.footers.size(); ++j) {
            EXPECT_EQ(FooterBandRow(p, c.footers[j]), c.bandRows[j]) << c.name;
            // Each footer box must lie inside the band for the row FooterBandRow assigns, so a
            // moved second row still lands inside the single-row band.
            const QRect box = l.FooterBox(c.footers[j], c.bandRows[j]);
            EXPECT_TRUE(l.footer.contains(box.center())) << c.name;
        }
    }
    // The legend: a row of 8 mm for every six shown channels, only in colour with tags.
    print.colourMode = 0;
    // The legend needs rows of up to six entries: 7 channels need 2 rows, and 32 channels need 6
    // rows, since 32 / 6 rounds up to 6.
    print.printChannelColourAndTag = 1;
    for (auto [shown, rows] : {std::pair{1, 1}, {6, 1}, {7, 2}, {32, 6}}) {
        const PrintedCurveLayout l = LayoutPrintedCurvePage(QSize(7016, 4961), page, print, shown, false);
        EXPECT_TRUE(l.legendShown);
        EXPECT_EQ(l.legend.height(), rows * row) << shown;
        // The curve area ends where the legend begins, and the last channel's cell sits in the
        // legend's last row.
        EXPECT_EQ(l.curve.top() + l.curve.height(), l.legend.top()) << shown;
        EXPECT_EQ(l.LegendCell(shown - 1).top() + row, l.legend.top() + l.legend.height()) << shown;
    }
    // Black-and-white mode, or tags turned off, each leave the legend with no height, even for 12
    // channels.
    for (auto [colourMode, tags] : {std::pair{1, 1}, {0, 0}}) {
        print.colourMode = colourMode;
        print.printChannelColourAndTag = tags;
        EXPECT_EQ(LayoutPrintedCurvePage(QSize(7016, 4961), page, print, 12, false).legend.height(), 0);
    }
}

TEST(PrintedCurveLayoutTest, SecondScaleTakesSixteenMillimetres) {
    const PageScale page{23.62f};
    PrintSettings print;
    print.colourMode = 0;
    print.printChannelColourAndTag = 1;
    const PrintedCurveLayout one = LayoutPrintedCurvePage(QSize(7016, 4961), page, print, 4, false);
    const PrintedCurveLayout two = LayoutPrintedCurvePage(QSize(7016, 4961), page, print, 4, true);
    // At this scale the second scale takes Mm(16) = 377 pixels from the curve's width alone.
    EXPECT_EQ(two.curve.width(), one.curve.width() - page.Mm(16));
    EXPECT_EQ(two.legend.width(), two.curve.width());
    EXPECT_EQ(two.scale2, EdgeRect(two.curve.left() + two.curve.width(), two.curve.top(),
                                   two.paper.left() + two.paper.width(), two.curve.top() + two.curve.height()));
    // The footer keeps the full paper width, so only the curve and the legend narrow.
    EXPECT_EQ(two.footer.width(), one.footer.width());
}

TEST_F(PrintedCurvePage, InformationLineWithAndWithoutTimes) {
    // Three shown channels fit in one legend row. Only the header band matters here.
    const PrintedCurveLayout l = LayoutPrintedCurvePage(QSize(7016, 4961), PageScale{23.62f}, settings.print, 3, false);
    const int left = l.header.left();
    std::vector<PlacedText> line = InformationLine(l, Source());
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line[0].text, QStringLiteral("开始时间：2024-03-05 08:07:09"));
    EXPECT_EQ(line[1].text, QStringLiteral("结束时间：2024-03-05 08:23:49"));
    EXPECT_EQ(line[2].text, QStringLiteral("记录间隔：10.0 秒"));
    EXPECT_EQ(line[3].text, QStringLiteral("设备：Kiln-7"));
    // The fourth position is written as Mm(140) + Mm(60) rather than Mm(200): 3306 + 1417 = 4723,
    // while Mm(200) truncates to 4724.
    const int xs[] = {left, left + l.page.Mm(70), left + l.page.Mm(140), left + l.page.Mm(140) + l.page.Mm(60)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(line[i].box.left(), xs[i]) << i;
        // Each entry fills the lower 8 mm of the 16 mm header.
        EXPECT_EQ(line[i].box.top(), l.header.top() + l.page.Mm(8)) << i;
        EXPECT_EQ(line[i].box.top() + line[i].box.height(), l.header.top() + l.header.height()) << i;
    }
    // With hidden times the two time entries are dropped, and the rest shift left into their
    // slots: the interval starts at 70 mm, the device name 60 mm after it.
    settings.print.hideTime = 1;
    line = InformationLine(l, Source());
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].box.left(), left + l.page.Mm(70));
    EXPECT_TRUE(line[0].text.startsWith(QStringLiteral("记录间隔：")));
    EXPECT_EQ(line[1].box.left(), left + l.page.Mm(70) + l.page.Mm(60));
}

TEST_F(PrintedCurvePage, HiddenTimeLeavesTheTicksWithoutTexts) {
    auto texts = [this](int hideTime) {
        settings.print.hideTime = hideTime;
        PrintedCurveLayout l;
        const QImage page = Draw(&l);
        const QRect& c = l.curve;
        const int bottom = c.top() + c.height();
        // Both strips are inset 4 pixels from the curve frame. Label texts fall between 6 mm and 4
        // pixels above the curve bottom, and ticks between 9 mm and 6 mm above it.
        const QRect labels = EdgeRect(c.left() + 4, bottom - l.page.Mm(6), c.left() + c.width() - 4, bottom - 4);
        const QRect ticks = EdgeRect(c.left() + 4, bottom - l.page.Mm(9), c.left() + c.width() - 4, bottom - l.page.Mm(6));
        // Texts are found as any dark pixel, because their rendering gives varying shades. Ticks
        // are found by their exact grey.
        return std::pair{AnyPixelWhere(page, labels, [](QColor p) { return p.lightness() < 100; }),
                         AnyPixel(page, ticks, QColor(64, 64, 64))};
    };
    EXPECT_EQ(texts(0), std::pair(true, true));
    // Hiding times removes only the texts; the tick marks stay.
    EXPECT_EQ(texts(1), std::pair(false, true));
}

TEST_F(PrintedCurvePage, CurvesStandInThePagesValueBand) {
    PrintedCurveLayout l;
    const QImage page = Draw(&l);
    const QRect& c = l.curve;
    // Channel 0 at a quarter: y = trunc((b - 9 mm) - 0.25 × (h - 12 mm)), the pen 4 pixels wide.
    const int y = c.top() + int(double(c.height() - l.page.Mm(9)) - 0.25 * double(c.height() - l.page.Mm(12)));
    // The band runs from 3 mm below the top to 9 mm above the bottom. For a 1000-pixel area at 150
    // dpi: 947 − 0.25 × 930 = 714.5, truncated to 714.
    const int x = c.left() + c.width() / 2;
    EXPECT_EQ(PixelColour(page, x, y), kRed);
    // No red 4 to 8 pixels above or below the line, so the drawn curve stays within 3 pixels of y.
    EXPECT_FALSE(AnyPixel(page, QRect(x, y - 8, 1, 5), kRed));
    EXPECT_FALSE(AnyPixel(page, QRect(x, y + 4, 1, 5), kRed));
    // The hidden channel is neither drawn nor in the legend; the others are in both.
    EXPECT_FALSE(AnyPixel(page, page.rect(), QColor(255, 255, 0)));
    // Channel 3's stored colour reads as yellow, so finding no yellow anywhere on the page shows
    // it is in neither the curve area nor the legend.
    EXPECT_TRUE(AnyPixel(page, c, kGreen));
    for (auto [j, colour] : {std::pair{0, kRed}, {1, kGreen}, {2, kBlue}})
        EXPECT_EQ(PixelColour(page, l.LegendCell(j).left() + l.page.Mm(4), l.LegendCell(j).top() + l.page.Mm(4)), colour) << j;
    EXPECT_EQ(l.legendRows, 1);
}

TEST_F(PrintedCurvePage, LegendPacksTheShownChannels) {
    // Only channel 2 of the four is shown: its entry is the first of the band's one row.
    fixture.recording.channels[0].shown = 0;
    // With channels 0 and 1 hidden too, only channel 2 remains. Its swatch must move to cell 0
    // instead of keeping a slot for each channel.
    fixture.recording.channels[1].shown = 0;
    PrintedCurveLayout l;
    const QImage page = Draw(&l);
    EXPECT_EQ(l.legendRows, 1);
    const QRect first = l.LegendCell(0);
    EXPECT_EQ(PixelColour(page, first.left() + l.page.Mm(4), first.top() + l.page.Mm(4)), kBlue);
    // The legend's blue swatch must stay above the footer band.
    EXPECT_FALSE(AnyPixel(page, l.footer, kBlue));
}

TEST_F(PrintedCurvePage, BlackAndWhitePrintsBlackCurvesAndNoLegend) {
    settings.print.colourMode = 1;
    // Tags stay on to show that black-and-white mode alone suppresses the legend.
    settings.print.printChannelColourAndTag = 1;
    PrintedCurveLayout l;
    const QImage page = Draw(&l);
    EXPECT_FALSE(l.legendShown);
    EXPECT_EQ(l.legend.height(), 0);
    EXPECT_FALSE(AnyPixelWhere(page, page.rect(), IsChannelColour));
    const QRect& c = l.curve;
    // Same quarter-height row as in colour mode; only the pen colour changes, to black.
    const int y = c.top() + int(double(c.height() - l.page.Mm(9)) - 0.25 * double(c.height() - l.page.Mm(12)));
    EXPECT_EQ(PixelColour(page, c.left() + c.width() / 2, y), kBlack);
}

TEST_F(PrintedCurvePage, SecondScalePrintsARightScale) {
    PrintedCurveLayout one, two;
    const QImage without = Draw(&one);
    // The second scale is switched on through the curve settings, not the print settings. The
    // layout still receives it.
    settings.curve.scale2Enabled = 1;
    const QImage with = Draw(&two);
    ASSERT_FALSE(two.scale2.isEmpty());
    EXPECT_EQ(two.curve.left() + two.curve.width(), one.curve.left() + one.curve.width() - one.page.Mm(16));
    EXPECT_TRUE(one.scale2.isEmpty());
    // The right scale's ticks stand at its left edge, its labels half a font height further.
    const ValueBand band = ValueBand::OnPaper(two.scale2.height(), two.page);
    // At 150 dpi the scale is Mm(16) = 94 pixels wide, so a tick is 15 pixels. Labels are searched
    // from 2 pixels past the tick to the scale's right edge, within 10 pixels of the division.
    const int tick = two.scale2.width() / 6;
    for (int i : {0, 5, 10}) {
        const int y = two.scale2.top() + band.YOfDivision(i, 10);
        EXPECT_EQ(PixelColour(with, two.scale2.left() + 3, y), kBlack) << i;
        EXPECT_TRUE(AnyPixel(with, EdgeRect(two.scale2.left() + tick + 2, y - 10, two.scale2.left() + two.scale2.width(), y + 10), kBlack)) << i;
    }
    // Without a second scale, nothing black may appear right of the paper edge.
    EXPECT_FALSE(AnyPixel(without, EdgeRect(one.paper.left() + one.paper.width() + 2, one.curve.top(), without.width(),
                                            one.curve.top() + one.curve.height()), kBlack));
}

TEST_F(PrintedCurvePage, ChannelNumbersMarkEachCurve) {
    settings.print.printChannelNumbers = 1;
    // Four time-grid columns put channel c's number at column c × width / 4.
    settings.curve.timeGridCount = 4;
    PrintedCurveLayout l;
    const QImage page = Draw(&l);
    const QRect& c = l.curve;
    // Channel 1's mark at the first column from c × width / 4: a black box of 3 × 6 mm with the
    // number in white; channel 0's at the left edge, above its constant curve.
    const int y = c.top() + int(double(c.height() - l.page.Mm(9)) - 0.25 * double(c.height() - l.page.Mm(12)));
    // Channel 0's mark is a 3 × 6 mm box whose bottom edge rests on its flat curve at the left
    // edge.
    const QRect mark0 = EdgeRect(c.left(), y - l.page.Mm(6), c.left() + l.page.Mm(3), y);
    EXPECT_EQ(PixelColour(page, mark0.left() + 3, mark0.top() + 1), kBlack);
    EXPECT_TRUE(AnyPixel(page, mark0, kWhite));
    const int x1 = c.left() + c.width() / 4;
    EXPECT_TRUE(AnyPixelWhere(page, QRect(x1, c.top(), l.page.Mm(3), c.height()), [](QColor p) { return p == kBlack; }));
    // With numbers off, the same pixel is no longer black, so the black box came from the mark and
    // not from the frame or the curve.
    settings.print.printChannelNumbers = 0;
    EXPECT_NE(PixelColour(Draw(), mark0.left() + 3, mark0.top() + 1), kBlack);
}

// A label of the view window: its line over the page's value band, at the column the page's
// curve step reaches its sample, black in black-and-white printing.
TEST_F(PrintedCurvePage, TimeLabelsStandOverTheCurves) {
    // Black-and-white printing is chosen so the label line can be counted as pure black pixels.
    settings.print.colourMode = 1;
    auto line = [this](PrintedCurveLayout& l) {
        const QImage page = Draw(&l);
        const QRect& c = l.curve;
        const ValueBand band = ValueBand::OnPaper(c.height(), l.page);
        const ColumnMapping mapping{view.firstSample, view.lastSample, c.width()};
        // The label column is found the way the page maps samples to columns, taking the first
        // column whose plot step reaches sample 50.
        const int x = c.left() + mapping.ColumnReaching(fixture.SampleOf(50), {PlotColumnStep(mapping, 1), true});
        // The line counts only if every pixel in the column over the value band is black; curves
        // crossing the column alone cannot fill it.
        return test::CountInColumn(page, x, c.top() + band.top, c.top() + band.bottom, kBlack) == band.bottom - band.top;
    };
    PrintedCurveLayout l;
    EXPECT_FALSE(line(l));
    fixture.SetLabels({{fixture.TimeOf(50), "Start"}});
    EXPECT_TRUE(line(l));
    // Only the end time moves, so the sample range still covers sample 50, but the label's time
    // lies outside the window.
    view.endTime = fixture.TimeOf(49);  // a window that ends before the label: no line
    EXPECT_FALSE(line(l));
    SetView(0, 100);
    // After the view is restored, removing the label must remove the line too. No stale line
    // should remain.
    fixture.SetLabels({});
    EXPECT_FALSE(line(l));
}

TEST_F(PrintedCurvePage, SingleSampleWindowPrintsAcrossTheWidth) {
    // The first and last samples coincide; the constant channel must still span the width, from 4
    // pixels inside the left edge to 10 pixels inside the right.
    SetView(40, 40);
    PrintedCurveLayout l;
    const QImage page = Draw(&l);
    const QRect& c = l.curve;
    const int y = c.top() + int(double(c.height() - l.page.Mm(9)) - 0.25 * double(c.height() - l.page.Mm(12)));
    EXPECT_EQ(PixelColour(page, c.left() + 4, y), kRed);
    EXPECT_EQ(PixelColour(page, c.left() + c.width() - 10, y), kRed);
}

TEST_F(PrintedCurvePage, ControlPrintsItsViewWindowAndKeepsTheScale) {
    CHistCurveCtrl control;
    control.Canvas().SetSettings(&settings);
    control.SetRecording(&fixture.recording);
    // The on-screen size differs from the page, so the printed layout must come from the page, not
    // from the widget.
    control.resize(800, 600);
    control.SetViewTimes(fixture.TimeOf(10), fixture.TimeOf(20));
    QImage page = PageImage(150, 100, 600);
    QPainter painter(&page);
    control.PrintTo(painter, SurfaceOf(page));
    painter.end();
    // After printing, the control reports the page's 600 dpi scale of about 23.62 pixels per
    // millimetre.
    EXPECT_NEAR(control.PixelsPerMm(), 23.6, 0.05);
    const PrintedCurveSource printed = PrintSourceOf(control.Canvas());
    EXPECT_EQ(printed.view.firstSample, control.Canvas().View().firstSample);
    EXPECT_EQ(printed.view.lastSample, control.Canvas().View().lastSample);
    EXPECT_EQ(printed.shown.count, 3);  // channel 4 is hidden
    // At 600 dpi the curve area starts at the 236-pixel margin plus the 377-pixel scale. Two
    // pixels inside it the page is still white.
    EXPECT_EQ(PixelColour(page, 236 + 377 + 2, 236 + 377 + 2), kWhite);  // inside the curve area
    // The frame lies on that left edge, checked 200 pixels below its top.
    EXPECT_EQ(PixelColour(page, 236 + 377, 236 + 377 + 200), kBlack);    // its frame
}

}  // namespace
}  // namespace qrb
