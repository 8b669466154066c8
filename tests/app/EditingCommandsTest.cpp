// The commands that change the display settings or a recording: 32931 (display settings, from
// the main window), 32900 (hide curves) and 40009 (label manager) of a recording window, whose
// dialogs run while the window waits and change the recording through the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CHideDlg.h"
#include "CLabelManageDlg.h"
#include "CMainFrame.h"
#include "CViewSetDlg.h"
#include "DemoRecording.h"
#include "Fixtures.h"
#include "ProfileFile.h"
#include "RecordingPage.h"
#include "ResourceIds.h"

namespace qrb {
namespace {

// Runs `act` on the modal dialog of type Dialog that the next command opens.
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the dialog did not open";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(*dialog);
    });
}

void Click(CTemplateDialog& dialog, int id) { dialog.Get<QPushButton>(id)->click(); }

class EditingCommandsTest : public ::testing::Test {
protected:
    EditingCommandsTest() {
        settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
        settings.LoadAllSettings();
        frame.Create();
    }
    CChildFrame* OpenDemo() {
        frame.OpenRecordingWindow(QString::fromStdString(dir.Write("demo.QRB", BuildDemoRecording())));
        return frame.ActiveRecordingWindow();
    }

    test::TempDir dir;
    AppSettings settings;
    CMainFrame frame{settings};
};

TEST_F(EditingCommandsTest, DisplaySettingsOkStoresTheRecord) {
    OpenDemo();
    WhenOpen<CViewSetDlg>([](CViewSetDlg& dialog) { Click(dialog, control::Cancel); });
    frame.Action(command::DisplaySettings)->trigger();
    uint8_t stored[CurveDisplaySettings::kStoredSize];
    EXPECT_FALSE(ReadProfileStruct(settings.filePath, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", stored, sizeof stored));

    settings.curve.lineWidth = 3;
    WhenOpen<CViewSetDlg>([](CViewSetDlg& dialog) { Click(dialog, control::Ok); });
    frame.Action(command::DisplaySettings)->trigger();
    ASSERT_TRUE(ReadProfileStruct(settings.filePath, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", stored, sizeof stored));
    CurveDisplaySettings read;
    DecodeCurveSettings(stored, read);
    EXPECT_EQ(read.lineWidth, 3);
}

TEST_F(EditingCommandsTest, PagesChangeTheRecordingThroughTheirWindow) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->CurvePage()->Editor(), static_cast<CRecordingEditor*>(child));
    EXPECT_EQ(child->DataPage()->Editor(), static_cast<CRecordingEditor*>(child));
    EXPECT_EQ(&child->EditedRecording(), child->GetRecording());
}

TEST_F(EditingCommandsTest, HideAllThenOkHidesEveryChannelOfTheWindowsRecording) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    const Recording& recording = *child->GetRecording();
    ASSERT_EQ(recording.config.channelCount, 16);
    bool waited = false;
    WhenOpen<CHideDlg>([&](CHideDlg& dialog) {
        waited = child->HasOpenDialog();
        Click(dialog, control::HideHideAll);
        Click(dialog, control::Ok);
    });
    EXPECT_TRUE(child->OnCommand(command::HideCurves));
    EXPECT_TRUE(waited);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(recording.channels[c].shown, 0) << c;
}

TEST_F(EditingCommandsTest, LabelManagerDeleteAllThenOkEmptiesTheFilesLabels) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    ASSERT_GT(child->GetRecording()->labels.count, 0);
    WhenOpen<CLabelManageDlg>([&](CLabelManageDlg& dialog) {
        Click(dialog, control::LabelManagerDeleteAll);
        Click(dialog, control::Ok);
    });
    EXPECT_TRUE(child->OnCommand(command::LabelManager));
    EXPECT_EQ(child->GetRecording()->labels.count, 0);
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Recording reopened;
    ASSERT_EQ(LoadRecording(reopened, dir.File("demo.QRB")), LoadResult::Loaded);
    EXPECT_EQ(reopened.labels.count, 0);
}

}  // namespace
}  // namespace qrb
