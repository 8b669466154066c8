// Several files of one recorder in one recording window: the File menu's link commands, a window
// extended in place by the neighbouring file, links that are refused or whose file does not load
// (the window keeps its files), and linked files opened together.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CStatusBar.h"
#include "model/Recording.h"
#include "model/RowSet.h"
#include "model/SegmentWriter.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/SplitRecording.h"
#include "ui/AppSettings.h"
#include "ui/RecordingPage.h"
#include "views/curve/LabelRefusal.h"

namespace qrb {
namespace {

using test::CapturedMessages;
using test::TempDir;

constexpr int64_t kDay = 86400;
// The demo recording (a week with two power failures) in three pieces: piece0.QRB, piece1.QRB and
// piece2.QRB, beside the demo and the reference file that holds the same samples in one.
const std::vector<test::PieceSpan> kThreePieces = {{0, 2 * kDay - 10}, {2 * kDay, 4 * kDay - 10}, {4 * kDay, 7 * kDay - 10}};

class LinkedWindowTest : public ::testing::Test {
protected:
    LinkedWindowTest() {
        settings.filePath = QString::fromStdString(settingsDir.File("QRB-Config.ini"));
        settings.LoadAllSettings();
        frame.Create();
    }

    // Cuts the pieces; `reference` is loaded.
    void Split(const std::vector<test::PieceSpan>& spans) {
        split = test::WriteSplitDemo(dir, spans);
        ASSERT_EQ(LoadRecording(reference, split.reference, FileAccess::Read), LoadResult::Loaded);
    }
    QString Piece(size_t i) const { return QString::fromStdString(split.pieces.at(i)); }
    // The demo's samples over `span`, written as `name` after `change` altered the recording (a
    // file of another recorder).
    QString WriteChanged(const std::string& name, test::PieceSpan span, void (*change)(Recording&)) {
        Recording source;
        EXPECT_EQ(LoadRecording(source, split.demo, FileAccess::Read), LoadResult::Loaded);
        change(source);
        const int64_t base = split.facts.firstTime;
        EXPECT_TRUE(WriteSegment(source, dir.File(name), base + span.first, base + span.second).ok) << name;
        return QString::fromStdString(dir.File(name));
    }

    CChildFrame* OpenOne(const QString& path) {
        frame.OpenRecordingWindow(path);
        EXPECT_EQ(frame.RecordingWindows().size(), 1);
        return frame.ActiveRecordingWindow();
    }

    // What a window shows of its recording: title, files, span, the table's rows and the status
    // bar's period, so that a window "as it was" can be compared whole.
    struct Shown {
        QString title;
        size_t files;
        int64_t first, last;
        int32_t rows;
        QString period;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os) {
            *os << s.title.toStdString() << " files " << s.files << " " << s.first << ".." << s.last << " rows " << s.rows;
        }
    };
    Shown ShownBy(CChildFrame* child) const {
        const Recording& r = *child->GetRecording();
        return {child->windowTitle(), r.Files().size(), r.history.FirstTime(), r.history.LastTime(),
                child->DataPage()->ShownRows()->rowCount, frame.StatusBar()->PaneText(4)};
    }

    TempDir settingsDir, dir;
    AppSettings settings;
    CMainFrame frame{settings};
    test::SplitDemo split;
    Recording reference;
};

TEST_F(LinkedWindowTest, FileMenuOffersTheLinkCommandsAfterOpen) {
    QMenu* file = frame.menuBar()->findChild<QMenu*>(QStringLiteral("popup.file"));
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0], frame.Action(command::OpenHistoryFile));
    EXPECT_EQ(items[1], frame.Action(command::OpenLinkedFiles));
    EXPECT_EQ(items[2], frame.Action(command::LinkPreviousFile));
    EXPECT_EQ(items[3], frame.Action(command::LinkNextFile));
    EXPECT_EQ(items[1]->text(), QStringLiteral("打开链接文件(&K)..."));

    EXPECT_TRUE(frame.Action(command::OpenLinkedFiles)->isEnabled());
    for (int id : {command::LinkPreviousFile, command::LinkNextFile}) EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
    Split({kThreePieces[0]});
    CChildFrame* child = OpenOne(Piece(0));
    ASSERT_NE(child, nullptr);
    for (int tab : {CChildFrame::kCurveTab, CChildFrame::kDataTab}) {
        child->SelectTab(tab);
        for (int id : {command::LinkPreviousFile, command::LinkNextFile}) EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
    }
}

// Link next, then link previous: the same window, on the tab it showed, with its print preview
// gone and its hidden channel still hidden, shows the three files as the whole week.
TEST_F(LinkedWindowTest, LinkCommandsExtendTheWindowInPlace) {
    Split(kThreePieces);
    CChildFrame* child = OpenOne(Piece(1));
    ASSERT_NE(child, nullptr);
    const bool shown[] = {true, false};
    child->SetChannelsShown(shown);
    child->SelectTab(CChildFrame::kDataTab);
    ASSERT_TRUE(child->OnCommand(command::PrintPreview));
    ASSERT_EQ(child->PrintPreviews().size(), 1u);

    CapturedMessages messages;
    frame.Action(command::LinkNextFile)->trigger();
    EXPECT_EQ(child->GetRecording()->Files().size(), 2u);
    EXPECT_TRUE(child->PrintPreviews().empty());
    frame.Action(command::LinkPreviousFile)->trigger();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    ASSERT_EQ(frame.ActiveRecordingWindow(), child);
    EXPECT_EQ(child->CurrentTab(), CChildFrame::kDataTab);
    const Recording& r = *child->GetRecording();
    ASSERT_TRUE(r.IsLinked());
    EXPECT_EQ(child->windowTitle(), Piece(0) + QStringLiteral(" (3 个文件)"));
    EXPECT_EQ(r.history.FirstTime(), split.facts.firstTime);
    EXPECT_EQ(r.history.LastTime(), split.facts.lastTime);
    EXPECT_EQ(r.channels[1].shown, 0);
    EXPECT_EQ(r.channels[0].shown, 1);
    for (CRecordingPage* page : {child->CurvePage(), child->DataPage()}) {
        EXPECT_EQ(page->GetRecording(), &r);
        EXPECT_EQ(page->ShownTimeSpan(), std::pair(split.facts.firstTime, split.facts.lastTime));
    }
    EXPECT_EQ(child->DataPage()->ShownRows()->rowCount, int32_t(split.facts.samples));
    // The status bar spans the week, as for the file that holds it whole.
    const std::array<QString, 5> whole = StatusPaneTexts(reference);
    EXPECT_EQ(frame.StatusBar()->PaneText(4), whole[3]);
    EXPECT_EQ(frame.StatusBar()->PaneText(5), whole[4]);

    // Nothing further in the folder: told, and the window stays as it is.
    const Shown before = ShownBy(child);
    frame.Action(command::LinkNextFile)->trigger();
    frame.Action(command::LinkPreviousFile)->trigger();
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("文件夹中没有此记录仪更晚的文件。"),
                                           QStringLiteral("文件夹中没有此记录仪更早的文件。")}));
    EXPECT_EQ(ShownBy(child), before);

    // Every file of the set is the window's: a second window on one of them is refused.
    messages.texts.clear();
    frame.OpenRecordingWindow(Piece(2));
    EXPECT_EQ(messages.texts, QStringList{LoadText(text::LoadFailure)});
    EXPECT_EQ(frame.RecordingWindows().size(), 1);
}

// The curve page of a window extended in place draws what a window over one file holding the same
// samples draws (the curve was drawn over the one file before).
TEST_F(LinkedWindowTest, ExtendedCurveDrawsAsOneFileOfTheSameSamples) {
    Split({kThreePieces[0], kThreePieces[1]});
    // Both windows maximized in a shown main window: pages of one size.
    frame.resize(1000, 750);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto curve = [](CChildFrame* child) { return child->CurvePage()->grab().toImage(); };
    CChildFrame* child = OpenOne(Piece(0));
    ASSERT_NE(child, nullptr);
    const QImage alone = curve(child);
    ASSERT_TRUE(child->LinkFile(Piece(1)));
    const QImage linked = curve(child);
    frame.OpenRecordingWindow(QString::fromStdString(split.reference));
    ASSERT_EQ(frame.RecordingWindows().size(), 2);
    const QImage reference = curve(frame.ActiveRecordingWindow());
    EXPECT_NE(alone, reference);
    EXPECT_TRUE(linked == reference);
    EXPECT_EQ(linked.size(), reference.size());
}

// A file of another recorder is refused, naming the file, the channel and the field, whether it
// is linked to an open window or opened with the others; the open window keeps its file.
struct RefusalCase {
    const char* name;
    void (*change)(Recording&);
    const char* message;  // null: the file links
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class LinkRefusalTest : public LinkedWindowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LinkRefusalTest, NamesTheFileChannelAndField) {
    const RefusalCase& c = GetParam();
    Split({kThreePieces[0]});
    const QString a = Piece(0);
    const QString other = WriteChanged("other.QRB", kThreePieces[1], c.change);
    CapturedMessages messages;
    frame.OpenRecordingWindow(QStringList{a, other});
    if (!c.message) {
        EXPECT_TRUE(messages.texts.isEmpty());
        ASSERT_EQ(frame.RecordingWindows().size(), 1);
        EXPECT_EQ(frame.ActiveRecordingWindow()->GetRecording()->Files().size(), 2u);
        return;
    }
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());

    CChildFrame* child = OpenOne(a);
    ASSERT_NE(child, nullptr);
    const Shown before = ShownBy(child);
    const Recording* recording = child->GetRecording();
    messages.texts.clear();
    EXPECT_FALSE(child->LinkFile(other));
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(child->GetRecording(), recording);
    EXPECT_EQ(ShownBy(child), before);
    EXPECT_EQ(before.title, a);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LinkRefusalTest,
    ::testing::Values(
        RefusalCase{"sameRecorder", [](Recording&) {}, nullptr},
        RefusalCase{"tag", [](Recording& r) { SetField(r.channels[2].tag, u"TIC-999"); },
                    "other.QRB 不能链接：它的通道 3 的位号与 piece0.QRB 的不同。"},
        RefusalCase{"rangeHigh", [](Recording& r) { r.channels[15].rangeHigh += 1; },
                    "other.QRB 不能链接：它的通道 16 的量程上限与 piece0.QRB 的不同。"},
        RefusalCase{"deviceType", [](Recording& r) { r.config.deviceType ^= 1; },
                    "other.QRB 不能链接：它的设备类型与 piece0.QRB 的不同。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged file beside the window's is no neighbour; linked by name it is told with its own load
// message, and the window and the other file stay usable.
TEST_F(LinkedWindowTest, DamagedFileIsToldAndTheWindowKeepsItsFiles) {
    Split({kThreePieces[0]});
    const QString a = Piece(0);
    const QString damaged = QString::fromStdString(dir.Write("piece1.QRB", test::BadHistoryFile()));
    CChildFrame* child = OpenOne(a);
    ASSERT_NE(child, nullptr);
    const Shown before = ShownBy(child);
    CapturedMessages messages;
    frame.Action(command::LinkNextFile)->trigger();
    EXPECT_FALSE(child->LinkFile(damaged));
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("文件夹中没有此记录仪更晚的文件。"),
                                           QStringLiteral("piece1.QRB 无法载入：历史数据错误")}));
    EXPECT_EQ(ShownBy(child), before);

    // Opened together: the same message and no window; the good file is free to open after.
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages.texts.clear();
    frame.OpenRecordingWindow(QStringList{a, damaged});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("piece1.QRB 无法载入：历史数据错误")});
    EXPECT_TRUE(frame.RecordingWindows().isEmpty());
    frame.OpenRecordingWindow(a);
    EXPECT_EQ(frame.RecordingWindows().size(), 1);
}

// The file to link is held by another window, or (checked only once the window's files are
// given up) by someone else: the window says so and shows its own files again.
TEST_F(LinkedWindowTest, FileHeldElsewhereLeavesTheWindowWithItsFiles) {
    Split(kThreePieces);
    const QString a = Piece(0), b = Piece(1);
    frame.OpenRecordingWindow(b);
    frame.OpenRecordingWindow(a);
    ASSERT_EQ(frame.RecordingWindows().size(), 2);
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    const Shown before = ShownBy(child);
    CapturedMessages messages;
    EXPECT_FALSE(child->LinkFile(b));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("piece1.QRB 无法载入：此文件正在本程序中打开")});
    EXPECT_EQ(ShownBy(child), before);
    // Opened together with it: the same message, and no window.
    messages.texts.clear();
    frame.OpenRecordingWindow(QStringList{b, Piece(2)});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("piece1.QRB 无法载入：此文件正在本程序中打开")});
    EXPECT_EQ(frame.RecordingWindows().size(), 2);

    frame.RecordingWindows().front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    Recording holder;  // locks the file as another program's window would
    ASSERT_EQ(LoadRecording(holder, b.toStdString(), FileAccess::Edit), LoadResult::Loaded);
    messages.texts.clear();
    EXPECT_FALSE(child->LinkFile(b));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("piece1.QRB 无法载入：文件格式错误或其他厂家文件\n窗口保留原来的文件。")});
    EXPECT_EQ(ShownBy(child), before);
    EXPECT_EQ(child->CurvePage()->GetRecording(), child->GetRecording());
    // The window holds its file again: nobody else can take it.
    Recording second;
    EXPECT_EQ(LoadRecording(second, a.toStdString(), FileAccess::Edit), LoadResult::NotOpened);
}

// While a dialog of the window runs, the window's recording stays as it is.
TEST_F(LinkedWindowTest, NoLinkWhileADialogOfTheWindowRuns) {
    Split({kThreePieces[0], kThreePieces[1]});
    const QString a = Piece(0), b = Piece(1);
    CChildFrame* child = OpenOne(a);
    ASSERT_NE(child, nullptr);
    QDialog dialog;
    bool linked = true;
    QTimer::singleShot(0, &dialog, [&] {
        linked = child->LinkFile(b);
        dialog.reject();
    });
    child->RunModal(dialog);
    EXPECT_FALSE(linked);
    EXPECT_FALSE(child->GetRecording()->IsLinked());
}

// Files chosen in any order open as one window named after the first in time; where two spans
// overlap the status bar says how much of the earlier file was cut; a label in the gap between
// two files is refused.
TEST_F(LinkedWindowTest, OpenLinkedFilesJoinsTheChosenFiles) {
    // The first piece runs an hour into the second's span.
    Split({{0, 2 * kDay + 3600 - 10}, kThreePieces[1], kThreePieces[2]});
    const QString a = Piece(0), c = Piece(2);
    CapturedMessages messages;
    frame.OpenRecordingWindow(QStringList{c, a, Piece(1)});
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_EQ(frame.RecordingWindows().size(), 1);
    CChildFrame* child = frame.ActiveRecordingWindow();
    const Recording& r = *child->GetRecording();
    EXPECT_EQ(child->windowTitle(), a + QStringLiteral(" (3 个文件)"));
    EXPECT_EQ(settings.GetLastFilePath(), c);
    EXPECT_EQ(r.history.FirstTime(), split.facts.firstTime);
    EXPECT_EQ(r.history.LastTime(), split.facts.lastTime);
    EXPECT_EQ(child->DataPage()->ShownRows()->rowCount, int32_t(split.facts.samples));
    EXPECT_EQ(frame.StatusBar()->PaneText(5), StatusPaneTexts(reference)[4] + QStringLiteral("（重叠的 0天1小时0分0秒 已裁去）"));

    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.OpenRecordingWindow(QStringList{a, c});
    child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(frame.StatusBar()->PaneText(5).contains(QStringLiteral("重叠")));
    LabelError error = LabelError::None;
    EXPECT_FALSE(child->AddLabel(split.facts.firstTime + 3 * kDay, u"gap", &error));
    EXPECT_EQ(error, LabelError::OutsideFiles);
    EXPECT_EQ(LabelRefusalText(error, *child->GetRecording()), LoadText(text::LabelOutsideFiles));
}

}  // namespace
}  // namespace qrb
