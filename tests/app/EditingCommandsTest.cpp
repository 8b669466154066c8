// The commands that change the display settings or a recording: 32931 (display settings, from
// the main window), 32900 (hide curves), 40009 (label manager) and the curve menu's add-label
// command of a recording window, whose dialogs run while the window waits and change the
// recording through the window; the pages follow (the data page's query runs again, the curve is
// drawn anew). The dialogs' texts fit their controls, and one thing has one name, in every
// language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "model/DemoRecording.h"
#include "resources/DialogTemplates.h"
#include "resources/LanguageTables.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/views/TestEditor.h"
#include "ui/AppSettings.h"
#include "ui/ProfileFile.h"
#include "ui/RecordingPage.h"
#include "views/curve/CAddLabelDlg.h"
#include "views/curve/CHistCurveCtrl.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/curve/CLabelManageDlg.h"
#include "views/dialogs/CHideDlg.h"
#include "views/dialogs/CViewSetDlg.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/CHistDataDlg.h"

namespace qrb {
namespace {

using test::WhenOpen;

void Click(CTemplateDialog& dialog, int id) { dialog.Get<QPushButton>(id)->click(); }

class EditingCommandsTest : public ::testing::Test {
protected:
    EditingCommandsTest() {
        settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
        settings.LoadAllSettings();
        // As in the program, the views draw with the main window's settings.
        SetRunSettings(&settings);
        frame.Create();
    }
    ~EditingCommandsTest() override { SetRunSettings(runSettings); }
    CChildFrame* OpenDemo() {
        frame.OpenRecordingWindow(QString::fromStdString(dir.Write("demo.QRB", BuildDemoRecording())));
        return frame.ActiveRecordingWindow();
    }

    AppSettings* const runSettings = &Settings();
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

// Hiding every channel re-runs the data page's query, so every channel's column is 0 pixels
// wide, and draws the curve anew without a curve, in the plot or in the overview.
TEST_F(EditingCommandsTest, HideAllThenOkEmptiesTheTableAndTheCurve) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    CHistDataCtrl* table = qobject_cast<CHistDataDlg*>(child->DataPage())->Table();
    CHistCurveCtrl* curve = qobject_cast<CHistCurveDlg*>(child->CurvePage())->CurveControl();
    table->EnsureLayout();
    curve->resize(800, 600);  // the window is not shown: the size its first paint would have
    curve->EnsureLaidOut();
    const TableLayout& layout = table->Layout();
    auto channelWidths = [&] {
        std::vector<int> widths;
        for (size_t i = 0; i < layout.DataColumns().size(); ++i)
            if (layout.DataColumns()[i].channel >= 0) widths.push_back(layout.Width(2 + int(i)));
        return widths;
    };
    ASSERT_EQ(channelWidths().size(), 16u);
    for (int width : channelWidths()) ASSERT_GT(width, 0);
    ASSERT_GT(curve->Canvas().LastPlot().columns, 0);

    WhenOpen<CHideDlg>([&](CHideDlg& dialog) {
        Click(dialog, control::HideHideAll);
        Click(dialog, control::Ok);
    });
    EXPECT_TRUE(child->OnCommand(command::HideCurves));
    EXPECT_FALSE(table->LayoutValid());  // the query ran again; the next paint lays the table out
    table->EnsureLayout();
    EXPECT_EQ(channelWidths(), std::vector<int>(16, 0));
    EXPECT_EQ(curve->Canvas().LastPlot().columns, 0);
    const QImage& overview = curve->Canvas().Buffer(CurveBuffer::OverviewImage);
    for (int y = 0; y < overview.height(); ++y)
        for (int x = 0; x < overview.width(); ++x)
            ASSERT_EQ(QColor(overview.pixel(x, y)), QColor(64, 64, 64)) << x << "," << y;
    const QImage& plot = curve->Canvas().Buffer(CurveBuffer::PlotImage);
    const CurveDisplaySettings& s = settings.curve;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x)
            for (int c = 0; c < 16; ++c) ASSERT_NE(QColor(plot.pixel(x, y)), ColourOf(s.channelColour[c])) << x << "," << y;
}

// The curve menu's add-label command runs its dialog while the window waits and adds the label
// through the window.
TEST_F(EditingCommandsTest, TheCurveMenuAddsALabelThroughItsWindow) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    CHistCurveCtrl* curve = qobject_cast<CHistCurveDlg*>(child->CurvePage())->CurveControl();
    curve->resize(800, 600);  // the window is not shown: the size its first paint would have
    curve->EnsureLaidOut();
    const int before = child->GetRecording()->labels.count;
    bool waited = false;
    WhenOpen<CAddLabelDlg>([&](CAddLabelDlg& dialog) {
        waited = child->HasOpenDialog();
        dialog.NameEdit()->setText(QStringLiteral("Check"));
        Click(dialog, control::Ok);
    });
    curve->OnMenuCommand(3);
    EXPECT_TRUE(waited);
    ASSERT_EQ(child->GetRecording()->labels.count, before + 1);
    EXPECT_EQ(LabelText(child->GetRecording()->labels.labels[before]), u"Check");
}

// After the label manager the curve is drawn anew, whatever the dialog ended with.
TEST_F(EditingCommandsTest, TheLabelManagerCommandRedrawsTheWholeCurve) {
    CChildFrame* child = OpenDemo();
    ASSERT_NE(child, nullptr);
    CHistCurveCtrl* curve = qobject_cast<CHistCurveDlg*>(child->CurvePage())->CurveControl();
    curve->resize(800, 600);  // the window is not shown: the size its first paint would have
    curve->EnsureLaidOut();
    settings.curve.backgroundColour = 0x00203040;  // not drawn yet
    WhenOpen<CLabelManageDlg>([](CLabelManageDlg& dialog) { dialog.reject(); });
    EXPECT_TRUE(child->OnCommand(command::LabelManager));
    const QImage& plot = curve->Canvas().Buffer(CurveBuffer::PlotImage);
    int drawn = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) drawn += QColor(plot.pixel(x, y)) == QColor(64, 48, 32);
    EXPECT_GT(drawn, plot.width() * plot.height() / 4);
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

// The dialogs these commands open hold every text of their controls in each language.
class CommandDialogTextsTest : public ::testing::TestWithParam<int> {};

TEST_P(CommandDialogTextsTest, EveryTextFitsItsControl) {
    const int language = GetParam();
    test::BuiltinResourcesAfterwards restore;
    if (language != 0) {
        ASSERT_TRUE(LoadLanguageResources(language, QCoreApplication::applicationDirPath()));
    }
    Recording recording;
    test::TestEditor editor(recording);
    recording.config.channelCount = 1;
    AppSettings settings;
    settings.ResetCurveSettings();
    CAddLabelDlg add(&editor, 0);
    CLabelManageDlg manager(editor);
    CHideDlg hide(editor);
    CViewSetDlg view(settings);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&add, &manager, &hide, &view}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            // A check box or radio button gives part of its width to its indicator.
            const int indicator = qobject_cast<const QPushButton*>(button) ? 0 : button->sizeHint().width() -
                                  button->fontMetrics().horizontalAdvance(button->text());
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()) + indicator, button->width())
                << button->text().toStdString();
        }
    }
}

// The words of a name: runs of letters and digits, and each Chinese character on its own; the
// menu's mnemonic marks, its shortcut and a trailing "..." left out.
QStringList NameWords(QString name) {
    name = name.section(u'\t', 0, 0);
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.")));
    QStringList words;
    QString word;
    for (QChar c : name) {
        const bool chinese = c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF;
        if (c.isLetterOrNumber() && !chinese) {
            word += c.toLower();
            continue;
        }
        if (!word.isEmpty()) words.append(std::exchange(word, QString()));
        if (chinese) words.append(c);
    }
    if (!word.isEmpty()) words.append(word);
    return words;
}

// Whether two texts name one thing: every word of the one with fewer words begins a word of the
// other ("Журн." and "Журнал") or is that word with at most two letters more ("Failures" and
// "Failure"); Chinese characters are found among the other's.
bool NameTheSameThing(const QString& a, const QString& b) {
    QStringList fewer = NameWords(a), more = NameWords(b);
    if (fewer.size() > more.size()) std::swap(fewer, more);
    auto sameWord = [](const QString& word, const QString& other) {
        return other.startsWith(word) || (word.startsWith(other) && word.size() - other.size() <= 2);
    };
    for (const QString& word : fewer) {
        const bool found =
            std::any_of(more.begin(), more.end(), [&](const QString& other) { return sameWord(word, other); });
        if (!found) return false;
    }
    return !fewer.isEmpty();
}

TEST(NameTheSameThingTest, WordsAbbreviatedOrInAnotherOrder) {
    EXPECT_TRUE(NameTheSameThing(QStringLiteral("Журн. операц."), QStringLiteral("Журнал о&пераций")));
    EXPECT_TRUE(NameTheSameThing(QStringLiteral("Реал. монитор"), QStringLiteral("&Мониторинг в реальном времени")));
    EXPECT_TRUE(NameTheSameThing(QStringLiteral("显示设置"), QStringLiteral("显示参数设置(&P)")));
    EXPECT_TRUE(NameTheSameThing(QStringLiteral("打开文件"), QStringLiteral("打开历史数据文件(&O)\tCtrl+O")));
    EXPECT_FALSE(NameTheSameThing(QStringLiteral("Журн. алерт."), QStringLiteral("&Журнал аварий")));
    EXPECT_FALSE(NameTheSameThing(QStringLiteral("Add timestamps"), QStringLiteral(" Add Time Label")));
    EXPECT_FALSE(NameTheSameThing(QStringLiteral(" Добавить титры"), QStringLiteral(" Добавить метку времени")));
}

// One thing has one name in a language: a toolbar button and its menu item, a menu item and the
// dialog it opens, the curve menu's label items and the label dialogs. The built-in texts are the
// recorder software's own, which names the display settings and the adding of a label in two
// ways each.
TEST_P(CommandDialogTextsTest, OneNameForOneThing) {
    const int language = GetParam();
    test::BuiltinResourcesAfterwards restore;
    if (language != 0) {
        ASSERT_TRUE(LoadLanguageResources(language, QCoreApplication::applicationDirPath()));
    }
    test::TempDir dir;
    AppSettings settings;
    settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
    settings.misc.language = language;
    CMainFrame frame(settings);
    ASSERT_TRUE(frame.Create());
    auto menu = [&](int command) { return frame.Action(command)->text(); };
    auto button = [&](int command) { return frame.Action(command)->iconText(); };
    auto caption = [](int dialog) { return DialogText(dialog, "caption", FindDialogTemplate(dialog)->caption); };
    const QString addLabel = QString::fromUtf8(CurveMenuText(language, 3, true));
    const QString manageLabels = QString::fromUtf8(CurveMenuText(language, 4, true));
    namespace c = command;
    namespace r = resource;
    struct Pair {
        const char* what;
        QString one, other;
        bool recordersOwn;  // two names in the built-in texts
    } const pairs[] = {
        {"open", button(c::OpenHistoryFile), menu(c::OpenHistoryFile)},
        {"print", button(c::PrintPreview), menu(c::PrintPreview)},
        {"hide", button(c::HideCurves), caption(r::HideCurvesDialog)},
        {"monitor", button(c::LiveMonitor), menu(c::LiveMonitor)},
        {"alarms", button(c::AlarmRecords), menu(c::AlarmRecords)},
        {"alarms dialog", menu(c::AlarmRecords), caption(r::AlarmListDialog)},
        {"power", button(c::PowerFailureRecords), menu(c::PowerFailureRecords)},
        {"power dialog", menu(c::PowerFailureRecords), caption(r::PowerRecordDialog)},
        {"log", button(c::OperationLog), menu(c::OperationLog)},
        {"log dialog", menu(c::OperationLog), caption(r::SystemLogDialog)},
        {"accumulation", menu(c::AccumulationList), caption(r::AccumulationDialog)},
        {"statistics", menu(c::Statistics), caption(r::StatisticsDialog)},
        {"excel", menu(c::ExportExcel), caption(r::ExcelDialog)},
        {"print settings", menu(c::PrintSettings), caption(r::PrintSettingsDialog)},
        {"display settings", button(c::DisplaySettings), menu(c::DisplaySettings)},
        {"display settings dialog", menu(c::DisplaySettings), caption(r::ViewSettingsDialog), true},
        {"add label", addLabel, caption(r::AddLabelDialog), true},
        {"label manager", manageLabels, menu(c::LabelManager)},
        {"label manager dialog", menu(c::LabelManager), caption(r::LabelManagerDialog)},
    };
    for (const Pair& p : pairs) {
        if (language == 0 && p.recordersOwn) continue;
        EXPECT_TRUE(NameTheSameThing(p.one, p.other)) << p.what << ": " << p.one.toStdString() << " / " << p.other.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandDialogTextsTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace qrb
