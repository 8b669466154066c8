// The print command of a recording window (the curve after the print settings, the data table
// as pages of 50 of its rows), its previews going with the window, and the main window's print
// settings command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "export/CPrintFrame.h"
#include "export/PrintJob.h"
#include "model/DemoRecording.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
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

TEST_F(PrintCommands, MainWindowOpensThePrintSettings) {
    EXPECT_EQ(Run(command::PrintSettings, false, &frame), resource::PrintSettingsDialog);
}

}  // namespace
}  // namespace qrb
