// The recording window's event list and statistics commands: each runs its dialog modally on the
// window's recording; the statistics start from the span of the page on show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "model/DemoRecording.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"
#include "ui/RecordingPage.h"
#include "views/dialogs/CStatisticDlg.h"

namespace qrb {
namespace {

// What RunCommand read off the dialog. The defaults (template 0, rows -1, no span, not held open)
// stay when no CTemplateDialog is the active modal widget or it has no report list, so a dialog
// that never showed fails the expectations instead of passing them.
struct Seen {
    int templateId = 0;
    int rows = -1;
    std::optional<std::pair<int64_t, int64_t>> span;
    bool windowHeldOpen = false;
};

// Runs the command and looks at the modal dialog it shows, then closes that dialog.
Seen RunCommand(CChildFrame& child, int command) {
    Seen seen;
    // The zero-delay timer fires from inside the modal dialog's event loop, once OnCommand has
    // shown it, so activeModalWidget finds the dialog. The lambda fills seen by reference, and
    // seen is read only after OnCommand returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CTemplateDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen.templateId = dialog->TemplateId();
        if (auto* list = dialog->Get<QTreeWidget>(control::ReportList)) seen.rows = list->topLevelItemCount();
        if (auto* statistics = qobject_cast<CStatisticDlg*>(dialog)) seen.span = statistics->Span();
        // Read while the dialog is still open, so the window must report its dialog as open at
        // this moment.
        seen.windowHeldOpen = child.HasOpenDialog();
        // Rejecting ends the modal loop, which lets OnCommand return to the test.
        dialog->reject();
    });
    EXPECT_TRUE(child.OnCommand(command));
    return seen;
}

TEST(RecordingDialogs, CommandsRunTheirDialogsOnTheWindowsRecording) {
    test::TempDir dir;
    AppSettings settings;
    settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
    settings.LoadAllSettings();
    CMainFrame frame{settings};
    frame.Create();
    DemoFacts facts;
    frame.OpenRecordingWindow(QString::fromStdString(dir.Write("demo.QRB", BuildDemoRecording(&facts))));
    CChildFrame* child = frame.ActiveRecordingWindow();
    ASSERT_NE(child, nullptr);

    struct Case {
        int command, templateId, rows;
    };
    // For the accumulation list the row count is a fixed 16 and does not come from the demo
    // recording's facts.
    for (const Case& c : {Case{command::AlarmRecords, 182, facts.alarms}, Case{command::PowerFailureRecords, 188, facts.powerFailures},
                          Case{command::OperationLog, 189, facts.logEntries}, Case{command::AccumulationList, 147, 16}}) {
        Seen seen = RunCommand(*child, c.command);
        EXPECT_EQ(seen.templateId, c.templateId) << c.command;
        EXPECT_EQ(seen.rows, c.rows) << c.command;
        EXPECT_TRUE(seen.windowHeldOpen) << c.command;
    }
    for (int tab : {CChildFrame::kCurveTab, CChildFrame::kDataTab}) {
        child->SelectTab(tab);
        Seen seen = RunCommand(*child, command::Statistics);
        EXPECT_EQ(seen.templateId, 142);
        EXPECT_EQ(seen.rows, 0);  // nothing computed before "统计"
        // The span must equal the shown page's own span for whichever tab is selected.
        EXPECT_EQ(seen.span, (tab == CChildFrame::kCurveTab ? child->CurvePage() : child->DataPage())->ShownTimeSpan());
        // The span must also cover the whole demo recording, from first to last time.
        EXPECT_EQ(seen.span, std::make_pair(facts.firstTime, facts.lastTime));
    }
    // Once every dialog has been rejected, none is left registered on the window.
    EXPECT_FALSE(child->HasOpenDialog());
}

}  // namespace
}  // namespace qrb
