// The curve page: pickers that follow the view window, the query held to the recording, the toolbar
// zoom, the layout of the bottom band, and segment export with its file name, progress and messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/views/ViewTestSupport.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CHistCurveDlg.h"

namespace qrb {
namespace {

using test::CapturedMessages;
using test::CurvePlan;
using test::CurveRecording;

// 1001 samples give 1000 steps over 10,000 s, so one step is 10 s. The tests' offsets such as
// First() + 1000 are whole steps.
CurvePlan PageRecording() {
    CurvePlan plan;
    plan.samples = 1001;  // kCurveT0 … kCurveT0 + 10,000 s
    return plan;
}

class CurvePage : public ::testing::Test {
protected:
    // Shared curve-control state and the global curve settings are reset first, so no earlier test
    // carries into this one. The page is shown and laid out before any test reads the view window,
    // because the marker's place is measured on the laid-out canvas.
    CurvePage() : fixture(PageRecording()) {
        CHistCurveCtrl::Shared() = {};
        Settings().ResetCurveSettings();
        page.resize(1000, 700);
        page.SetRecording(&fixture.recording);
        page.show();
        page.CurveControl()->EnsureLaidOut();
    }

    const ViewWindow& View() const { return page.CurveControl()->Canvas().View(); }
    int64_t PickerTime(int id) const { return page.Picker(id)->dateTime().toSecsSinceEpoch(); }
    void SetPicker(int id, int64_t t) { page.Picker(id)->setDateTime(QDateTime::fromSecsSinceEpoch(t)); }
    // Date and clock pickers both get the same instant. The query takes the date from one and the
    // time of day from the other, so setting only one of a pair would mix two instants.
    void SetPickers(int64_t start, int64_t end) {
        SetPicker(control::CurveStartDate, start);
        SetPicker(control::CurveStartClock, start);
        SetPicker(control::CurveEndDate, end);
        SetPicker(control::CurveEndClock, end);
    }
    void ExpectPickers(int64_t start, int64_t end) const {
        EXPECT_EQ(PickerTime(control::CurveStartDate), start);
        EXPECT_EQ(PickerTime(control::CurveStartClock), start);
        EXPECT_EQ(PickerTime(control::CurveEndDate), end);
        EXPECT_EQ(PickerTime(control::CurveEndClock), end);
    }
    int64_t First() const { return fixture.recording.history.FirstTime(); }
    int64_t Last() const { return fixture.recording.history.LastTime(); }

    // Declared before the page, so it is built first and destroyed last; the page keeps a pointer
    // to its recording.
    CurveRecording fixture;
    CHistCurveDlg page;
};

TEST_F(CurvePage, StartsWithTheWholeRecording) {
    EXPECT_EQ(View().startTime, First());
    EXPECT_EQ(View().endTime, Last());
    ExpectPickers(First(), Last());
    EXPECT_EQ(page.ShownTimeSpan(), std::make_pair(First(), Last()));
    EXPECT_EQ(page.Controls().Text(control::CurveQuery), QStringLiteral("查询"));
}

TEST_F(CurvePage, QueryHoldsThePickersToTheRecording) {
    // A start three days before the recording and an end past it are pulled in to First() and
    // Last(), and the pickers are written back with the held values.
    SetPickers(First() - 86400 * 3, First() + 5000);
    page.Query();
    EXPECT_EQ(View().startTime, First());
    EXPECT_EQ(View().endTime, First() + 5000);
    ExpectPickers(First(), First() + 5000);
    SetPickers(First() + 1000, Last() + 3600);
    page.Query();
    ExpectPickers(First() + 1000, Last());
    EXPECT_EQ(page.ShownTimeSpan(), std::make_pair(First() + 1000, Last()));
}

TEST_F(CurvePage, QueryComposesDateAndTimeOfDayFromTheirPickers) {
    // The start date from one picker, its time of day from the other: one day later, 08:07:59.
    SetPicker(control::CurveStartDate, First());
    // One day minus 50 s before First(), so its time of day is that of First() + 50, while the
    // start date picker supplies First()'s day.
    SetPicker(control::CurveStartClock, First() - 86400 + 50);
    SetPicker(control::CurveEndDate, Last());
    SetPicker(control::CurveEndClock, Last());
    page.Query();
    EXPECT_EQ(View().startTime, First() + 50);
}

TEST_F(CurvePage, AnInvertedQueryChangesNothingAndAnEmptyOneKeepsTheWindow) {
    SetPickers(First() + 1000, First() + 3000);
    page.Query();
    // With the start after the end, the view keeps First() + 1000 … First() + 3000 and the pickers
    // keep what was typed. With the start equal to the end, the view is also kept, but the pickers
    // are redrawn to show it.
    SetPickers(First() + 5000, First() + 4000);
    page.Query();
    EXPECT_EQ(View().startTime, First() + 1000);
    ExpectPickers(First() + 5000, First() + 4000);  // written back as they were
    SetPickers(First() + 5000, First() + 5000);
    page.Query();
    EXPECT_EQ(View().startTime, First() + 1000);
    ExpectPickers(First() + 1000, First() + 3000);  // redrawn: the pickers show the window
}

TEST_F(CurvePage, TheQueryButtonQueriesThePickersSpan) {
    SetPickers(First() + 2000, First() + 6000);
    // A real click on the button must take the same path as Query().
    QTest::mouseClick(page.Controls().Get<QPushButton>(control::CurveQuery), Qt::LeftButton);
    EXPECT_EQ(View().startTime, First() + 2000);
    ExpectPickers(First() + 2000, First() + 6000);
}

// 1986-05-04 02:30 does not exist in Shanghai (the clock went from 02:00 to 03:00).
TEST_F(CurvePage, ALocalTimeAClockChangeSkipsChangesNothing) {
    page.Picker(control::CurveStartDate)->setDate(QDate(1986, 5, 4));
    page.Picker(control::CurveStartClock)->setTime(QTime(2, 30));
    // The pickers name a local time with no instant, so the query applies nothing: the view keeps
    // its start and the clock picker is not rewritten.
    page.Query();
    EXPECT_EQ(View().startTime, First());
    EXPECT_EQ(page.Picker(control::CurveStartClock)->time(), QTime(2, 30));
}

TEST_F(CurvePage, PickersFollowAMarkerDrag) {
    CHistCurveCtrl* curve = page.CurveControl();
    // After zooming in, the marker spans 10 % … 90 % of the band, which leaves room to drag it
    // left.
    page.OnZoomIn();  // a marker shorter than the band, 10 % in from each end
    // 20 px inside the marker's left edge. A plain move is sent first, so the control sees the
    // pointer over the marker before the press.
    const QPoint grab(2 + int(View().markerLeft) + 20, 20);
    QMouseEvent hover(QEvent::MouseMove, grab, curve->mapToGlobal(grab), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(curve, &hover);
    QTest::mousePress(curve, Qt::LeftButton, Qt::NoModifier, grab);
    const QPoint to = grab - QPoint(60, 0);
    // Built by hand so the move reports the left button held, which makes it a drag rather than a
    // hover.
    QMouseEvent drag(QEvent::MouseMove, to, curve->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(curve, &drag);
    QTest::mouseRelease(curve, Qt::LeftButton, Qt::NoModifier, to);
    // Dragged 60 px left from the zoomed start of First() + 1000, the start moves earlier but
    // stays after the recording's first time.
    EXPECT_LT(View().startTime, First() + 1000);
    EXPECT_GT(View().startTime, First());
    ExpectPickers(View().startTime, View().endTime);
}

TEST_F(CurvePage, ToolbarZoomChangesEachSideByATenthAndUpdatesThePickers) {
    page.OnZoomIn();
    // Zooming in moves each side a tenth inward. 0.1 … 0.9 of 10,000 s gives First() + 1000 …
    // First() + 9000.
    EXPECT_NEAR(View().startFraction, 0.1f, 1e-6);
    EXPECT_NEAR(View().endFraction, 0.9f, 1e-6);
    ExpectPickers(First() + 1000, First() + 9000);
    page.OnZoomOut();
    // Each side moves out by 0.08, a tenth of the shown 0.8: 0.1 − 0.08 = 0.02 and 0.9 + 0.08 =
    // 0.98.
    EXPECT_NEAR(View().startFraction, 0.02f, 1e-6);
    EXPECT_NEAR(View().endFraction, 0.98f, 1e-6);
    ExpectPickers(View().startTime, View().endTime);
}

TEST_F(CurvePage, TheBottomBandKeepsItsControlsCentred) {
    page.resize(1200, 800);
    const TemplateControls& controls = page.Controls();
    // The band's height is 24 dialog units converted with the template's own units. The curve
    // control fills everything above it.
    const int band = DialogUnitsToPixels(0, 0, 0, 24, controls.Units()).height();
    ASSERT_GT(band, 0);
    EXPECT_EQ(controls.Control(control::CurveControl)->geometry(), QRect(0, 0, 1200, 800 - band));
    EXPECT_EQ(page.CurveControl()->size(), QSize(1200, 800 - band));
    for (int id : {control::CurveStartLabel, control::CurveStartDate, control::CurveStartClock, control::CurveEndLabel,
                   control::CurveEndDate, control::CurveEndClock, control::CurveQuery, control::CurveSegmentExport}) {
        const QRect placed = controls.Control(id)->geometry();
        const QRect templated = controls.Rect(id);
        EXPECT_EQ(placed.x(), templated.x()) << id;
        EXPECT_EQ(placed.size(), templated.size()) << id;
        // Each control keeps its template x and size and is centred in the band. With a 40 px band
        // and a 20 px control, y = 800 − 20 − 10 = 770.
        EXPECT_EQ(placed.y(), 800 - band / 2 - templated.height() / 2) << id;
    }
}

TEST_F(CurvePage, SettingsChangesRedrawEverything) {
    const int width = page.CurveControl()->Canvas().Areas().plot.width();
    // Once the page is told of the change, enabling the second scale takes 50 px from the plot's
    // width. The settings are global, so they are reset at the end.
    Settings().curve.scale2Enabled = 1;
    page.CurveSettingsChanged();
    EXPECT_EQ(page.CurveControl()->Canvas().Areas().plot.width(), width - 50);
    Settings().ResetCurveSettings();
}

TEST_F(CurvePage, SegmentExportIsOfferedByTheFilesExportWord) {
    QWidget* button = page.Controls().Control(control::CurveSegmentExport);
    EXPECT_TRUE(button->isEnabled());  // a Quinmor file
    ContainerFile& file = fixture.recording.container;
    // A file of the second brand with header bytes 24 and 25 both 0xFF offers no export, and
    // clearing byte 25 offers it again. Each case is checked on a new page that is given the
    // recording after the change.
    file.brand = "KOVUX";
    file.kovuxHeader[24] = file.kovuxHeader[25] = 0xFF;
    CHistCurveDlg kovux;
    kovux.SetRecording(&fixture.recording);
    EXPECT_FALSE(kovux.Controls().Control(control::CurveSegmentExport)->isEnabled());
    file.kovuxHeader[25] = 0x00;
    CHistCurveDlg other;
    other.SetRecording(&fixture.recording);
    EXPECT_TRUE(other.Controls().Control(control::CurveSegmentExport)->isEnabled());
    // Restores the brand the fixture began with.
    file.brand = "Quinmor";
}

TEST(CurvePageFileName, IsTheStartTimeWithDashes) {
    // The start time with the time's separators written as dashes, followed by the QRB extension.
    EXPECT_EQ(CHistCurveDlg::ExportFileName(test::kCurveT0), QStringLiteral("2024-03-05 08-07-09.QRB"));
}

// Export through the save dialog: it proposes the start's file name, then the pickers' span is
// written to the chosen file.
TEST_F(CurvePage, SegmentExportWritesThePickersSpan) {
    SetPickers(First() + 1000, First() + 2000);
    const std::string target = fixture.dir.File("segment.QRB");
    QString proposed, title;
    // ExportSegment blocks in the modal save dialog. This zero-delay timer fires inside that
    // dialog's event loop, records its title and proposed file name, then chooses the target and
    // accepts.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(QString::fromStdString(target));
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    CapturedMessages messages;
    page.ExportSegment();
    EXPECT_EQ(title, QStringLiteral("Data Export"));
    EXPECT_EQ(proposed, CHistCurveDlg::ExportFileName(First() + 1000));
    // A completed export raises no message.
    EXPECT_TRUE(messages.texts.isEmpty());
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, target), LoadResult::Loaded);
    EXPECT_EQ(copy.history.FirstTime(), First() + 1000);
    EXPECT_EQ(copy.history.LastTime(), First() + 2000);
    // 1000 s at 10 s per sample make 100 sample steps.
    EXPECT_EQ(copy.history.LastSample() - copy.history.FirstSample(), 100);
}

// A written segment is named in the main window's status bar, as a finished export is reported.
TEST_F(CurvePage, SegmentExportSaysWhenItIsDone) {
    QMainWindow main;
    // Made a child of the main window so the export can find its status bar. The message is read
    // before the page is detached, and detaching keeps the main window from deleting the page, a
    // fixture member, when the window goes.
    page.setParent(&main);
    const QString target = QString::fromStdString(fixture.dir.File("done.QRB"));
    CapturedMessages messages;
    page.ExportSegmentTo(target, First(), First() + 1000);
    const QString shown = main.statusBar()->currentMessage();
    page.setParent(nullptr);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(shown, QStringLiteral("片段转存完成：") + QDir::toNativeSeparators(target));
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(CurvePage, SegmentExportFailuresAreReportedAndLeaveNoFile) {
    CapturedMessages messages;
    // A folder that does not exist gives exactly one message and writes no file.
    const std::string missing = fixture.dir.File("none/segment.QRB");
    page.ExportSegmentTo(QString::fromStdString(missing), First(), Last());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("片段转存失败：文件夹不存在"));
    // The file this recording holds open is refused, says so, and stays as it was.
    const std::vector<uint8_t> before = test::ReadFileBytes(fixture.recording.filePath);
    page.ExportSegmentTo(QString::fromStdString(fixture.recording.filePath), First(), Last());
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[1], QStringLiteral("片段转存失败：此文件正在本程序中打开"));
    EXPECT_EQ(test::ReadFileBytes(fixture.recording.filePath), before);
}

}  // namespace
}  // namespace qrb
