// The curve's menu commands on time labels, over the demo recording: adding a label at the
// cursor's time (drawn at the cursor's column once the dialog ends with OK) and the label manager
// (the plot drawn again when it closes), both run while the editor holds the recording, both
// changing the labels through the recording's editor. Without an editor they are not offered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "model/DemoRecording.h"
#include "resources/ResourceIds.h"
#include "tests/views/TestEditor.h"
#include "tests/views/ViewTestSupport.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "views/curve/CAddLabelDlg.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CLabelManageDlg.h"

namespace qrb {
namespace {

using test::CountInColumn;
using test::PixelColour;
using test::PixelsNear;
using test::WhenOpen;

// The demo recording's curve in a control whose labels change through an editor; its own labels
// are cleared first, so every label line on the plot is one the test made.
class LabelCommands : public ::testing::Test {
protected:
    static constexpr int kPlotLeft = 54, kPlotTop = 54;

    LabelCommands() {
        path = dir.Write("demo.QRB", BuildDemoRecording());
        EXPECT_EQ(LoadRecording(recording, path), LoadResult::Loaded);
        EXPECT_TRUE(ClearLabels(recording));
        CHistCurveCtrl::Shared() = {};
        Settings().ResetCurveSettings();
        Settings().curve.gridColour = 0x808080;  // the default grid is nearly the labels' colour
        control.resize(800, 600);
        control.SetRecording(&recording);
        control.SetEditor(&editor);
        control.SetViewTimes(recording.history.FirstTime(), recording.history.LastTime());
        control.show();
        control.EnsureLaidOut();
    }
    ~LabelCommands() override { Settings().ResetCurveSettings(); }

    void Move(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, control.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
    }

    const QImage& Plot() const { return control.Canvas().Buffer(CurveBuffer::PlotImage); }
    QColor LabelColour() const { return ComplementOf(Settings().curve.backgroundColour); }

    test::TempDir dir;
    std::string path;
    Recording recording;
    test::TestEditor editor{recording};
    CHistCurveCtrl control;
};

TEST_F(LabelCommands, TheMenuOffersTheLabelCommandsWithAnEditor) {
    std::unique_ptr<QMenu> menu(control.CreateContextMenu(nullptr));
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled()) << action->data().toInt();
    control.SetEditor(nullptr);
    menu.reset(control.CreateContextMenu(nullptr));
    EXPECT_FALSE(menu->actions().at(3)->isEnabled());
    EXPECT_FALSE(menu->actions().at(4)->isEnabled());
}

// A recording without samples has no time to set, label, measure or export (it would say 1970):
// those items are off; the cursor switch, the label manager, copy and the envelope stay.
TEST_F(LabelCommands, ARecordingWithoutSamplesOffersNoCommandThatTakesATime) {
    recording.history.Clear();
    control.SetRecording(&recording);
    std::unique_ptr<QMenu> menu(control.CreateContextMenu(nullptr));
    const std::set<int> offered{2, 4, command::CurveCopyPicture, command::CurveEnvelope};
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        EXPECT_EQ(action->isEnabled(), offered.count(action->data().toInt()) > 0) << action->data().toInt();
    }
}

TEST_F(LabelCommands, ALabelAddedAtTheCursorIsDrawnAtTheCursorsColumn) {
    const int column = 300;
    Move(QPoint(kPlotLeft + column, kPlotTop + 100));
    const int64_t t = control.Canvas().cursorTime;
    ASSERT_NE(t, 0);
    bool opened = false;
    WhenOpen<CAddLabelDlg>([&](CAddLabelDlg& dialog) {
        opened = true;
        EXPECT_EQ(dialog.LabelTime(), t);
        dialog.NameEdit()->setText(QStringLiteral("加热"));
        dialog.Get<QPushButton>(control::Ok)->click();
    });
    control.OnMenuCommand(3);
    EXPECT_TRUE(opened);
    ASSERT_EQ(recording.labels.count, 1);
    EXPECT_EQ(recording.labels.labels[0].time, t);
    EXPECT_EQ(editor.changes, std::vector<RecordingChange>{RecordingChange::Labels});

    // The plot was drawn again with the label: its line in the cursor's column down to the band's
    // bottom (where no curve crosses it), its texts right of it.
    const QImage& plot = Plot();
    const int b = ValueBand::OnScreen(plot.height()).bottom;
    const CurveDisplaySettings& s = Settings().curve;
    for (int y = 0; y < b; ++y) {
        const QColor pixel = PixelColour(plot, column, y);
        if (pixel == LabelColour()) continue;
        const uint32_t* colours = std::begin(s.channelColour);
        EXPECT_TRUE(std::any_of(colours, colours + 16, [&](uint32_t c) { return ColourOf(c) == pixel; })) << y;
    }
    EXPECT_GE(CountInColumn(plot, column, 0, b, LabelColour()), b / 2);
    EXPECT_NE(PixelColour(plot, column, b), LabelColour());
    EXPECT_EQ(CountInColumn(plot, column - 1, 0, b - 20, LabelColour()), 0);
    EXPECT_FALSE(PixelsNear(plot, QRect(column + 2, 11, 100, 44), LabelColour()).isEmpty());
    const QRect left = PixelsNear(plot, QRect(column - 100, 0, 99, 60), LabelColour());
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(LabelCommands, CancellingTheAddLabelDialogAddsNothing) {
    Move(QPoint(kPlotLeft + 300, kPlotTop + 100));
    WhenOpen<CAddLabelDlg>([](CAddLabelDlg& dialog) { dialog.Get<QPushButton>(control::Cancel)->click(); });
    control.OnMenuCommand(3);
    EXPECT_EQ(recording.labels.count, 0);
    EXPECT_TRUE(editor.changes.empty());
}

TEST_F(LabelCommands, TheLabelManagerFromTheMenuRedrawsThePlotWhenItCloses) {
    ASSERT_TRUE(AddLabel(recording, control.Canvas().View().startTime + 86400, u"A"));
    control.FullRedraw();
    auto drawn = [&] { return !PixelsNear(Plot(), QRect(0, 0, Plot().width(), 40), LabelColour()).isEmpty(); };
    ASSERT_TRUE(drawn());
    editor.held = false;
    WhenOpen<CLabelManageDlg>([](CLabelManageDlg& dialog) {
        dialog.Get<QPushButton>(control::LabelManagerDeleteAll)->click();
        dialog.Get<QPushButton>(control::Ok)->click();
    });
    control.OnMenuCommand(4);
    EXPECT_TRUE(editor.held);
    EXPECT_EQ(recording.labels.count, 0);
    EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace qrb
