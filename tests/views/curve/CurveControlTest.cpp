// The curve control driven by the mouse, offscreen: hit zones frozen by a press, marker jump and
// drag, panning, the wheel, the cursor readout with its flips and alarm colour, the context menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "resources/LanguageTables.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "ui/ProfileFile.h"
#include "views/curve/CHistCurveCtrl.h"

namespace qrb {
namespace {

using test::CurvePlan;
using test::CurveRecording;
using test::PixelColour;

// The control's areas at 800 × 600: band (2, 2)–(798, 52), scale 1 (2, 54)–(52, 598), plot
// (54, 54)–(796, 598).
constexpr int kPlotLeft = 54, kPlotTop = 54;

CurvePlan Channels(int count) {
    CurvePlan plan;
    plan.channels = count;
    plan.samples = 1001;
    return plan;
}

class CurveControl : public ::testing::Test {
protected:
    explicit CurveControl(int channels = 5) : fixture(Channels(channels)) {
        CHistCurveCtrl::Shared() = {};
        Settings().ResetCurveSettings();
        Settings().curveEnvelope = false;
        control.resize(800, 600);
        control.SetRecording(&fixture.recording);
        control.SetViewTimes(Store().FirstTime(), Store().LastTime());
        control.show();
        control.EnsureLaidOut();
    }
    ~CurveControl() override { Settings().misc.language = 0; }

    const HistoryStore& Store() const { return fixture.recording.history; }
    const ViewWindow& View() const { return control.Canvas().View(); }
    const QImage& PlotBuffer() const { return control.Canvas().Buffer(CurveBuffer::Plot); }

    // A move with the given buttons held, delivered as the window system would.
    void Move(QPoint point, Qt::MouseButtons buttons = Qt::NoButton) { test::SendMouseMove(control, point, buttons); }
    void Wheel(QPoint point, int delta) {
        QWheelEvent wheel(point, control.mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&control, &wheel);
    }
    void Drag(QPoint from, QPoint to) { test::DragWithLeftButton(control, from, to); }

    CurveRecording fixture;
    CHistCurveCtrl control;
};

TEST_F(CurveControl, TheWheelZoomsOnlyOverTheMarkerOrThePlot) {
    control.Canvas().SetViewFractions(0.4f, 0.6f);
    control.RedrawView(1);
    // The marker covers band pixels 318.4 … 477.6.
    const QPoint overScale(20, 300), overBand(100, 20), overMarker(2 + 400, 20), overPlot(400, 300);
    for (QPoint nowhere : {overScale, overBand}) {
        Move(nowhere);
        Wheel(nowhere, 120);
        EXPECT_FLOAT_EQ(View().startFraction, 0.4f);
        EXPECT_FLOAT_EQ(View().endFraction, 0.6f);
    }
    Move(overMarker);
    EXPECT_EQ(control.Zone(), ZoneMarker);
    Wheel(overMarker, 120);  // away from the user: the window grows by 5 % on each side
    EXPECT_NEAR(View().startFraction, 0.39f, 1e-6);
    EXPECT_NEAR(View().endFraction, 0.61f, 1e-6);
    Move(overPlot);
    Wheel(overPlot, -120);
    EXPECT_NEAR(View().startFraction, 0.39f + 0.011f, 1e-6);
    EXPECT_NEAR(View().endFraction, 0.61f - 0.011f, 1e-6);
}

TEST_F(CurveControl, APressFreezesTheZoneUntilTheRelease) {
    control.Canvas().SetViewFractions(0.4f, 0.6f);
    control.RedrawView(1);
    const QPoint inPlot(400, 300), overMarker(2 + 500, 20);
    Move(inPlot);
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, inPlot);
    EXPECT_FALSE(control.TrackingEnabled());
    // Dragging up into the band pans the window; it does not take the marker.
    Move(overMarker, Qt::LeftButton);
    EXPECT_EQ(control.Zone(), ZonePlot);
    const float moved = float(400 - 502) / 742.0f * 0.2f;
    EXPECT_NEAR(View().startFraction, 0.4f + moved, 1e-5);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, overMarker);
    EXPECT_TRUE(control.TrackingEnabled());
    Move(overMarker);
    EXPECT_EQ(control.Zone(), ZoneOverview);  // the marker has moved away from the mouse
}

TEST_F(CurveControl, MarkerJumpAndDrag) {
    control.Canvas().SetViewFractions(0.4f, 0.6f);  // band pixels 318.4 … 477.6
    control.RedrawView(1);
    const int length = int(View().markerRight - View().markerLeft);
    // A click left of the marker: it starts at the click.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 100, 20));
    EXPECT_FLOAT_EQ(View().markerLeft, 100);
    // A click right of it: it ends at the click.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 700, 20));
    EXPECT_FLOAT_EQ(View().markerRight, 700);
    EXPECT_NEAR(View().markerRight - View().markerLeft, length, 1);
    // Grabbed 10 pixels in and dragged far right: held at the band's end.
    CHistCurveCtrl::Shared().dragAnchor = -1;
    const int grab = 2 + int(View().markerLeft) + 10;
    Drag(QPoint(grab, 20), QPoint(grab + 5000, 20));
    EXPECT_FLOAT_EQ(View().markerRight, 796);
    EXPECT_FLOAT_EQ(View().endFraction, 1.0f);
    EXPECT_EQ(View().lastSample, SampleNumber(Store().LastSample()));
}

TEST_F(CurveControl, TheOpenHandOverTheMarker) {
    control.Canvas().SetViewFractions(0.4f, 0.6f);
    control.RedrawView(1);
    Move(QPoint(2 + 400, 20));
    EXPECT_EQ(control.cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(CHistCurveCtrl::Shared().markerHover);
    // Highlighted: XOR with cyan inverts the overview's green, XOR with blue would keep it.
    EXPECT_EQ(PixelColour(control.Canvas().Buffer(CurveBuffer::Band), 400, 30).green(),
              255 - PixelColour(control.Canvas().Buffer(CurveBuffer::OverviewImage), 400, 30).green());
    Move(QPoint(400, 300));
    EXPECT_NE(control.cursor().shape(), Qt::OpenHandCursor);
    EXPECT_FALSE(CHistCurveCtrl::Shared().markerHover);
}

TEST_F(CurveControl, ReadoutOfFiveChannelsIsOneColumn) {
    Move(QPoint(kPlotLeft + 100, kPlotTop + 50));
    const ReadoutGeometry& readout = control.Canvas().LastReadout();
    EXPECT_EQ(readout.box, QRect(101, 50, 190, 6 * 18));
    EXPECT_NE(control.Canvas().cursorTime, 0);
    // Each entry's colour square in its channel's colour.
    for (int k = 0; k < 5; ++k) {
        const QRect cell = readout.Cell(k);
        EXPECT_EQ(PixelColour(PlotBuffer(), cell.left() + 9, cell.top() + 9),
                  QColor(int(Settings().curve.channelColour[k] & 0xFF), int((Settings().curve.channelColour[k] >> 8) & 0xFF),
                         int(Settings().curve.channelColour[k] >> 16)))
            << k;
    }
    ReadoutEntry entry = ReadoutEntryAt(fixture.recording, Settings().curve, 0, control.Canvas().cursorTime, false, false);
    EXPECT_TRUE(entry.text.startsWith(QStringLiteral("CH01:"))) << entry.text.toStdString();
    EXPECT_TRUE(entry.text.endsWith(QStringLiteral("u")));
}

// The readout flips left near the right edge and above near the bottom, and stays flipped until
// the far edge; the flags are shared by every curve control.
TEST_F(CurveControl, ReadoutFlipsAtTheRightAndBottomEdges) {
    const int w = 742, h = 544;
    Move(QPoint(kPlotLeft + w - 191, kPlotTop + 100));  // its right edge reaches the plot's: the next box flips
    EXPECT_EQ(control.Canvas().LastReadout().box.left(), w - 190);
    EXPECT_TRUE(CHistCurveCtrl::Shared().readoutFlip.left);
    Move(QPoint(kPlotLeft + 300, kPlotTop + 100));
    EXPECT_EQ(control.Canvas().LastReadout().box.right() + 1, 299);  // left of the cursor
    Move(QPoint(kPlotLeft + 191, kPlotTop + 100));  // its left edge reaches 0
    EXPECT_FALSE(CHistCurveCtrl::Shared().readoutFlip.left);
    Move(QPoint(kPlotLeft + 300, kPlotTop + h - 37));
    EXPECT_TRUE(CHistCurveCtrl::Shared().readoutFlip.above);
    Move(QPoint(kPlotLeft + 300, kPlotTop + 200));
    EXPECT_EQ(control.Canvas().LastReadout().box.bottom() + 1, 200);  // above the cursor
    // Over the time labels there is no readout and no cursor time.
    Move(QPoint(kPlotLeft + 300, kPlotTop + h - 20));
    EXPECT_EQ(control.Canvas().cursorTime, 0);
}

TEST_F(CurveControl, AnAlarmValueIsRed) {
    ChannelInfo& channel = fixture.recording.channels[1];
    channel.alarmCheck = 1;
    channel.limitHigh2 = 1000;
    channel.limitHigh1 = 0.5f;  // every value of the ramp but the first reaches it
    channel.limitLow1 = -1000;
    channel.limitLow2 = -1000;
    Move(QPoint(kPlotLeft + 100, kPlotTop + 50));
    const ReadoutGeometry& readout = control.Canvas().LastReadout();
    const QRect text1 = readout.Cell(1).adjusted(18, 0, 0, 0);
    const QRect text0 = readout.Cell(0).adjusted(18, 0, 0, 0);
    auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    EXPECT_TRUE(test::AnyPixelWhere(PlotBuffer(), text1, reddish));
    EXPECT_FALSE(test::AnyPixelWhere(PlotBuffer(), text0, reddish));
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 1, control.Canvas().cursorTime, false, false).alarm);
}

TEST_F(CurveControl, ACursorDisabledKeepsTheLastCursorTimeForSetStartTime) {
    Move(QPoint(kPlotLeft + 371, kPlotTop + 100));  // column 371 of 742: sample 500
    const int64_t t = control.Canvas().cursorTime;
    EXPECT_EQ(t, fixture.TimeOf(500));
    control.OnMenuCommand(2);
    EXPECT_FALSE(control.Canvas().cursorEnabled);
    Move(QPoint(kPlotLeft + 100, kPlotTop + 100));
    EXPECT_EQ(control.Canvas().cursorTime, t);
    EXPECT_EQ(PlotBuffer(), control.Canvas().Buffer(CurveBuffer::PlotImage));  // no cursor drawn
    control.OnMenuCommand(0);
    EXPECT_EQ(View().startTime, t);
    EXPECT_EQ(View().firstSample, fixture.SampleOf(500));
    EXPECT_EQ(View().endTime, Store().LastTime());
    // A cursor time of 0 (last over the time labels) sets the start to the recording's first time.
    control.OnMenuCommand(2);
    Move(QPoint(kPlotLeft + 300, kPlotTop + 540));
    EXPECT_EQ(control.Canvas().cursorTime, 0);
    control.OnMenuCommand(0);
    EXPECT_EQ(View().startTime, Store().FirstTime());
}

TEST_F(CurveControl, ContextMenuInEveryLanguage) {
    struct {
        int language;
        const char* first;
        const char* disable;
        const char* add;
    } const cases[] = {{0, "设为开始时间", "停用光标和数据", "增加时间标签"},
                       {1, "Set start time", "Disable cursors and data", "Add Time Label"},
                       {2, "設為開始時間", "停用光標和數據", "添加時間標籤"},
                       {3, "Установить как время начала", "Отключить курсор и данные", "Добавить метку времени"},
                       {7, "设为开始时间", "停用光标和数据", "增加时间标签"}};
    for (const auto& c : cases) {
        Settings().misc.language = c.language;
        std::unique_ptr<QMenu> menu(control.CreateContextMenu(nullptr));
        const QList<QAction*> actions = menu->actions();
        // The recorder's five, a separator, the measuring and export items, a separator, the envelope.
        ASSERT_EQ(actions.size(), 12);
        EXPECT_TRUE(actions[10]->isSeparator());
        EXPECT_EQ(actions[11]->data().toInt(), command::CurveEnvelope);
        EXPECT_EQ(actions[0]->text(), QString::fromUtf8(c.first)) << c.language;
        EXPECT_EQ(actions[2]->text(), QString::fromUtf8(c.disable)) << c.language;
        EXPECT_EQ(actions[3]->text(), QString::fromUtf8(c.add)) << c.language;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(actions[i]->data().toInt(), i);
        EXPECT_TRUE(actions[2]->isEnabled());
        EXPECT_FALSE(actions[3]->isEnabled());
        EXPECT_FALSE(actions[4]->isEnabled());
    }
    EXPECT_STREQ(CurveMenuText(1, 2, false), "Enable cursors and data");
}

// The envelope's item shows the option and switches it: stored in the settings file at once, the
// curve drawn again (point-sampled until the summary is built, then with the envelope).
TEST_F(CurveControl, EnvelopeItemSwitchesTheOptionForEveryCurve) {
    auto envelopeItem = [this] {
        std::unique_ptr<QMenu> menu(control.CreateContextMenu(nullptr));
        QAction* item = menu->actions().last();
        EXPECT_EQ(item->text(), LoadText(text::CurveEnvelope));
        EXPECT_TRUE(item->isCheckable());
        return item->isChecked();
    };
    EXPECT_FALSE(envelopeItem());
    control.OnMenuCommand(command::CurveEnvelope);
    EXPECT_TRUE(Settings().curveEnvelope);
    EXPECT_TRUE(envelopeItem());
    EXPECT_EQ(ReadProfileInt(ProfileFile(Settings().filePath), "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_ENVELOPE", -1), 1);
    // Nothing listens here, so the control redrew itself; the summary's news redraws it again.
    QTRY_VERIFY(control.Canvas().LastPlot().summarised > 0 && control.Canvas().LastOverview().summarised > 0);
    EXPECT_FALSE(control.Canvas().EnvelopePending());
    EXPECT_TRUE(control.EnvelopeStatusText().isEmpty());

    // With a listener (the recording window), the control leaves the redrawing to it.
    QSignalSpy switched(&control, &CHistCurveCtrl::EnvelopeSwitched);
    control.OnMenuCommand(command::CurveEnvelope);
    EXPECT_FALSE(Settings().curveEnvelope);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_GT(control.Canvas().LastPlot().summarised, 0);  // not drawn again yet
    EXPECT_EQ(ReadProfileInt(ProfileFile(Settings().filePath), "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_ENVELOPE", -1), 0);
}

// A right click in the plot opens the menu; the chosen command goes to the control.
TEST_F(CurveControl, RightClickInThePlotRunsTheChosenCommand) {
    const QPoint inPlot(400, 300);
    Move(inPlot);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            menu->setActiveAction(menu->actions().at(2));
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QTest::mouseClick(&control, Qt::RightButton, Qt::NoModifier, inPlot);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(control.Canvas().cursorEnabled);
}

class CurveControlTwenty : public CurveControl {
protected:
    CurveControlTwenty() : CurveControl(20) {}
};

TEST_F(CurveControlTwenty, ReadoutOfTwentyChannelsHasTwoNumberedColumns) {
    Move(QPoint(kPlotLeft + 100, kPlotTop + 50));
    const ReadoutGeometry& readout = control.Canvas().LastReadout();
    EXPECT_EQ(readout.columns, 2);
    EXPECT_EQ(readout.box, QRect(101, 50, 200, 17 * 18));
    const int64_t t = control.Canvas().cursorTime;
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 0, t, true, false).text.startsWith("01:"));
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 19, t, true, false).text.startsWith("20:"));
    // The 17th entry stands at the top of the second column, with channel 17's colour.
    const QRect cell = readout.Cell(16);
    EXPECT_EQ(cell.topLeft(), QPoint(201, 68));
    const uint32_t colour = Settings().curve.channelColour[16];
    EXPECT_EQ(PixelColour(PlotBuffer(), cell.left() + 9, cell.top() + 9),
              QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int(colour >> 16)));
}

TEST_F(CurveControl, ReadoutSuffixNamesTheScaleWhileTheSecondIsShown) {
    Settings().curve.scale2Enabled = 1;
    Settings().curve.channelScale[1] = 1;
    control.FullRedraw();
    const int64_t t = Store().FirstTime();
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 0, t, false, true).text.endsWith(" (标尺1)"));
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 1, t, false, true).text.endsWith(" (标尺2)"));
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 1, t, false, false).text.endsWith("u"));
    // A time no sample lies at reads "----".
    EXPECT_TRUE(ReadoutEntryAt(fixture.recording, Settings().curve, 1, t - 100, false, false).text.contains("----"));
    Settings().ResetCurveSettings();
}

}  // namespace
}  // namespace qrb
