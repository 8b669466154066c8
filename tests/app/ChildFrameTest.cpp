// Recording windows in the main window: load failures, status-bar texts, command routing and
// enabling, closing; Ctrl+O and the online help's messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <sys/stat.h>

#include "app/CBkWnd.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQRBApp.h"
#include "app/CStatusBar.h"
#include "export/CExcelDlg.h"
#include "model/DemoRecording.h"
#include "model/Recording.h"
#include "model/RowSet.h"
#include "resources/LanguageTables.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
#include "ui/RecordingPage.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/curve/LabelRefusal.h"

namespace qrb {
namespace {

using test::CapturedMessages;
using test::TempDir;

// Each test gets its own temporary folder, reads settings from a file that does not exist yet (so
// all values start as defaults), and then builds the main frame over those settings.
class RecordingWindowTest : public ::testing::Test {
protected:
    RecordingWindowTest() {
        // The path is set before LoadAllSettings so that both the load and any later save use the
        // temporary folder.
        settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
        settings.LoadAllSettings();
        // The frame holds a reference to settings, so it is created only after they have been
        // loaded.
        frame.Create();
    }
    QString Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return QString::fromStdString(dir.Write(name, bytes));
    }

    TempDir dir;
    AppSettings settings;
    CMainFrame frame{settings};
};

TEST(StatusPaneTextsTest, DescribeTheRecording) {
    Recording r;
    SetField(r.config.deviceName, u"Kiln-7");
    r.config.channelCount = 12;
    // 2024-03-01 08:00:00 in Shanghai, and one day, one hour, one minute and one second later.
    const int64_t first = 1709251200;
    // One block starting at the first time, with a 0.5 s interval. The store's last time is 90061
    // s later.
    test::BuildStore(r.history, {{0, first, 180123, 0.5}}, first, first + 90061);
    std::array<QString, 5> texts = StatusPaneTexts(r);
    EXPECT_EQ(texts[0], QStringLiteral("设备名称：Kiln-7"));
    EXPECT_EQ(texts[1], QStringLiteral("通道数目：12"));
    EXPECT_EQ(texts[2], QStringLiteral("记录间隔：0.5 秒"));
    EXPECT_EQ(texts[3], QStringLiteral("记录时段：2024-03-01 08:00:00 >> 2024-03-02 09:01:01"));
    // The expected total fits last − first + 1 = 90062 s, which is one second more than the span
    // of the times shown in pane 3.
    EXPECT_EQ(texts[4], QStringLiteral("总时间：1天1小时1分2秒"));
}

TEST(StatusPaneTextsTest, SpanIsUnsigned32Bit) {
    EXPECT_EQ(DurationText(0), QStringLiteral("0天0小时0分0秒"));
    // 0xFFFFFFFF is 4294967295 s: 49710 days take 4294944000 s, and the remaining 23295 s are 6 h
    // 28 min 15 s.
    EXPECT_EQ(DurationText(0xFFFFFFFFu), QStringLiteral("49710天6小时28分15秒"));
    Recording r;
    // A last time before the first wraps around instead of going negative.
    test::BuildStore(r.history, {}, 1000, 998);
    // 998 − 1000 + 1 = −1 wraps to 0xFFFFFFFF, which is why this text matches
    // DurationText(0xFFFFFFFFu).
    EXPECT_EQ(StatusPaneTexts(r)[4], QStringLiteral("总时间：49710天6小时28分15秒"));
}

struct LoadCase {
    const char* name;
    // A builder function rather than bytes, so each run of the case builds its file afresh.
    std::vector<uint8_t> (*file)();
    const char* message;  // null: the window opens
    // Gives gtest's failure output the case name instead of a byte dump of the struct.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class LoadFailureTest : public RecordingWindowTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFailureTest, MessageAndNoWindow) {
    const LoadCase& c = GetParam();
    QString path = Write("F.QRB", c.file());
    CapturedMessages messages;
    frame.OpenRecordingWindow(path);
    // On success there is no message, a single window titled with the path, and the path stored as
    // the last file.
    if (!c.message) {
        EXPECT_TRUE(messages.texts.isEmpty());
        ASSERT_EQ(frame.RecordingWindows().size(), 1);
        EXPECT_EQ(frame.RecordingWindows().first()->windowTitle(), path);
        EXPECT_EQ(settings.GetLastFilePath(), path);
        return;
    }
    // Each failure raises exactly one message box. It leaves no sub-window behind and does not
    // touch the last-file setting.
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());
    EXPECT_TRUE(frame.Client()->subWindowList().isEmpty());
    EXPECT_TRUE(settings.GetLastFilePath().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Results, LoadFailureTest,
                         ::testing::Values(LoadCase{"loads", test::EmptyRecordingFile, nullptr},
                                           LoadCase{"foreignFile", test::ForeignFile, "文件格式错误或其他厂家文件"},
                                           LoadCase{"badConfiguration", test::BadConfigurationFile, "组态错误"},
                                           LoadCase{"badHistory", test::BadHistoryFile, "历史数据错误"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file and an empty path each raise text 2000 once, so two calls give two identical
// messages.
TEST_F(RecordingWindowTest, MissingPathFailsWithMessage2000) {
    CapturedMessages messages;
    frame.OpenRecordingWindow(QString::fromStdString(dir.File("none.QRB")));
    frame.OpenRecordingWindow(QString());
    EXPECT_EQ(messages.texts, QStringList(2, LoadText(2000)));
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());
}

// The second open of a path that is already open is refused with the format-error text, and the
// first window stays the only one.
TEST_F(RecordingWindowTest, SameFileTwiceSecondWindowFailsWith2000) {
    QString path = Write("A.QRB", test::EmptyRecordingFile());
    CapturedMessages messages;
    frame.OpenRecordingWindow(path);
    frame.OpenRecordingWindow(path);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("文件格式错误或其他厂家文件")});
    EXPECT_EQ(frame.RecordingWindows().size(), 1);
}

// A file the user may not write opens as it is, read-only: no message, its permissions untouched,
// "read-only" in the window's title, and every label change refused with the message that says the
// file is read-only; not a byte of it changes.
TEST_F(RecordingWindowTest, ReadOnlyFileOpensReadOnlyAndStaysAsItIs) {
    const std::vector<uint8_t> bytes = BuildDemoRecording();
    QString path = Write("R.QRB", bytes);
    // 0444 leaves read permission only, so the frame has to open the file without write access.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    CapturedMessages messages;
    frame.OpenRecordingWindow(path);
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    CChildFrame* child = frame.RecordingWindows().front();
    EXPECT_EQ(child->windowTitle(), path + QStringLiteral(" [只读]"));
    EXPECT_TRUE(child->GetRecording()->IsReadOnly());
    LabelError add = LabelError::None, clear = LabelError::None;
    // Both label operations return false and report ReadOnly as the reason.
    EXPECT_FALSE(child->AddLabel(child->GetRecording()->history.FirstTime(), u"x", &add));
    EXPECT_FALSE(child->ClearLabels(&clear));
    EXPECT_EQ(add, LabelError::ReadOnly);
    EXPECT_EQ(clear, LabelError::ReadOnly);
    EXPECT_EQ(LabelRefusalText(add, *child->GetRecording()), QStringLiteral("此文件是只读的，不能修改时间标签。"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the permission bits are compared, so opening and closing must not have changed the
    // mode.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    child->close();
    // Closing deletes the window later; flushing deferred deletes releases the recording before
    // its bytes are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(test::ReadFileBytes(path.toStdString()), bytes);
}

TEST_F(RecordingWindowTest, WindowHoldsBothPagesOverItsRecording) {
    frame.OpenRecordingWindow(Write("A.QRB", test::EmptyRecordingFile()));
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetRecording(), nullptr);
    // Both pages work on the same Recording object as their window, not on copies.
    EXPECT_EQ(child->CurvePage()->GetRecording(), child->GetRecording());
    EXPECT_EQ(child->DataPage()->GetRecording(), child->GetRecording());
    EXPECT_EQ(child->Tabs()->count(), 2);
    EXPECT_EQ(child->Tabs()->tabText(0), QStringLiteral("历史曲线"));
    EXPECT_EQ(child->Tabs()->tabText(1), QStringLiteral("历史数据"));
    EXPECT_EQ(child->CurrentTab(), CChildFrame::kCurveTab);
    EXPECT_GE(child->minimumWidth(), 400);
    EXPECT_GE(child->minimumHeight(), 300);
    // Pane 2 gets the channel-count text, the second of StatusPaneTexts, so an empty recording
    // shows 0.
    EXPECT_EQ(frame.StatusBar()->PaneText(2), QStringLiteral("通道数目：0"));
}

// The statistics, the Excel export and the print preview start from the data page's state.
TEST_F(RecordingWindowTest, DataPageStartsOverTheWholeFile) {
    DemoFacts facts;
    frame.OpenRecordingWindow(Write("demo.QRB", BuildDemoRecording(&facts)));
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    // The data page's initial row set covers the whole file: first to last time, ascending, one
    // row per sample.
    const RowSet* rows = child->DataPage()->ShownRows();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rangeStart, facts.firstTime);
    EXPECT_EQ(rows->rangeEnd, facts.lastTime);
    EXPECT_EQ(rows->rowCount, int32_t(facts.samples));
    EXPECT_FALSE(rows->descending);
    EXPECT_EQ(child->DataPage()->ShownTimeSpan(), std::pair(facts.firstTime, facts.lastTime));
}

TEST_F(RecordingWindowTest, PerFileCommandsFollowTheActiveWindowAndItsTab) {
    // Commands that need an open recording. With no window, every one of them is disabled while
    // opening a file stays available.
    const int perFile[] = {command::ZoomInCurve, command::ZoomOutCurve, command::HideCurves, command::AlarmRecords,
                           command::PowerFailureRecords, command::OperationLog, command::AccumulationList,
                           command::Statistics, command::ExportExcel, command::PrintPreview, command::LabelManager};
    for (int id : perFile) EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
    EXPECT_TRUE(frame.Action(command::OpenHistoryFile)->isEnabled());

    frame.OpenRecordingWindow(Write("A.QRB", test::EmptyRecordingFile()));
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    auto enabled = [&](int id) { return frame.Action(id)->isEnabled(); };
    EXPECT_TRUE(enabled(command::ZoomInCurve));
    EXPECT_TRUE(enabled(command::LabelManager));
    // On the curve tab, zoom and the label manager are enabled, and the Excel export is not.
    EXPECT_FALSE(enabled(command::ExportExcel));
    EXPECT_TRUE(enabled(command::AlarmRecords));

    child->SelectTab(CChildFrame::kDataTab);
    EXPECT_FALSE(enabled(command::ZoomInCurve));
    EXPECT_FALSE(enabled(command::ZoomOutCurve));
    EXPECT_FALSE(enabled(command::LabelManager));
    EXPECT_TRUE(enabled(command::ExportExcel));
    EXPECT_TRUE(enabled(command::PrintPreview));
    // The curve page is hidden inside its window while the data tab is shown.
    EXPECT_FALSE(child->CurvePage()->isVisibleTo(child));
    // OnCommand returns false for a command the current tab does not take.
    EXPECT_FALSE(child->OnCommand(command::ZoomInCurve));
    // The export starts with its save question; the user cancels it.
    SaveFileHook previous = SetSaveFileHook([](QWidget*, const SaveQuestion&) { return QString(); });
    EXPECT_TRUE(child->OnCommand(command::ExportExcel));
    SetSaveFileHook(previous);

    child->SelectTab(CChildFrame::kCurveTab);
    EXPECT_TRUE(enabled(command::ZoomInCurve));
    EXPECT_FALSE(enabled(command::ExportExcel));
}

TEST_F(RecordingWindowTest, ZoomCommandsNarrowAndWidenTheCurvesWindow) {
    frame.OpenRecordingWindow(Write("D.QRB", BuildDemoRecording()));
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    const HistoryStore& store = child->GetRecording()->history;
    auto* page = qobject_cast<CHistCurveDlg*>(child->CurvePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ShownTimeSpan(), std::make_pair(store.FirstTime(), store.LastTime()));
    EXPECT_TRUE(child->OnCommand(command::ZoomInCurve));
    const ViewWindow& view = page->CurveControl()->Canvas().View();
    // Zooming in cuts a tenth from each end of the view, and the page's shown span follows the
    // view's times.
    EXPECT_NEAR(view.startFraction, 0.1f, 1e-6);
    EXPECT_NEAR(view.endFraction, 0.9f, 1e-6);
    const auto [start, end] = page->ShownTimeSpan();
    EXPECT_EQ(start, view.startTime);
    EXPECT_EQ(end, view.endTime);
    EXPECT_TRUE(child->OnCommand(command::ZoomOutCurve));
    // Zooming out widens the span past both ends of the zoomed-in span.
    EXPECT_LT(page->ShownTimeSpan().first, start);
    EXPECT_GT(page->ShownTimeSpan().second, end);
}

TEST_F(RecordingWindowTest, ClosingTheLastWindowDisablesPerFileCommands) {
    frame.OpenRecordingWindow(Write("A.QRB", test::EmptyRecordingFile()));
    ASSERT_NE(frame.ActiveRecordingWindow(), nullptr);
    frame.ActiveRecordingWindow()->close();
    // Deferred deletion and then a zero wait let the frame notice that the window is gone and
    // update command enabling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());
    EXPECT_FALSE(frame.Action(command::HideCurves)->isEnabled());
}

TEST_F(RecordingWindowTest, ClosingReleasesTheFile) {
    QString path = Write("A.QRB", test::EmptyRecordingFile());
    frame.OpenRecordingWindow(path);
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    // Unlike the second open of a path that is still open, reopening after a close raises no
    // message: the closed window no longer holds the file.
    frame.RecordingWindows().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CapturedMessages messages;
    frame.OpenRecordingWindow(path);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(frame.RecordingWindows().size(), 1);
}

TEST_F(RecordingWindowTest, Message1034DestroysTheActiveWindowWhenItsTimerFires) {
    frame.OpenRecordingWindow(Write("A.QRB", test::EmptyRecordingFile()));
    frame.OpenRecordingWindow(Write("B.QRB", test::EmptyRecordingFile()));
    ASSERT_EQ(frame.RecordingWindows().size(), 2);
    CChildFrame* active = frame.ActiveRecordingWindow();
    // Message 1034 starts a timer instead of closing at once, so both windows are still there
    // right afterwards.
    frame.OnCloseActiveWindowMessage();
    EXPECT_TRUE(frame.IsCloseTimerActive());
    EXPECT_EQ(frame.RecordingWindows().size(), 2);
    // When the timer fires, the window that was active is destroyed and the other one remains.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.IsCloseTimerActive(); }, 10000));
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    EXPECT_NE(frame.RecordingWindows().first(), active);
}

// While a dialog of the window reads the recording, neither message 1034 nor a close takes the
// window away; the request is carried out once the dialog has ended. A page's dialogs (the curve
// page's file and progress dialogs) hold the window the same way.
TEST_F(RecordingWindowTest, CloseRequestsWaitForTheWindowsDialog) {
    enum Request { Message1034, Close, CloseDuringPageDialog };
    for (Request request : {Message1034, Close, CloseDuringPageDialog}) {
        // Each request opens its own file, named by the enum value, since the previous window is
        // destroyed at the end of each iteration.
        frame.OpenRecordingWindow(Write(std::to_string(int(request)) + ".QRB", test::EmptyRecordingFile()));
        QPointer<CChildFrame> child = frame.ActiveRecordingWindow();
        ASSERT_NE(child, nullptr);
        QDialog dialog;
        // A zero-delay timer runs inside the dialog's own event loop, so the request arrives while
        // the dialog is open.
        QTimer::singleShot(0, &dialog, [&] {
            if (request == Message1034) frame.OnCloseActiveWindowMessage();
            else child->close();
            // Let the request run its course while the dialog is still open.
            QTest::qWait(700);
            EXPECT_FALSE(child.isNull());
            EXPECT_TRUE(child->HasOpenDialog());
            dialog.reject();
        });
        // The third case runs the dialog through the curve page's RunModal instead of the
        // window's.
        if (request == CloseDuringPageDialog) child->CurvePage()->RunModal([&] { dialog.exec(); });
        else child->RunModal(dialog);
        ASSERT_FALSE(child.isNull());
        // Once the dialog ends, the held request goes ahead and the QPointer becomes null as the
        // window is deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child.isNull(); }, 5000)) << request;
    }
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());
}

TEST_F(RecordingWindowTest, HandOverOpensTheLastFileFromTheSettingsFile) {
    QString path = Write("H.QRB", test::EmptyRecordingFile());
    // What a second start writes before it ends.
    AppSettings second;
    second.filePath = settings.filePath;
    second.LoadAllSettings();
    second.SetLastFilePath(path);

    settings.misc.language = 0;
    // The hand-over reads the last path again from the file, not from this run's in-memory
    // settings.
    frame.OnHandOver();
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    EXPECT_EQ(frame.RecordingWindows().first()->Path(), path);
}

TEST_F(RecordingWindowTest, HandOverKeepsTheLanguageOfTheRun) {
    QFile file(settings.filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file asks for language -1; the hand-over must keep the run's language, 1.
    file.write("[Settings]\nLanguage=-1\n");
    file.close();
    settings.misc.language = 1;  // chosen from the system at start
    CapturedMessages messages;   // the last file is empty: message 2000
    frame.OnHandOver();
    EXPECT_EQ(settings.misc.language, 1);
    // The empty last path in that file yields one message and no window.
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(RecordingWindowTest, ChoosingTheActiveLanguageDoesNothing) {
    ASSERT_EQ(settings.misc.language, 0);
    frame.Action(command::LanguageSimplifiedChinese)->trigger();
    // Choosing the language that is already active writes no settings file, and its menu item
    // stays checked.
    EXPECT_FALSE(QFile::exists(settings.filePath));
    EXPECT_TRUE(frame.Action(command::LanguageSimplifiedChinese)->isChecked());
}

TEST_F(RecordingWindowTest, FrameHasItsTitleMinimumSizeAndToolbar) {
    // With language 0, the title is ProductTitle's built-in description and version joined by "
    // V".
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("上位机数据管理软件 V4.10.1.0"));
    EXPECT_EQ(frame.minimumSize(), QSize(800, 600));
    int buttons = 0;
    QSize size;
    for (QAction* action : frame.ToolBar()->actions()) {
        if (action->isSeparator()) continue;
        QWidget* button = frame.ToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        // The first real button's size is the reference; every other button must match it.
        // Separators are skipped and not counted.
        if (buttons++ == 0) size = button->size();
        EXPECT_EQ(button->size(), size);
    }
    EXPECT_EQ(buttons, 11);
    EXPECT_EQ(frame.ToolBar()->iconSize(), QSize(32, 32));
    EXPECT_EQ(frame.Action(command::ZoomInCurve)->iconText(), QStringLiteral("放大曲线"));
}

// The menu shows Ctrl+O beside the open command, and the keys open the file dialog.
TEST_F(RecordingWindowTest, CtrlOOpensTheFileDialog) {
    EXPECT_EQ(frame.Action(command::OpenHistoryFile)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // The frame must be shown and active for the shortcut to reach it.
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    bool opened = false;
    // The callback rejects the file dialog so that its modal loop ends and the key click returns.
    test::WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(opened);
}

// The online help names its page when the page is missing or nothing shows it; a page shown says
// nothing.
TEST(OnlineHelpTest, SaysWhyNothingShowsAndNamesThePage) {
    TempDir dir;
    // An empty name gives the temporary folder's own path.
    const QString folder = QString::fromStdString(dir.File(""));
    // Both language 1 and language 3 are expected to use this same file name.
    const QString english = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("help_eng.html")));
    QStringList opened;
    // Builds a fake browser that records each file it is asked to open and reports whether it
    // showed the page.
    auto browser = [&](bool shows) {
        return [&opened, shows](const QUrl& url) {
            opened.append(url.toLocalFile());
            return shows;
        };
    };
    CapturedMessages messages;
    // The page is missing, so the message names its native path and the browser is never called.
    CMainFrame::OpenHelpPage(nullptr, 1, folder, browser(true));
    EXPECT_EQ(messages.texts, QStringList{FormatText(LoadText(text::HelpFileMissing), {english})});
    EXPECT_TRUE(opened.isEmpty());
    dir.Write("help_eng.html", {'<', 'p', '>'});
    // The file exists now, but the browser reports that it showed nothing, so the second message
    // names the page.
    CMainFrame::OpenHelpPage(nullptr, 3, folder, browser(false));
    EXPECT_EQ(messages.texts.value(1), FormatText(LoadText(text::HelpNotShown), {english}));
    CMainFrame::OpenHelpPage(nullptr, 1, folder, browser(true));
    EXPECT_EQ(messages.texts.size(), 2);
    // A page that is shown adds no message; the browser was called once each for the two calls
    // where the file existed.
    EXPECT_EQ(opened.size(), 2);
}

TEST(StatusPaneLayoutTest, FixedPanesAfterAStretchingFirstPane) {
    // Six panes: pane 0 takes whatever width is left, and the five fixed panes follow it, the last
    // ending exactly at the total width.
    auto wide = StatusPaneLayout(4000);
    ASSERT_EQ(wide.size(), 6u);
    EXPECT_EQ(wide[1].second, 200);
    EXPECT_EQ(wide[2].second, 180);
    EXPECT_EQ(wide[3].second, 180);
    EXPECT_EQ(wide[4].second, 420);
    EXPECT_EQ(wide[5].second, 2000);
    EXPECT_EQ(wide[5].first + wide[5].second, 4000);
    // Narrower than all panes: pane 0 keeps 100 and the rest run past the end.
    auto narrow = StatusPaneLayout(800);
    // Pane 0 never drops below 100, so with 800 the later panes start past the right edge.
    EXPECT_EQ(narrow[0].second, 100);
    EXPECT_GT(narrow[5].first, 800);
}

// In every language each filled pane holds its whole text in the pane font (a long device name,
// a two-digit channel count, half a second, more than 100 days), and none is narrower than
// its stated width.
class StatusPaneFitTest : public ::testing::TestWithParam<int> {};

TEST_P(StatusPaneFitTest, EveryFilledPaneHoldsItsText) {
    const int language = GetParam();
    // Puts the built-in resources back at scope end, even when an assertion fails, so other tests
    // are not left with a language file.
    test::BuiltinResourcesAfterwards restore;
    if (language != 0) {
        // The language files are read from the executable's folder.
        ASSERT_TRUE(LoadLanguageResources(language, QCoreApplication::applicationDirPath()));
    }
    Recording r;
    const char16_t name[] = u"BoilerHouse-T16A";
    // Copies the 16 characters without the terminating null of the literal.
    std::copy(name, name + 16, r.config.deviceName);
    r.config.channelCount = 32;
    const int64_t first = 1709251200;
    // 123 days and 3599 s, so the day count has three digits and the hours nearly fill an hour.
    const int64_t last = first + 123 * 86400 + 3599;
    test::BuildStore(r.history, {{0, first, uint32_t((last - first) * 2 + 1), 0.5}}, first, last);

    CStatusBar bar;
    StatusBarFont f = StatusBarFontFor(language);
    QFont font(QString::fromLatin1(f.family));
    font.setPixelSize(f.pixelHeight);
    bar.SetPaneFont(font);
    std::array<QString, 5> texts = StatusPaneTexts(r);
    // Pane i+1 gets text i; pane 0 is left for messages.
    for (int i = 0; i < 5; ++i) bar.SetPaneText(i + 1, texts[size_t(i)]);

    QFontMetrics metrics(bar.PaneFont());
    for (int pane = 1; pane < kStatusPaneCount; ++pane) {
        SCOPED_TRACE(pane);
        EXPECT_GE(bar.PaneWidth(pane), StatedPaneWidths()[size_t(pane)]);
        // Strictly wider than the text's advance, so the whole text fits with room to spare.
        EXPECT_GT(bar.PaneWidth(pane), metrics.horizontalAdvance(bar.PaneText(pane))) << bar.PaneText(pane).toStdString();
    }
    // Emptied panes go back to their stated widths.
    bar.ClearPanes();
    for (int pane = 0; pane < kStatusPaneCount; ++pane) EXPECT_EQ(bar.PaneWidth(pane), StatedPaneWidths()[size_t(pane)]);
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusPaneFitTest, ::testing::Values(0, 1, 2, 3));

// A message longer than pane 0 widens the pane to hold it; gone, it leaves the pane at its 100.
TEST(StatusPaneLayoutTest, AMessageWidensItsPane) {
    CStatusBar bar;
    // The message is far wider than pane 0's stated 100.
    const QString message = QStringLiteral("Segment export completed: /home/operator/exports/2024-03-05 14-29-50.QRB");
    bar.showMessage(message);
    EXPECT_EQ(bar.PaneText(0), message);
    EXPECT_GT(bar.PaneWidth(0), QFontMetrics(bar.PaneFont()).horizontalAdvance(message));
    // Widening pane 0 leaves the fixed panes at their stated widths.
    EXPECT_EQ(bar.PaneWidth(1), StatedPaneWidths()[1]);
    bar.clearMessage();
    EXPECT_EQ(bar.PaneWidth(0), StatedPaneWidths()[0]);
}

TEST(StatusPaneLayoutTest, WiderPanesPushTheLaterOnes) {
    StatusPaneWidths widths = StatedPaneWidths();
    widths[3] = 260;
    auto layout = StatusPaneLayout(4000, widths);
    EXPECT_EQ(layout[3].second, 260);
    // A pane that is set wider pushes the next one along by the new width plus the 2-unit gap, and
    // the last pane still ends at the total width.
    EXPECT_EQ(layout[4].first, layout[3].first + 260 + 2);
    EXPECT_EQ(layout[5].first + layout[5].second, 4000);
}

}  // namespace
}  // namespace qrb
