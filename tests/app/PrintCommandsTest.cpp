// The print command of a recording window (the curve after the print settings, the data table
// as pages of 50 of its rows), the preview keeping what it prints whatever the window does next,
// its previews going with the window however it goes, and the main window's print settings
// command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "export/CPrintFrame.h"
#include "export/PrintJob.h"
#include "model/DemoRecording.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
#include "export/CPreviewView.h"
#include "ui/MessageBox.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/CHistDataDlg.h"

namespace qrb {
namespace {

class PrintCommands : public ::testing::Test {
protected:
    PrintCommands() {
        settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
        settings.LoadAllSettings();
        frame.Create();
        frame.OpenRecordingWindow(QString::fromStdString(dir.Write("demo.QRB", BuildDemoRecording(&facts))));
        child = frame.ActiveRecordingWindow();
    }
    ~PrintCommands() override {
        for (QWidget* preview : child ? child->PrintPreviews() : std::vector<QWidget*>{}) delete preview;
    }

    // Runs the command; a modal dialog it shows is answered (accepted or not) and its template noted.
    int Run(int command, bool accept, QWidget* target = nullptr) {
        int shown = 0;
        // A timer of this call only: when no dialog runs an event loop it goes unfired with it.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<CTemplateDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->TemplateId();
                accept ? dialog->accept() : dialog->reject();
            }
        });
        answer.start(0);
        if (target) frame.Action(command)->trigger();
        else EXPECT_TRUE(child->OnCommand(command));
        return shown;
    }
    CPrintFrame* NewestPreview() const {
        const std::vector<QWidget*> previews = child->PrintPreviews();
        return previews.empty() ? nullptr : qobject_cast<CPrintFrame*>(previews.back());
    }

    test::TempDir dir;
    AppSettings settings;
    CMainFrame frame{settings};
    DemoFacts facts;
    QPointer<CChildFrame> child;
};

TEST_F(PrintCommands, DataTabPrintsItsRowsFiftyAPage) {
    ASSERT_NE(child, nullptr);
    child->SelectTab(CChildFrame::kDataTab);
    // 101 rows: the first 101 samples, 10 s apart.
    auto* page = qobject_cast<CHistDataDlg*>(child->DataPage());
    ASSERT_NE(page, nullptr);
    page->Table()->SetTimeRange(facts.firstTime, facts.firstTime + 1000);
    page->Table()->InvalidateLayout();
    ASSERT_EQ(child->DataPage()->ShownRows()->rowCount, 101);
    EXPECT_EQ(Run(command::PrintPreview, true), 0);  // no dialog first
    CPrintFrame* preview = NewestPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Kind(), PrintKind::Table);
    EXPECT_EQ(preview->PageCount(), 3);
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Portrait);
}

TEST_F(PrintCommands, CurveTabAsksForThePrintSettingsFirst) {
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Run(command::PrintPreview, false), resource::PrintSettingsDialog);
    EXPECT_TRUE(child->PrintPreviews().empty());
    EXPECT_EQ(Run(command::PrintPreview, true), resource::PrintSettingsDialog);
    CPrintFrame* preview = NewestPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Kind(), PrintKind::Curve);
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_EQ(ApplicationPrinterSettings().pageLayout.orientation(), QPageLayout::Landscape);
}

TEST_F(PrintCommands, PreviewsCloseWithTheirRecordingWindow) {
    ASSERT_NE(child, nullptr);
    child->SelectTab(CChildFrame::kDataTab);
    Run(command::PrintPreview, true);
    Run(command::PrintPreview, true);  // a second print opens a second preview
    ASSERT_EQ(child->PrintPreviews().size(), 2u);
    QPointer<QWidget> first = child->PrintPreviews()[0], second = child->PrintPreviews()[1];
    EXPECT_NE(first, second);
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(child.isNull());
}

// Message 1034 destroys the active recording window without its close steps: its previews go too.
TEST_F(PrintCommands, PreviewsGoWithAWindowThatMessage1034Ends) {
    ASSERT_NE(child, nullptr);
    child->SelectTab(CChildFrame::kDataTab);
    Run(command::PrintPreview, true);
    QPointer<QWidget> preview = NewestPreview();
    ASSERT_NE(preview, nullptr);
    frame.OnCloseActiveWindowMessage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return child.isNull(); }, 5000));
    EXPECT_TRUE(preview.isNull());
}

// The data page's query over [from, to] with a step and an order, made as the user makes it.
void QueryDataPage(CChildFrame& child, int64_t from, int64_t to, int step = 1, bool descending = false) {
    auto* page = qobject_cast<CHistDataDlg*>(child.DataPage());
    const TemplateControls& controls = page->Controls();
    auto pick = [&](int date, int time, int64_t t) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
        controls.Get<QDateTimeEdit>(date)->setDate(local.date());
        controls.Get<QDateTimeEdit>(time)->setTime(local.time());
    };
    pick(control::StartDatePicker, control::StartTimePicker, from);
    pick(control::EndDatePicker, control::EndTimePicker, to);
    controls.Get<QComboBox>(control::RowStepBox)->setEditText(QString::number(step));
    controls.Get<QRadioButton>(descending ? control::DescendingRadio : control::AscendingRadio)->setChecked(true);
    page->ApplyOrder();
    ASSERT_TRUE(page->Query());
}

// The run's settings as they were when the test began, back when it ends.
struct RunSettingsAfterwards {
    ~RunSettingsAfterwards() { Settings() = kept; }
    const AppSettings kept = Settings();
};

// What the recording window does after a preview opened: each changes what a new preview prints.
struct LaterChange {
    const char* name;
    CChildFrame::Tab tab;
    std::function<void(CChildFrame& child, AppSettings& settings, const DemoFacts& facts)> change;
};

class PreviewSnapshot : public PrintCommands, public ::testing::WithParamInterface<LaterChange> {
protected:
    // The preview's pages as a PDF.
    QByteArray SavedPdf(CPrintFrame& preview, const char* name) {
        const QString path = QString::fromStdString(dir.File(name));
        const SaveFileHook previous = SetSaveFileHook([&](QWidget*, const SaveQuestion&) { return path; });
        test::CapturedMessages messages;
        preview.SavePdf();
        SetSaveFileHook(previous);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存成功！")});
        return WithoutDate(path);
    }
    // The bytes of a PDF without its creation date, which alone differs between two writings.
    static QByteArray WithoutDate(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromLatin1(file.readAll());
        text.remove(QRegularExpression(QStringLiteral("/CreationDate\\s*\\([^)]*\\)")));
        return text.toLatin1();
    }
    // The preview's current page drawn afresh.
    static QImage Redrawn(CPrintFrame& preview) {
        preview.ZoomIn();
        preview.ZoomOut();
        return preview.View()->PagePicture().copy();
    }
};

// A preview prints what it showed when it opened: the window's later query, hidden channels,
// display and print settings, zoom and labels change neither its pages nor their count nor the
// PDF it writes, while a preview opened after the change prints the change.
TEST_P(PreviewSnapshot, KeepsWhatItShowedWhenItOpened) {
    const LaterChange& c = GetParam();
    ASSERT_NE(child, nullptr);
    RunSettingsAfterwards restore;
    child->SelectTab(c.tab);
    QueryDataPage(*child, facts.firstTime, facts.firstTime + 500);  // 51 rows: two pages
    Run(command::PrintPreview, true);
    CPrintFrame* preview = NewestPreview();
    ASSERT_NE(preview, nullptr);
    const int pages = preview->PageCount();
    EXPECT_EQ(pages, c.tab == CChildFrame::kDataTab ? 2 : 1);
    preview->View()->SetCurrentPage(pages);
    QCoreApplication::processEvents();  // the preview's window takes its size
    const QImage shown = Redrawn(*preview);
    const QByteArray pdf = SavedPdf(*preview, "before.pdf");

    // The windows read the run's settings.
    c.change(*child, Settings(), facts);
    for (CRecordingPage* page : {child->CurvePage(), child->DataPage()}) page->CurveSettingsChanged();
    QCoreApplication::processEvents();

    EXPECT_EQ(preview->PageCount(), pages);
    EXPECT_EQ(preview->View()->PageCount(), pages);
    const QImage again = Redrawn(*preview);
    EXPECT_EQ(again.size(), shown.size());
    EXPECT_TRUE(again == shown) << "the preview's page changed";
    EXPECT_EQ(SavedPdf(*preview, "after.pdf"), pdf) << "the PDF changed";
    // The change is real: a preview opened now prints something else.
    Run(command::PrintPreview, true);
    CPrintFrame* fresh = NewestPreview();
    ASSERT_NE(fresh, preview);
    EXPECT_NE(SavedPdf(*fresh, "fresh.pdf"), pdf);
}

void ShowOnlyFirstChannel(CChildFrame& child, AppSettings&, const DemoFacts&) {
    const bool shown[kMaxChannels] = {true};
    child.SetChannelsShown(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PreviewSnapshot,
    ::testing::Values(
        LaterChange{"curveQuery", CChildFrame::kCurveTab,
                    [](CChildFrame& child, AppSettings&, const DemoFacts& facts) {
                        auto* page = qobject_cast<CHistCurveDlg*>(child.CurvePage());
                        page->CurveControl()->SetViewTimes(facts.firstTime + 3600, facts.firstTime + 7200);
                        page->CurveControl()->RedrawView(1);
                    }},
        LaterChange{"curveZoom", CChildFrame::kCurveTab,
                    [](CChildFrame& child, AppSettings&, const DemoFacts&) { child.OnCommand(command::ZoomInCurve); }},
        LaterChange{"curveHidden", CChildFrame::kCurveTab, ShowOnlyFirstChannel},
        LaterChange{"displaySettings", CChildFrame::kCurveTab,
                    [](CChildFrame&, AppSettings& settings, const DemoFacts&) {
                        settings.curve.valueGridCount = 3;
                        settings.curve.timeGridCount = 5;
                    }},
        LaterChange{"printSettings", CChildFrame::kCurveTab,
                    [](CChildFrame&, AppSettings& settings, const DemoFacts&) {
                        SetField(settings.print.title, u"Another title");
                        settings.print.hideTime = 1;
                    }},
        LaterChange{"labelAdded", CChildFrame::kCurveTab,
                    [](CChildFrame& child, AppSettings&, const DemoFacts&) {
                        const ViewWindow& view = qobject_cast<CHistCurveDlg*>(child.CurvePage())->CurveControl()->Canvas().View();
                        LabelError error;
                        ASSERT_TRUE(child.AddLabel((view.startTime + view.endTime) / 2, u"Later", &error));
                    }},
        LaterChange{"tableQuery", CChildFrame::kDataTab,
                    [](CChildFrame& child, AppSettings&, const DemoFacts& facts) {
                        QueryDataPage(child, facts.firstTime + 100, facts.firstTime + 1100, 2, true);
                    }},
        LaterChange{"tableHidden", CChildFrame::kDataTab, ShowOnlyFirstChannel}),
    [](const auto& info) { return info.param.name; });

TEST_F(PrintCommands, MainWindowOpensThePrintSettings) {
    EXPECT_EQ(Run(command::PrintSettings, false, &frame), resource::PrintSettingsDialog);
}

}  // namespace
}  // namespace qrb
