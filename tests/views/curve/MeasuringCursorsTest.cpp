// The measuring cursors A and B: where they start, their grab band and dragging by the mouse (the
// curves are never plotted again for them), their times kept across a pan and a zoom, the menu
// items in four languages, Δt in four languages, the measurement panel below the curve (at once
// and off the UI thread), and the view's exports from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <memory>
#include <sstream>

#include "model/Measurement.h"
#include "model/TableCells.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/views/ViewTestSupport.h"
#include "tests/views/curve/CurveFixture.h"
#include "ui/AppSettings.h"
#include "ui/DurationText.h"
#include "ui/MessageBox.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/curve/CMeasurePanel.h"
#include "views/curve/ViewExport.h"

namespace qrb {
namespace {

using test::CurvePlan;
using test::CurveRecording;
using test::PixelColour;

// The control at 800 × 600: plot (54, 54)–(796, 598), 742 columns over 1,001 samples.
constexpr int kPlotLeft = 54, kPlotWidth = 742;
// The colours the cursors are drawn in; the pixel checks match them exactly.
const QColor kCursorA(255, 128, 0), kCursorB(0, 176, 255);

CurvePlan Samples(uint32_t count) {
    CurvePlan plan;
    plan.samples = count;
    return plan;
}

// The constructor resets the shared state and the curve settings so earlier tests leave nothing
// behind. It then shows the whole of 1,001 samples and turns the cursors on, so every test starts
// with them shown.
class MeasuringCursors : public ::testing::Test {
protected:
    MeasuringCursors() : fixture(Samples(1001)) {
        CHistCurveCtrl::Shared() = {};
        Settings().ResetCurveSettings();
        control.resize(800, 600);
        control.SetRecording(&fixture.recording);
        control.SetViewTimes(fixture.recording.history.FirstTime(), fixture.recording.history.LastTime());
        control.show();
        control.EnsureLaidOut();
        control.OnMenuCommand(command::CurveAbCursors);
    }

    CurveCanvas& Canvas() { return control.Canvas(); }
    // Returns -1 when the cursors are hidden or the cursor is out of view.
    int Column(int i) { return Canvas().MeasuringCursorColumn(i); }
    // Maps a plot column to its sample and then to that sample's time, the path the cursor times
    // are checked against.
    int64_t TimeAt(int column) {
        return fixture.recording.history.TimeOfSample(Canvas().PlotMapping().SampleAt(column));
    }
    // Adds kPlotLeft to turn a plot column into control coordinates. y = 300 lies inside the plot.
    QPoint InPlot(int column, int y = 300) const { return QPoint(kPlotLeft + column, y); }
    void Move(QPoint point) { test::SendMouseMove(control, point); }
    void Drag(QPoint from, QPoint to) { test::DragWithLeftButton(control, from, to); }

    CurveRecording fixture;
    CHistCurveCtrl control;
};

// The cursors start at 742 / 3 = 247 and 1484 / 3 = 494. They are drawn only on the Plot buffer
// over a copy of PlotImage, so once they are hidden the two buffers compare equal.
TEST_F(MeasuringCursors, StartAtAThirdAndTwoThirdsDrawnOverThePlotImage) {
    ASSERT_TRUE(Canvas().MeasuringCursorsShown());
    EXPECT_EQ(Column(0), kPlotWidth / 3);
    EXPECT_EQ(Column(1), kPlotWidth * 2 / 3);
    EXPECT_EQ(Canvas().MeasuringCursorTime(0), TimeAt(kPlotWidth / 3));
    const QImage& plot = Canvas().Buffer(CurveBuffer::Plot);
    const QImage& image = Canvas().Buffer(CurveBuffer::PlotImage);
    EXPECT_EQ(PixelColour(plot, Column(0), 200), kCursorA);
    EXPECT_EQ(PixelColour(plot, Column(1), 200), kCursorB);
    EXPECT_NE(PixelColour(image, Column(0), 200), kCursorA);
    // Hidden again, the plot buffer is the plot image.
    control.OnMenuCommand(command::CurveAbCursors);
    EXPECT_FALSE(Canvas().MeasuringCursorsShown());
    EXPECT_EQ(Column(0), -1);
    EXPECT_TRUE(plot == image);
}

// A press within three pixels of a cursor drags it; one further away pans the view as before.
TEST_F(MeasuringCursors, HitBandAndDraggingNeverPlotAgain) {
    // Offsets up to ±3 grab cursor A. At ±4 the press pans the view instead.
    struct Case {
        const char* name;
        int offset;  // from cursor A's column
        bool grabs;
    };
    const Case cases[] = {{"on it", 0, true}, {"3 left", -3, true}, {"3 right", 3, true}, {"4 right", 4, false},
                          {"4 left", -4, false}};
    for (const Case& c : cases) {
        // Each case starts afresh: the cursors are hidden, the view is set to 25–75 % and redrawn,
        // and the cursors are shown again at a third and two thirds of that view.
        control.OnMenuCommand(command::CurveAbCursors);  // hidden
        Canvas().SetViewFractions(0.25f, 0.75f);  // room to pan either way
        control.RedrawView(1);
        control.OnMenuCommand(command::CurveAbCursors);  // shown again where they start
        const int a = Column(0);
        const int64_t aTime = Canvas().MeasuringCursorTime(0), bTime = Canvas().MeasuringCursorTime(1);
        const float startFraction = Canvas().View().startFraction;
        // A deep copy, so it can later prove that dragging never plotted the curves again.
        const QImage before = Canvas().Buffer(CurveBuffer::PlotImage).copy();
        Move(InPlot(a + c.offset));
        // MeasuringCursorUnder gives 0 when the point is on cursor A.
        EXPECT_EQ(control.MeasuringCursorUnder(InPlot(a + c.offset)) == 0, c.grabs) << c.name;
        Drag(InPlot(a + c.offset), InPlot(a + c.offset + 60));
        if (c.grabs) {
            // About 500 samples over 742 columns makes each sample wider than a column, so the
            // cursor time is the time of the sample under the drop point.
            EXPECT_EQ(Canvas().MeasuringCursorTime(0), TimeAt(a + c.offset + 60)) << c.name;
            // Samples wider than a column: the cursor stands where its sample starts.
            EXPECT_NEAR(Column(0), a + c.offset + 60, 1) << c.name;
            EXPECT_EQ(TimeAt(Column(0)), Canvas().MeasuringCursorTime(0)) << c.name;
            EXPECT_EQ(Canvas().MeasuringCursorTime(1), bTime) << c.name;
            EXPECT_FLOAT_EQ(Canvas().View().startFraction, startFraction) << c.name;
            EXPECT_TRUE(Canvas().Buffer(CurveBuffer::PlotImage) == before) << c.name;
            EXPECT_EQ(PixelColour(Canvas().Buffer(CurveBuffer::Plot), Column(0), 200), kCursorA) << c.name;
        } else {
            EXPECT_EQ(Canvas().MeasuringCursorTime(0), aTime) << c.name;
            EXPECT_NE(Canvas().View().startFraction, startFraction) << c.name;
        }
        // Releasing the button ends the drag in every case.
        EXPECT_EQ(control.DraggedMeasuringCursor(), -1) << c.name;
    }
}

// Dragged past B, the dragged cursor becomes B: A is always the earlier.
TEST_F(MeasuringCursors, TheEarlierIsA) {
    // Cursor 0, dragged 40 columns past B, is now the later one, so it becomes B. The colours
    // follow: B's colour at the drop column, A's at B's old column.
    const int b = Column(1);
    Drag(InPlot(Column(0)), InPlot(b + 40));
    EXPECT_FALSE(Canvas().IsCursorA(0));
    EXPECT_TRUE(Canvas().IsCursorA(1));
    EXPECT_EQ(PixelColour(Canvas().Buffer(CurveBuffer::Plot), b + 40, 200), kCursorB);
    EXPECT_EQ(PixelColour(Canvas().Buffer(CurveBuffer::Plot), b, 200), kCursorA);
}

// Zooming to the middle 60 % spreads the start gap of 247 columns to about 247 / 0.6 ≈ 412, above
// a third of the width.
TEST_F(MeasuringCursors, AnchoredToTheirTimesAcrossAPanAndAZoom) {
    const int64_t aTime = Canvas().MeasuringCursorTime(0), bTime = Canvas().MeasuringCursorTime(1);
    auto expectAnchored = [&](const char* step) {
        EXPECT_EQ(Canvas().MeasuringCursorTime(0), aTime) << step;
        EXPECT_EQ(Canvas().MeasuringCursorTime(1), bTime) << step;
        for (int i = 0; i < 2; ++i) {
            const int column = Column(i);
            if (column >= 0) {
                EXPECT_EQ(TimeAt(column), Canvas().MeasuringCursorTime(i)) << step << " cursor " << i;
            }
        }
    };
    Canvas().Zoom(-0.2f);  // the middle 60 %: both stay in view, further apart
    expectAnchored("zoomed in");
    ASSERT_GE(Column(0), 0);
    ASSERT_GE(Column(1), 0);
    EXPECT_GT(Column(1) - Column(0), kPlotWidth / 3);
    Canvas().Pan(0.4f);  // A leaves the view, B stays
    expectAnchored("panned");
    EXPECT_EQ(Column(0), -1);
    EXPECT_GE(Column(1), 0);
    // With A out of view, column 0 must not show A's colour.
    EXPECT_NE(PixelColour(Canvas().Buffer(CurveBuffer::Plot), 0, 200), kCursorA);
    Canvas().Pan(-0.4f);  // back: A returns
    expectAnchored("panned back");
    EXPECT_GE(Column(0), 0);
    EXPECT_EQ(PixelColour(Canvas().Buffer(CurveBuffer::Plot), Column(0), 200), kCursorA);
}

// Language 0 switches back to the built-in module, and the others load from resources. restore
// brings the built-in texts back after the test.
TEST_F(MeasuringCursors, MenuItemsInFourLanguages) {
    test::BuiltinResourcesAfterwards restore;
    struct Case {
        int language;
        const char* cursors;
        const char* csv;
        const char* copy;
        const char* save;
        const char* envelope;
    } const cases[] = {{0, "A/B光标", "导出视图为CSV…", "复制图片", "保存图片…", "最小/最大值包络"},
                       {1, "A/B cursors", "Export view as CSV…", "Copy picture", "Save picture…", "Min/max envelope"},
                       {2, "A/B光標", "匯出視圖為CSV…", "複製圖片", "儲存圖片…", "最小/最大值包絡"},
                       {3, "Курсоры A/B", "Экспорт вида в CSV…", "Копировать изображение", "Сохранить изображение…",
                        "Огибающая мин./макс."}};
    for (const Case& c : cases) {
        if (c.language == 0) SetCurrentResources(LanguageModule());
        else ASSERT_TRUE(LoadLanguageResources(c.language));
        std::unique_ptr<QMenu> menu(control.CreateContextMenu(nullptr));
        const QList<QAction*> actions = menu->actions();
        // The twelve actions: items 6–9 are the cursor switch and the three exports, and 11 is the
        // envelope.
        ASSERT_EQ(actions.size(), 12);  // and after a separator the envelope
        EXPECT_TRUE(actions[5]->isSeparator());
        EXPECT_EQ(actions[6]->text(), QString::fromUtf8(c.cursors)) << c.language;
        EXPECT_EQ(actions[7]->text(), QString::fromUtf8(c.csv)) << c.language;
        EXPECT_EQ(actions[8]->text(), QString::fromUtf8(c.copy)) << c.language;
        EXPECT_EQ(actions[9]->text(), QString::fromUtf8(c.save)) << c.language;
        EXPECT_TRUE(actions[6]->isCheckable());
        EXPECT_TRUE(actions[6]->isChecked());
        EXPECT_EQ(actions[6]->data().toInt(), command::CurveAbCursors);
        EXPECT_EQ(actions[9]->data().toInt(), command::CurveSavePicture);
        EXPECT_EQ(actions[11]->text(), QString::fromUtf8(c.envelope)) << c.language;
    }
}

// 86,401 s is one day and one second. 400 days stays counted in days.
TEST(MeasuringSpanText, FourLanguages) {
    test::BuiltinResourcesAfterwards restore;
    struct Case {
        int language;
        const char* texts[4];  // 0 s, 59 s, 1 day 0 h 0 min 1 s, 400 days
    } const cases[] = {
        {0, {"0天0小时0分0秒", "0天0小时0分59秒", "1天0小时0分1秒", "400天0小时0分0秒"}},
        {1, {"0d 0h 0min 0s", "0d 0h 0min 59s", "1d 0h 0min 1s", "400d 0h 0min 0s"}},
        {2, {"0天0小時0分0秒", "0天0小時0分59秒", "1天0小時0分1秒", "400天0小時0分0秒"}},
        {3, {"0 д 0 ч 0 мин 0 с", "0 д 0 ч 0 мин 59 с", "1 д 0 ч 0 мин 1 с", "400 д 0 ч 0 мин 0 с"}},
    };
    // The spans in seconds, in the order of each case's texts.
    const uint64_t spans[4] = {0, 59, 86'401, 400 * 86'400};
    for (const Case& c : cases) {
        if (c.language == 0) SetCurrentResources(LanguageModule());
        else ASSERT_TRUE(LoadLanguageResources(c.language));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(DurationText(spans[i]), QString::fromUtf8(c.texts[i])) << c.language;
    }
}

// ---- The measurement panel on the curve page -----------------------------------------------------

class MeasurePanel : public ::testing::Test {
protected:
    // The page places the panel below the curve. The panel stays hidden until the cursors are
    // shown.
    MeasurePanel() : fixture(Samples(1001)) {
        CHistCurveCtrl::Shared() = {};
        Settings().ResetCurveSettings();
        page.resize(1000, 700);
        page.SetRecording(&fixture.recording);
        page.show();
        page.CurveControl()->EnsureLaidOut();
    }

    CurveCanvas& Canvas() { return page.CurveControl()->Canvas(); }
    CMeasurePanel& Panel() { return *page.MeasurePanel(); }
    QStringList Row(int row) {
        QStringList cells;
        for (int c = 0; c < Panel().List()->columnCount(); ++c) cells.append(Panel().List()->topLevelItem(row)->text(c));
        return cells;
    }
    // The channel's column header, then the six texts in the panel's column order: at A, at B, B −
    // A, min, max and mean.
    QStringList Expected(const Measurement& m, int row) {
        const ChannelMeasurement& channel = m.channels[size_t(row)];
        const MeasurementTexts t = TextsOf(fixture.recording, channel);
        QStringList cells{QString::fromStdString(ColumnHeaderText(fixture.recording, {ColumnKind::Value, channel.channel}))};
        for (const std::string* text : {&t.atA, &t.atB, &t.difference, &t.min, &t.max, &t.mean})
            cells.append(QString::fromStdString(*text));
        return cells;
    }

    CurveRecording fixture;
    CHistCurveDlg page;
};

// Showing the cursors shows the panel right below the curve's parent and shrinks the control.
// Hiding them gives the height back.
TEST_F(MeasurePanel, FollowsTheCursorsAndCopies) {
    EXPECT_TRUE(Panel().isHidden());
    const int fullHeight = page.CurveControl()->height();
    page.CurveControl()->OnMenuCommand(command::CurveAbCursors);
    ASSERT_FALSE(Panel().isHidden());
    EXPECT_LT(page.CurveControl()->height(), fullHeight);
    EXPECT_EQ(Panel().geometry().top(), page.CurveControl()->parentWidget()->geometry().bottom() + 1);

    const int64_t a = Canvas().MeasuringCursorTime(0), b = Canvas().MeasuringCursorTime(1);
    const int channels[] = {0, 1, 2, 3};
    const Measurement m = Measure(fixture.recording, a, b, channels);
    EXPECT_EQ(Panel().Current().a, a);
    EXPECT_EQ(Panel().Current().b, b);
    ASSERT_EQ(Panel().List()->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Row(row), Expected(m, row)) << row;
    EXPECT_TRUE(Panel().Times()->text().contains(DurationText(uint64_t(b - a))));

    QApplication::clipboard()->clear();
    QTest::mouseClick(Panel().CopyButton(), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // The nine parts: three lines for A, B and Δt, the header, one line per channel, and an empty
    // string after the final CRLF.
    ASSERT_EQ(lines.size(), 3 + 1 + 4 + 1);  // A, B, Δt, the header row, four channels, the end
    EXPECT_EQ(lines[0], QStringLiteral("A\t") + QString::fromStdString(FormatLocalTime(a)));
    EXPECT_EQ(lines[2], QStringLiteral("Δt\t") + DurationText(uint64_t(b - a)));
    // The header comes from the default language loaded for the fixture.
    EXPECT_EQ(lines[3], QStringLiteral("通道\tA点\tB点\tB−A\t最小值\t最大值\t平均值"));
    EXPECT_EQ(lines[4], Expected(m, 0).join(u'\t'));

    // Dragging B measures again; hiding the cursors hides the panel.
    page.CurveControl()->Canvas().MoveMeasuringCursor(1, Canvas().MeasuringCursorColumn(1) + 30);
    // Moving B remeasures at once, with no event loop turn.
    EXPECT_NE(Panel().Current().b, b);
    EXPECT_EQ(Panel().Current().b, Canvas().MeasuringCursorTime(1));
    page.CurveControl()->OnMenuCommand(command::CurveAbCursors);
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_EQ(page.CurveControl()->height(), fullHeight);
}

// SetSummarizedAtOnce(0) sends every summary to a background thread. Measure(b, a) is called with
// the times swapped, yet the rows must end up equal to the first measurement.
TEST_F(MeasurePanel, LongSpansAreSummarizedOffTheUiThread) {
    page.CurveControl()->OnMenuCommand(command::CurveAbCursors);
    const Measurement atOnce = Panel().Current();
    ASSERT_TRUE(atOnce.summarized);
    Panel().SetSummarizedAtOnce(0);
    Panel().Measure(atOnce.b, atOnce.a);
    EXPECT_FALSE(Panel().Current().summarized);
    // Column 4 (min) shows the computing text while column 1 (at A) is already filled.
    EXPECT_EQ(Row(0)[4], LoadText(text::MeasureComputing));
    EXPECT_EQ(Row(0)[1], Expected(atOnce, 0)[1]);  // the cursors' values come at once
    QElapsedTimer waited;
    waited.start();
    while (!Panel().Current().summarized && waited.elapsed() < 10'000) QTest::qWait(20);
    ASSERT_TRUE(Panel().Current().summarized);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Row(row), Expected(atOnce, row)) << row;
}

// ---- The view's exports --------------------------------------------------------------------------

class ViewExports : public MeasuringCursors {
protected:
    // The hook stands in for the save dialog: it records the question asked and returns answer.
    // The destructor puts the previous hook back.
    ViewExports() { previous_ = SetSaveFileHook([this](QWidget*, const SaveQuestion& q) { asked = q; return answer; }); }
    ~ViewExports() override { SetSaveFileHook(std::move(previous_)); }

    // Reads the whole file as raw bytes, so the byte order mark is kept.
    static std::string Contents(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    QString answer;
    SaveQuestion asked;
    test::CapturedMessages messages;

private:
    SaveFileHook previous_;
};

// The proposed name is built from the view's start time. The file begins with a UTF-8 byte order
// mark and has one header line plus one line per sample in view, and one message reports the row
// count.
TEST_F(ViewExports, CsvOfTheViewWindow) {
    Canvas().Zoom(-0.3f);
    const ViewWindow& view = Canvas().View();
    answer = QString::fromStdString(fixture.dir.File("view.csv"));
    control.OnMenuCommand(command::CurveExportViewCsv);
    EXPECT_EQ(asked.proposedName, ViewFileName(view.startTime, QStringLiteral("csv")));
    const std::string csv = Contents(answer);
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    size_t lines = 0;
    for (char c : csv) lines += c == '\n';
    // Both ends are included, so a view of samples 10–19 gives 10 rows.
    const uint64_t rows = view.lastSample - view.firstSample + 1;
    EXPECT_EQ(lines, rows + 1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], FormatText(LoadText(text::ViewCsvDone), {qulonglong(rows)}));
}

// The copied picture keeps cursor A but not the mouse cursor line. Control pixel (154, 254) equals
// PlotImage pixel (100, 200), offset by the plot's corner at (54, 54).
TEST_F(ViewExports, PictureWithoutTheCursorLine) {
    Move(InPlot(100));  // the cursor line and readout at column 100
    QApplication::clipboard()->clear();
    control.OnMenuCommand(command::CurveCopyPicture);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), control.size());
    EXPECT_EQ(PixelColour(copied, kPlotLeft + Column(0), 254), kCursorA);
    EXPECT_EQ(copied.pixel(kPlotLeft + 100, 254), Canvas().Buffer(CurveBuffer::PlotImage).pixel(100, 200));

    answer = QString::fromStdString(fixture.dir.File("curve.png"));
    control.OnMenuCommand(command::CurveSavePicture);
    EXPECT_TRUE(asked.proposedName.endsWith(QStringLiteral(".png")));
    QImage saved(answer);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(messages.texts.isEmpty());
    // A folder that is not there: said why, nothing written.
    answer = QString::fromStdString(fixture.dir.File("no folder/curve.png"));
    control.OnMenuCommand(command::CurveSavePicture);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(FormatText(LoadText(text::PictureSaveFailed), {QString()})));
}

}  // namespace
}  // namespace qrb
