#pragma once
// The recording window: one per opened history file, or per set of linked files of one recorder.
// It owns the Recording, shows the
// curve page and the data page in a tab control, fills the main window's status bar, and takes
// the per-file commands the main window routes to the active recording window.
//
// A per-file command lands in the slot its row of Commands() names; the row also says on which
// tab the command is enabled. New per-file commands are new rows.
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Container.h"
#include "ui/DurationText.h"
#include "ui/RecordingEditor.h"

class QDialog;
class QTabBar;

namespace qrb {

class CMainFrame;
class CRecordingPage;
class Recording;

// Texts of status panes 1 to 5 for a recording: device name, channel count, interval, period and
// total time, each after its label. A recording without samples has the notice that it has none
// for a period, and no total time.
std::array<QString, 5> StatusPaneTexts(const Recording& recording);

// The window is its recording's editor: edits go through it, and it tells its pages.
class CChildFrame : public QMdiSubWindow, public CRecordingEditor {
    Q_OBJECT
public:
    enum Tab { kCurveTab = 0, kDataTab = 1 };
    enum class EnabledOn { AnyTab, CurveTab, DataTab };
    struct CommandEntry {
        int command;
        void (CChildFrame::*handler)();
        EnabledOn enabled;
    };
    // The per-file commands, with their handlers and enabling rules.
    static const std::vector<CommandEntry>& Commands();
    static bool IsPerFileCommand(int command);

    explicit CChildFrame(CMainFrame* mainFrame);
    ~CChildFrame() override;

    void SetPath(const QString& path) { paths_ = {path}; }
    // Several files of one recorder, linked into one recording (the first is the one the others
    // are compared with).
    void SetPaths(const QStringList& paths) { paths_ = paths; }
    QString Path() const { return paths_.value(0); }

    // Loads the file and builds the window. On load results 0 to 2 it shows message 2000 + result
    // and answers false; the window never appears and the caller deletes it. Linked files that do
    // not link show why (the refused file and field, or the file that did not load).
    bool Create();
    // The title: the path, or the first file and the number of files, and the read-only marker.
    void ShowTitle();
    LoadResult GetLoadResult() const { return loadResult_; }

    Recording* GetRecording() const { return recording_.get(); }
    CRecordingPage* CurvePage() const { return pages_[kCurveTab]; }
    CRecordingPage* DataPage() const { return pages_[kDataTab]; }
    QTabBar* Tabs() const { return tabs_; }
    int CurrentTab() const;
    void SelectTab(int tab);

    // Runs the command's handler when it is one of this window's and enabled; false otherwise.
    bool OnCommand(int command);
    bool IsCommandEnabled(int command) const;

    void FillStatusBar();

    // Extends the recording in place by the file at `path`, after checking that it loads and
    // is of the same recorder: the window keeps its place and tab, and its pages show the joined
    // recording. A file that does not load, is refused or is open in another window is told and
    // the window keeps its files. Refused while a dialog of the window runs.
    bool LinkFile(const QString& path);
    // Message 1034's timer: gone at once, without the close steps; while a dialog of the window
    // is open, when that dialog has ended.
    void DestroyWithoutClosing();

    // Runs a modal dialog of this window (an event list, the statistics, the Excel export ...).
    // While one runs the window and its Recording stay: a close request waits until it ends.
    int RunModal(QDialog& dialog);
    // Runs steps that open modal windows the same way (a page's file dialog, progress, messages).
    void HoldWhile(const std::function<void()>& steps) override;
    bool HasOpenDialog() const { return openDialogs_ > 0; }

    // The print previews opened from this window: a second print opens a second preview; all of
    // them go when the window closes, since they print its pages.
    void AddPrintPreview(QWidget* preview) { printPreviews_.emplace_back(preview); }
    std::vector<QWidget*> PrintPreviews() const;

Q_SIGNALS:
    void CommandStateChanged();

protected:
    Recording& EditableRecording() const override { return *recording_; }
    void RecordingEdited(RecordingChange change) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutPages();
    void ClosePrintPreviews();
    void OnTabChanged(int tab);

    // Per-file command handlers.
    void OnZoomInCurve();
    void OnZoomOutCurve();
    void OnHideCurves();
    void OnAlarmRecords();
    void OnPowerFailureRecords();
    void OnOperationLog();
    void OnAccumulationList();
    void OnStatistics();
    template <typename Dialog>
    void RunEventList();
    void OnExportExcel();
    void OnPrintPreview();
    void OnLabelManager();
    void OnLinkPreviousFile();
    void OnLinkNextFile();
    void LinkNeighbour(bool later);
    // Loads `paths` (the files in time order, then the new one) in place of the window's files.
    bool Relink(const std::vector<std::string>& paths);
    void ShowRecording(std::unique_ptr<Recording> recording);
    // A message naming `path` when another recording window holds it; empty otherwise.
    QString HeldElsewhereText(const std::string& path) const;

    CMainFrame* mainFrame_;
    QStringList paths_;
    std::unique_ptr<Recording> recording_;
    LoadResult loadResult_ = LoadResult::NotOpened;
    QWidget* client_ = nullptr;
    QTabBar* tabs_ = nullptr;
    CRecordingPage* pages_[2] = {nullptr, nullptr};
    std::vector<QPointer<QWidget>> printPreviews_;
    int openDialogs_ = 0;
    enum class PendingEnd { None, Close, Destroy } pendingEnd_ = PendingEnd::None;
};

}  // namespace qrb
