// Time labels on the plot, checked by their pixels: the line at the column of the label's sample
// down to the value band's bottom, the text, date and time right of it from 4 rows below the
// band's top, each shown channel's value at its curve's row or 12 rows higher in the band's lower
// half; nothing outside the view or without a label part; the values by the channels' scales;
// the printed page's style; and overlapping labels drawn apart, on screen and on paper.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <functional>

#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/CurveValues.h"
#include "views/curve/TimeLabels.h"

namespace qrb {
namespace {

using test::CurvePlan;
using test::CurveRecording;
using test::CountInColumn;
using test::PixelColour;
using test::PixelsNear;

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 160, 0), kBlack(0, 0, 0);
constexpr uint16_t kQuarter = 16384;        // 25.0 of the range 0 … 100
constexpr uint16_t kThreeQuarters = 49151;  // 75.0
constexpr int kColumn = 300;                // the column the labels are put at

// Channel 0 constant in the band's lower half (red), channel 1 in its upper half (blue), channel 2
// hidden (green); more samples than columns, so every column has samples of its own.
CurvePlan LabelRecording() {
    CurvePlan plan;
    plan.channels = 3;
    plan.samples = 2001;
    plan.raw = [](uint32_t, int c) -> uint16_t { return c == 0 ? kQuarter : c == 1 ? kThreeQuarters : 32768; };
    return plan;
}

// Where the second of two labels put its texts: the bounding box of the pixels of `rect` near
// `colour` (every component within 60) that the picture with both labels has and the picture
// with the first alone lacks, outside the second label's line (column `line`) and row `skipRow`
// (a curve's).
QRect SecondLabelPixels(const QImage& firstAlone, const QImage& both, QRect rect, QColor colour, int line,
                        int skipRow = -1) {
    auto near = [&](QColor c) {
        return std::abs(c.red() - colour.red()) <= 60 && std::abs(c.green() - colour.green()) <= 60 &&
               std::abs(c.blue() - colour.blue()) <= 60;
    };
    QRect box;
    const QRect clipped = rect & both.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (x != line && y != skipRow && near(PixelColour(both, x, y)) && !near(PixelColour(firstAlone, x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

class TimeLabelPicture : public ::testing::Test {
protected:
    TimeLabelPicture() : fixture(LabelRecording()) {
        fixture.recording.channels[2].shown = 0;
        settings.ResetCurveSettings();
        CurveDisplaySettings& s = settings.curve;
        s.backgroundColour = 0xFFFFFF;  // the labels' complement colour is black
        s.gridColour = 0x808080;
        s.lineWidth = 1;
        s.channelColour[0] = 0x0000FF;
        s.channelColour[1] = 0xFF0000;
        s.channelColour[2] = 0x00A000;
        canvas.SetSettings(&settings);
        canvas.SetRecording(&fixture.recording);
        canvas.SetViewTimes(Store().FirstTime(), Store().LastTime());
        canvas.Layout(QSize(800, 600));
    }

    const HistoryStore& Store() const { return fixture.recording.history; }
    // The time of the sample that column x of the plot shows.
    int64_t TimeAtColumn(int x) const { return Store().TimeOfSample(canvas.PlotMapping().SampleAt(x)); }
    void Draw(const std::vector<std::pair<int64_t, std::string>>& labels) {
        fixture.SetLabels(labels);
        canvas.FullRedraw();
    }
    const QImage& Plot() const { return canvas.Buffer(CurveBuffer::PlotImage); }
    ValueBand Band() const { return ValueBand::OnScreen(Plot().height()); }
    int RowOf(uint16_t raw) const { return Band().YOfFraction(raw / 65535.0); }

    CurveRecording fixture;
    AppSettings settings;
    CurveCanvas canvas;
};

TEST_F(TimeLabelPicture, TheLineStandsAtTheColumnOfTheLabelsSampleWithTheTextsRightOfIt) {
    Draw({{TimeAtColumn(kColumn), "Start"}});
    const QImage& plot = Plot();
    const int b = Band().bottom;
    ASSERT_EQ(b, 507);
    const int curveRows = 2;  // channels 0 and 1 cross the line
    EXPECT_EQ(CountInColumn(plot, kColumn, 0, b, kBlack), b - curveRows);
    EXPECT_EQ(PixelColour(plot, kColumn, RowOf(kQuarter)), kRed);  // the curves lie over the line
    for (int beside : {kColumn - 1, kColumn + 1}) EXPECT_EQ(CountInColumn(plot, beside, 0, 495, kBlack), 0) << beside;

    // Text, date and time from x + 2, the first from the band's top + 4, 16 rows apart.
    const QRect texts = PixelsNear(plot, QRect(kColumn + 1, 0, 150, 70), kBlack);
    EXPECT_GE(texts.left(), kColumn + 2);
    EXPECT_GE(texts.top(), 7 + 4);
    for (int top : {11, 27, 43})
        EXPECT_FALSE(PixelsNear(plot, QRect(kColumn + 2, top, 150, 12), kBlack).isEmpty()) << top;
    EXPECT_LT(texts.bottom(), 43 + 13);
    EXPECT_TRUE(PixelsNear(plot, QRect(kColumn - 150, 0, 150, 70), kBlack).isEmpty());
}

TEST_F(TimeLabelPicture, AValueInTheLowerHalfStandsTwelveRowsAboveItsCurvePoint) {
    Draw({{TimeAtColumn(kColumn), "Start"}});
    const QImage& plot = Plot();
    const int lower = RowOf(kQuarter), upper = RowOf(kThreeQuarters);
    ASSERT_GT(lower, Band().top + (Band().bottom - Band().top) / 2);
    ASSERT_LT(upper, Band().top + (Band().bottom - Band().top) / 2);
    // The curve points of both channels, beside the label.
    EXPECT_EQ(PixelColour(plot, kColumn + 200, lower), kRed);
    EXPECT_EQ(PixelColour(plot, kColumn + 200, upper), kBlue);

    // "25.0" in the box from 12 rows above the curve's row; "75.0" in the box from the row.
    const QRect lowerText = PixelsNear(plot, QRect(kColumn + 1, lower - 40, 80, 80), kRed, lower);
    ASSERT_FALSE(lowerText.isEmpty());
    EXPECT_GE(lowerText.left(), kColumn + 2);
    EXPECT_GE(lowerText.top(), lower - 12);
    EXPECT_LT(lowerText.bottom(), lower);
    const QRect upperText = PixelsNear(plot, QRect(kColumn + 1, upper - 40, 80, 80), kBlue, upper);
    ASSERT_FALSE(upperText.isEmpty());
    EXPECT_GT(upperText.top(), upper);
    EXPECT_LE(upperText.bottom(), upper + 12);
    // A hidden channel has neither curve nor value.
    EXPECT_TRUE(PixelsNear(plot, plot.rect(), kGreen).isEmpty());
}

// Two labels ten columns apart (a power failure and its end): the second one's texts and values
// stand below the first one's, its line at its own column. Labels far apart stand where they
// would alone.
TEST_F(TimeLabelPicture, OverlappingLabelsAreDrawnApart) {
    const int b = Band().bottom;
    const int near = kColumn + 10, far = kColumn + 250;
    Draw({{TimeAtColumn(kColumn), "Power off"}});
    const QImage first = Plot().copy();
    const QRect firstTexts = PixelsNear(first, QRect(kColumn + 1, 0, 200, 80), kBlack);
    ASSERT_FALSE(firstTexts.isEmpty());

    Draw({{TimeAtColumn(kColumn), "Power off"}, {TimeAtColumn(near), "Power on"}});
    const QImage both = Plot().copy();
    EXPECT_EQ(CountInColumn(both, near, 0, b, kBlack), b - 2);  // the line, under the two curves
    const QRect secondTexts = SecondLabelPixels(first, both, QRect(kColumn + 1, 0, 250, 200), kBlack, near);
    ASSERT_FALSE(secondTexts.isEmpty());
    EXPECT_GE(secondTexts.left(), near + 2);
    EXPECT_GT(secondTexts.top(), firstTexts.bottom());
    EXPECT_LT(secondTexts.top(), firstTexts.bottom() + 16);  // right below them
    for (const auto& [colour, row] : {std::pair(kRed, RowOf(kQuarter)), std::pair(kBlue, RowOf(kThreeQuarters))}) {
        const QRect firstValue = PixelsNear(first, QRect(kColumn + 1, row - 40, 100, 80), colour, row);
        const QRect secondValue = SecondLabelPixels(first, both, QRect(kColumn + 1, row - 40, 100, 120), colour, near, row);
        ASSERT_FALSE(firstValue.isEmpty());
        ASSERT_FALSE(secondValue.isEmpty());
        EXPECT_GE(secondValue.left(), near + 2);
        EXPECT_GT(secondValue.top(), firstValue.bottom());
    }

    Draw({{TimeAtColumn(kColumn), "Power off"}, {TimeAtColumn(far), "Power on"}});
    const QRect farTexts = SecondLabelPixels(first, Plot(), QRect(far + 1, 0, 200, 80), kBlack, far);
    EXPECT_EQ(farTexts.top(), firstTexts.top());
}

// On paper likewise, in the page's style.
TEST_F(TimeLabelPicture, OverlappingLabelsAreDrawnApartOnPaper) {
    const QRect area(200, 150, 2600, 1700);
    const ValueBand band{70, 1700 - 212};
    canvas.SetViewTimes(fixture.TimeOf(0), fixture.TimeOf(99));
    const ViewWindow& view = canvas.View();
    const ColumnMapping mapping{view.firstSample, view.lastSample, area.width()};
    const int step = PlotColumnStep(mapping, 1);
    const TimeLabelStyle style = PaperTimeLabelStyle(settings.curve, false, band, step);  // texts black, values red, blue
    auto page = [&](const std::vector<std::pair<int64_t, std::string>>& labels) {
        fixture.SetLabels(labels);
        QImage image(3000, 2000, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawTimeLabels(painter, area, band, view, mapping, fixture.recording, StoredLabels(fixture.recording.labels),
                       fixture.recording.ShownChannels(), settings.curve, style);
        return image;
    };
    const int firstLine = area.left() + mapping.ColumnReaching(view.firstSample + 50, {step, true});
    const int line = area.left() + mapping.ColumnReaching(view.firstSample + 52, {step, true});
    ASSERT_LT(line - firstLine, 100);
    const QImage first = page({{fixture.TimeOf(50), "Power off"}});
    const QImage both = page({{fixture.TimeOf(50), "Power off"}, {fixture.TimeOf(52), "Power on"}});
    const QRect texts(firstLine + 1, area.top(), 800, area.height());
    const QRect firstTexts = PixelsNear(first, texts, kBlack);
    const QRect secondTexts = SecondLabelPixels(first, both, texts, kBlack, line);
    ASSERT_FALSE(secondTexts.isEmpty());
    EXPECT_GE(secondTexts.left(), line + 12);
    EXPECT_GT(secondTexts.top(), firstTexts.bottom());
}

// Where a label is drawn: the view's samples and the label part decide.
TEST_F(TimeLabelPicture, OnlyLabelsOfTheViewAreDrawnAndOnlyWithALabelPart) {
    struct Case {
        const char* name;
        uint32_t viewFirst, viewLast;  // samples of the view window
        int64_t labelTime;
        bool bound;
        int column;  // -1: nothing drawn
    };
    const Case cases[] = {
        {"inside the view", 0, 2000, fixture.TimeOf(1000), true, 371},  // column 371 starts at sample 1000
        {"before the view", 1000, 2000, fixture.TimeOf(999), true, -1},
        {"after the view", 0, 1000, fixture.TimeOf(1001), true, -1},
        {"at the view's end", 0, 1000, fixture.TimeOf(1000), true, 740},  // held by the column before the last
        {"without a label part", 0, 2000, fixture.TimeOf(1000), false, -1},
    };
    for (const Case& c : cases) {
        canvas.SetViewTimes(fixture.TimeOf(c.viewFirst), fixture.TimeOf(c.viewLast));
        ASSERT_EQ(canvas.View().startTime, fixture.TimeOf(c.viewFirst));
        Draw({{c.labelTime, "L"}});
        if (!c.bound) {
            fixture.recording.labels.part = nullptr;
            canvas.FullRedraw();
        }
        // The line and the texts reach the band's top rows; nothing else there is black.
        const QRect drawn = PixelsNear(Plot(), QRect(0, 0, Plot().width(), 60), kBlack);
        if (c.column < 0) {
            EXPECT_TRUE(drawn.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(drawn.left(), c.column) << c.name;
            EXPECT_EQ(CountInColumn(Plot(), c.column, 0, 60, kBlack), 60) << c.name;
        }
    }
}

// A channel's value at a label: its text and the band fraction by the channel's scale.
TEST_F(TimeLabelPicture, LabelValuesFollowTheChannelsScale) {
    Recording& r = fixture.recording;
    // Channel 1 a vacuum channel: raw 49151 of the range -3 … 3 is the exponent 1.5.
    r.channels[1].logScale = 1;
    r.channels[1].rangeLow = -3;
    r.channels[1].rangeHigh = 3;
    const int64_t t = fixture.TimeOf(10);
    struct Case {
        const char* name;
        int channel;
        std::function<void(CurveDisplaySettings&)> set;
        int64_t time;
        QString text;
        double fraction;
    };
    const Case cases[] = {
        {"percent", 0, [](CurveDisplaySettings&) {}, t, "25.0", kQuarter / 65535.0},
        {"value scale", 0, [](CurveDisplaySettings& s) { s.scale1Mode = 1; s.scale1High = 50; }, t, "25.0", 0.5},
        {"above the scale", 0, [](CurveDisplaySettings& s) { s.scale1Mode = 1; s.scale1High = 10; }, t, "25.0", 1.0},
        {"scale 2", 0,
         [](CurveDisplaySettings& s) {
             s.scale2Enabled = 1;
             s.channelScale[0] = 1;
             s.scale2High = 200;
         },
         t, "25.0", 0.125},
        {"scale 2 switched off", 0,
         [](CurveDisplaySettings& s) {
             s.channelScale[0] = 1;
             s.scale2High = 200;
         },
         t, "25.0", kQuarter / 65535.0},
        {"vacuum scale", 1,
         [](CurveDisplaySettings& s) {
             s.scale1Mode = 1;
             s.scale1Vacuum = 1;
             s.scale1High = 3;
         },
         t, QString::fromStdString(FormatExponential(std::pow(10.0, 1.5))), 0.5},
        // Channel 5 lies past the 6-byte records: its value cannot be read.
        {"not readable", 5, [](CurveDisplaySettings&) {}, t,
         QString::fromStdString(FormatChannelValue(0.0, fixture.recording.channels[5])), 0.0},
    };
    for (const Case& c : cases) {
        settings.ResetCurveSettings();
        c.set(settings.curve);
        const LabelValue value = LabelValueAt(r, settings.curve, c.channel, c.time);
        EXPECT_EQ(value.text, c.text) << c.name;
        EXPECT_NEAR(value.fraction, c.fraction, 1e-9) << c.name;
    }
}

// The printed page's style on a device of its own: the line over the page's value band only,
// the texts 12 pixels right of the line and 80 apart, a lower-half value 72 pixels higher, the
// label at a column the curves are drawn at; black in black-and-white printing.
TEST_F(TimeLabelPicture, ThePrintedPagesStyle) {
    settings.curve.backgroundColour = 0xC0C0C0;  // complement RGB(63, 63, 63)
    const QColor complement(63, 63, 63);
    const QRect area(200, 150, 2600, 1700);
    const ValueBand band{70, 1700 - 212};  // 3 mm and 9 mm at 23.6 pixels per millimetre
    // A view of 100 samples: the page's curves are drawn every 2600 / 99 = 26 columns.
    canvas.SetViewTimes(fixture.TimeOf(0), fixture.TimeOf(99));
    const ViewWindow& view = canvas.View();
    const ColumnMapping mapping{view.firstSample, view.lastSample, area.width()};
    const int step = PlotColumnStep(mapping, 1);
    ASSERT_EQ(step, 26);
    // Sample 50 is the first of the drawn column 1300, which the drawn column before it reaches
    // (on screen the label would stand at 1325, the last column showing sample 50).
    const int column = 1274;
    ASSERT_EQ(mapping.ColumnReaching(view.firstSample + 50, {step, true}), column);
    ASSERT_EQ(mapping.ColumnReaching(view.firstSample + 50, {}), 1325);
    fixture.SetLabels({{fixture.TimeOf(50), "Start"}});

    for (bool blackAndWhite : {false, true}) {
        QImage page(3000, 2000, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawTimeLabels(painter, area, band, view, mapping, fixture.recording, StoredLabels(fixture.recording.labels),
                       fixture.recording.ShownChannels(), settings.curve, PaperTimeLabelStyle(settings.curve, blackAndWhite, band, step));
        painter.end();
        const QColor line = blackAndWhite ? kBlack : complement;
        const int x = area.left() + column;
        const int top = area.top() + band.top, bottom = area.top() + band.bottom;
        EXPECT_EQ(CountInColumn(page, x, top, bottom, line), bottom - top) << blackAndWhite;
        EXPECT_NE(PixelColour(page, x, top - 1), line);
        EXPECT_NE(PixelColour(page, x, bottom), line);

        const QRect texts = PixelsNear(page, QRect(x + 1, area.top(), 600, 400), line);
        EXPECT_GE(texts.left(), x + 12);
        EXPECT_GE(texts.top(), top + 11);
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(PixelsNear(page, QRect(x + 12, top + 11 + 80 * k, 600, 72), line).isEmpty()) << k;

        const int lower = area.top() + band.YOfFraction(kQuarter / 65535.0);
        const QRect lowerText = PixelsNear(page, QRect(x + 1, lower - 200, 400, 400), blackAndWhite ? kBlack : kRed);
        ASSERT_FALSE(lowerText.isEmpty());
        EXPECT_GE(lowerText.left(), x + 2);
        EXPECT_GE(lowerText.top(), lower - 72);
        EXPECT_LT(lowerText.bottom(), lower);
        const int upper = area.top() + band.YOfFraction(kThreeQuarters / 65535.0);
        // (the label's texts end above the band's upper quarter)
        const QRect upperText = PixelsNear(page, QRect(x + 1, upper - 72, 400, 300), blackAndWhite ? kBlack : kBlue);
        ASSERT_FALSE(upperText.isEmpty());
        EXPECT_GE(upperText.top(), upper);
        EXPECT_LE(upperText.bottom(), upper + 72);
    }
}

}  // namespace
}  // namespace qrb
