#pragma once
// The main window: menu 128, toolbar 128, the six-pane status bar and the MDI client with its
// painted background. Global commands are handled here; per-file commands go to the active
// recording window (CChildFrame::Commands()), and are disabled while there is none.
#include <QDesktopServices>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>

namespace qrb {

class AppSettings;
class CBkWnd;
class CChildFrame;
class CStatusBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(AppSettings& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds menu, toolbar, status bar and client (the frame's creation step).
    bool Create();

    // Creates a recording window for one file; on success shows it maximized and remembers the
    // path as the last opened file. A load failure shows its message and leaves no window.
    void OpenRecordingWindow(const QString& path);
    // The same for several files of one recorder, linked into one recording window ("Open linked
    // files"); one path opens that file alone. A refusal or a file that does not load is told and
    // leaves no window.
    void OpenRecordingWindow(const QStringList& paths);

    CChildFrame* ActiveRecordingWindow() const;
    QList<CChildFrame*> RecordingWindows() const;
    CStatusBar* StatusBar() const { return statusBar_; }
    CBkWnd* Client() const { return client_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QAction* Action(int command) const;
    AppSettings& Settings() const { return settings_; }
    int Language() const;

    // Enables and disables the per-file commands for the active recording window.
    void UpdateCommandStates();
    // Sets the toolbar captions from the language's table and sizes all buttons alike.
    void ApplyToolbarCaptions();

    // A second start handed its file over: reload the settings and open the last file.
    void OnHandOver();
    // Message 1034: in 500 ms the active recording window goes.
    void OnCloseActiveWindowMessage();
    // Every curve takes up changed display settings.
    void RefreshAllCurves();

    bool IsCloseTimerActive() const { return closeTimer_.isActive(); }

    // The online help page of the language in `directory`, shown by `open` (the system's
    // browser); a message with the page's path when it is missing or nothing shows it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void OpenHelpPage(QWidget* parent, int language, const QString& directory,
                             const UrlOpener& open = QDesktopServices::openUrl);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void OnCommand(int command);
    void OnFileOpen();
    void OnOpenLinkedFiles();
    // The history files the user chooses in the open dialog: one, or any number (`several`).
    QStringList AskHistoryFiles(const QString& title, bool several);
    void OnLanguage(int language);
    void OnPrintSettings();
    void OnDisplaySettings();
    void OnOnlineHelp();
    void OnLiveMonitor();
    void OnCloseTimer();
    void UpdateWindowMenu();

    AppSettings& settings_;
    std::map<int, QAction*> actions_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QToolBar* toolBar_ = nullptr;
    CStatusBar* statusBar_ = nullptr;
    CBkWnd* client_ = nullptr;
    QTimer closeTimer_;  // timer 10
    bool lastPathNotSavedTold_ = false;  // the last failed save of the last file was told
    QString lastOpenPath_;
    QSize largestButton_;
};

}  // namespace qrb
