/*
 * Builds the main window: actions from the menu template and the toolbar table, then the menu bar,
 * toolbar, status bar and MDI client, and routes every command. `Create` must follow the
 * constructor, and `CreateActions` must run before `CreateMenu` and `CreateToolBar`, which both
 * look their actions up in `actions_`. Per-file commands go to the active `CChildFrame`, and
 * `UpdateCommandStates` re-enables them whenever the active window changes, a child reports a
 * change, or a child is destroyed. Files reach `OpenRecordingWindow` from the open dialogs, a
 * drop, a hand-over or the application's start.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <utility>

#include "app/CAboutDlg.h"
#include "app/CBkWnd.h"
#include "app/CChildFrame.h"
#include "app/CQRBApp.h"
#include "app/CStatusBar.h"
#include "app/LiveMonitor.h"
#include "export/CPrintSetDlg.h"
#include "resources/DataDirectory.h"
#include "resources/LanguageTables.h"
#include "resources/MenuTemplate.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppIcon.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/RecordingPage.h"
#include "views/dialogs/CViewSetDlg.h"

namespace qrb {

namespace {

// Toolbar 128: 15 items, 0 for a separator.
constexpr int kToolbarCommands[kToolbarItemCount] = {
    command::OpenHistoryFile, command::PrintPreview, command::ExportExcel, 0, command::ZoomInCurve,
    command::ZoomOutCurve, command::HideCurves, 0, command::LiveMonitor, 0, command::AlarmRecords,
    command::PowerFailureRecords, command::OperationLog, 0, command::DisplaySettings,
};

// Pairs a language menu command with the language index stored in `settings_.misc.language`.
struct LanguageCommand {
    int command;
    int language;
};
// The indices are not in menu order: English is 1 and Traditional Chinese is 2.
constexpr LanguageCommand kLanguageCommands[] = {
    {command::LanguageSimplifiedChinese, 0},
    {command::LanguageTraditionalChinese, 2},
    {command::LanguageEnglish, 1},
    {command::LanguageRussian, 3},
};

// Flattens the menu template depth first, skipping separators and descending into popups; the
// pointers point into `items`, so they are valid only while that vector lives.
void CollectCommands(const std::vector<MenuItemTemplate>& items, std::vector<const MenuItemTemplate*>& out) {
    for (const MenuItemTemplate& item : items) {
        if (item.kind == MenuItemTemplate::Item) out.push_back(&item);
        else if (item.kind == MenuItemTemplate::Popup) CollectCommands(item.children, out);
    }
}

}  // namespace

CMainFrame::CMainFrame(AppSettings& settings, QWidget* parent) : QMainWindow(parent), settings_(settings) {
    setMinimumSize(800, 600);
    setAcceptDrops(true);
    setWindowIcon(AppIcon());
    // Single-shot, so each `OnCloseActiveWindowMessage` closes at most one window; calling `start`
    // again while it runs restarts the 500 ms.
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(500);
    connect(&closeTimer_, &QTimer::timeout, this, &CMainFrame::OnCloseTimer);
}

CMainFrame::~CMainFrame() {
    // Recording windows go before the frame's own members, which their closing still reaches.
    if (client_) {
        // Disconnected first so the activation signals raised while sub-windows are torn down no
        // longer reach this half-destroyed frame.
        client_->disconnect(this);
        delete client_;
        client_ = nullptr;
    }
}

int CMainFrame::Language() const { return settings_.misc.language; }

bool CMainFrame::Create() {
    // Actions come first: the menu, toolbar and caption steps only look them up by command.
    CreateActions();
    CreateMenu();
    CreateToolBar();
    CreateStatusBar();
    client_ = new CBkWnd(this);
    setCentralWidget(client_);
    // Also fires with a null window when the last sub-window goes, which leaves every per-file
    // command disabled.
    connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* child = qobject_cast<CChildFrame*>(window)) child->FillStatusBar();
        UpdateCommandStates();
    });
    // The title is the product title; a maximized recording window adds its path, as MDI does.
    QString title = ProductTitle(Language());
    setWindowTitle(title);
    client_->SetTitle(title);
    ApplyToolbarCaptions();
    UpdateCommandStates();
    return true;
}

void CMainFrame::CreateActions() {
    std::vector<const MenuItemTemplate*> items;
    // Every command item of the menu, however deeply nested, gets exactly one action keyed by its
    // command id.
    CollectCommands(MainMenuTemplate(), items);
    for (const MenuItemTemplate* item : items) {
        int id = item->command;
        const QString text = MenuText(resource::MainFrame, MenuTextKey(*item), item->text);
        auto* action = new QAction(text, this);
        // The keys a menu text shows after its tab ("...\tCtrl+O") are bound to its command.
        if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0)
            action->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
        // The object name and data carry the command id, so an action can be found by either.
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setData(id);
        QIcon icon = ToolbarIcon(id);
        if (!icon.isNull()) action->setIcon(icon);
        action->setIconVisibleInMenu(false);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions_[id] = action;
    }
    // Commands of the toolbar only (zoom, hide curves) have no menu text; their caption serves.
    for (int i = 0; i < kToolbarItemCount; ++i) {
        int id = kToolbarCommands[i];
        if (id == 0 || actions_.count(id)) continue;
        // The caption index is the slot in `kToolbarCommands`, separators included; for example
        // ZoomInCurve takes caption 4.
        auto* action = new QAction(ToolbarIcon(id), QString::fromUtf8(ToolbarCaption(Language(), i)), this);
        action->setIconVisibleInMenu(false);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions_[id] = action;
    }
    // The language commands come from the menu template; each starts checked only if it is the
    // run's language.
    for (const LanguageCommand& l : kLanguageCommands) {
        QAction* action = actions_[l.command];
        action->setCheckable(true);
        action->setChecked(Language() == l.language);
    }
    // Accelerator table 128: F1 is bound to a command that does nothing.
    auto* help = new QAction(this);
    help->setShortcut(Qt::Key_F1);
    // Application-wide, so F1 reaches this action from any window of the program.
    help->setShortcutContext(Qt::ApplicationShortcut);
    addAction(help);
    actions_[command::HelpKey] = help;
}

void CMainFrame::CreateMenu() {
    // A `std::function` rather than a plain lambda so that `fill` can call itself for nested
    // popups.
    std::function<void(QMenu*, const std::vector<MenuItemTemplate>&)> fill = [&](QMenu* menu,
                                                                             const std::vector<MenuItemTemplate>& items) {
        for (const MenuItemTemplate& item : items) {
            switch (item.kind) {
            case MenuItemTemplate::Separator: menu->addSeparator(); break;
            case MenuItemTemplate::Item: menu->addAction(actions_[item.command]); break;
            case MenuItemTemplate::Popup: {
                QMenu* popup = menu->addMenu(MenuText(resource::MainFrame, item.key, item.text));
                fill(popup, item.children);
                break;
            }
            }
        }
    };
    for (const MenuItemTemplate& popup : MainMenuTemplate()) {
        QMenu* menu = menuBar()->addMenu(MenuText(resource::MainFrame, popup.key, popup.text));
        menu->setObjectName(QString::fromUtf8(popup.key));
        fill(menu, popup.children);
        // The window menu is kept so `UpdateWindowMenu` can append the list of open recording
        // windows each time it opens.
        if (std::string_view(popup.key) == "popup.window") {
            windowMenu_ = menu;
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowMenu);
        }
    }
}

void CMainFrame::CreateToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolBar%1").arg(control::ToolBar));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(32, 32));
    // Captions always show under the images.
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // With the view toggle disabled and no context menu, the user has no way to hide the toolbar.
    toolBar_->toggleViewAction()->setEnabled(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (int id : kToolbarCommands) {
        if (id == 0) toolBar_->addSeparator();
        else toolBar_->addAction(actions_[id]);
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::ApplyToolbarCaptions() {
    // Guards a font or style change that arrives through `changeEvent` before `CreateToolBar` has
    // run.
    if (!toolBar_) return;
    int language = Language();
    for (int i = 0; i < kToolbarItemCount; ++i) {
        if (kToolbarCommands[i] == 0) continue;
        // Separator slots are skipped, but the caption index stays the slot index `i`.
        QAction* action = actions_[kToolbarCommands[i]];
        action->setIconText(QString::fromUtf8(ToolbarCaption(language, i)));
        action->setToolTip(action->iconText());
    }
    // Every button takes the size of the largest one.
    QSize largest;
    for (int id : kToolbarCommands) {
        if (id == 0) continue;
        if (QWidget* button = toolBar_->widgetForAction(actions_[id])) {
            // Constraints left by an earlier pass are lifted before measuring.
            button->setMinimumSize(0, 0);
            button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            largest = largest.expandedTo(button->sizeHint());
        }
    }
    largestButton_ = largest;
    // Second pass: each button is fixed to the largest hint, so the row is uniform whatever the
    // caption lengths.
    for (int id : kToolbarCommands) {
        if (id == 0) continue;
        if (QWidget* button = toolBar_->widgetForAction(actions_[id])) button->setFixedSize(largest);
    }
    toolBar_->show();
    toolBar_->update();
}

void CMainFrame::CreateStatusBar() {
    statusBar_ = new CStatusBar(this);
    StatusBarFont f = StatusBarFontFor(Language());
    statusBar_->SetPaneFont(PixelFont(QString::fromLatin1(f.family), f.pixelHeight));
    setStatusBar(statusBar_);
}

QAction* CMainFrame::Action(int command) const {
    auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

CChildFrame* CMainFrame::ActiveRecordingWindow() const {
    return client_ ? qobject_cast<CChildFrame*>(client_->activeSubWindow()) : nullptr;
}

QList<CChildFrame*> CMainFrame::RecordingWindows() const {
    QList<CChildFrame*> windows;
    if (!client_) return windows;
    for (QMdiSubWindow* w : client_->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(w)) windows.append(child);
    return windows;
}

// Only the commands listed by `CChildFrame::Commands()` are touched; global commands stay enabled.
void CMainFrame::UpdateCommandStates() {
    CChildFrame* child = ActiveRecordingWindow();
    for (const CChildFrame::CommandEntry& entry : CChildFrame::Commands())
        if (QAction* action = Action(entry.command)) action->setEnabled(child && child->IsCommandEnabled(entry.command));
}

void CMainFrame::OnCommand(int command) {
    // A per-file command with no active recording window is dropped silently.
    if (CChildFrame::IsPerFileCommand(command)) {
        if (CChildFrame* child = ActiveRecordingWindow()) child->OnCommand(command);
        return;
    }
    for (const LanguageCommand& l : kLanguageCommands) {
        if (l.command == command) {
            // The check mark follows the language of the run, not the click.
            actions_[command]->setChecked(Language() == l.language);
            OnLanguage(l.language);
            return;
        }
    }
    // Commands not listed here, such as the F1 action, do nothing.
    switch (command) {
    case command::OpenHistoryFile: OnFileOpen(); break;
    case command::OpenLinkedFiles: OnOpenLinkedFiles(); break;
    case command::PrintSettings: OnPrintSettings(); break;
    case command::DisplaySettings: OnDisplaySettings(); break;
    case command::Exit: close(); break;
    case command::LiveMonitor: OnLiveMonitor(); break;
    case command::TileWindows: client_->tileSubWindows(); break;
    case command::CascadeWindows: client_->cascadeSubWindows(); break;
    case command::About: ShowAboutBox(this, Language()); break;
    case command::OnlineHelp: OnOnlineHelp(); break;
    default: break;
    }
}

QStringList CMainFrame::AskHistoryFiles(const QString& title, bool several) {
    QString last = settings_.GetLastFilePath();
    // An empty directory leaves the starting folder to the dialog.
    QString directory = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    QFileDialog dialog(this, title, directory);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, so the filter matches the extensions in any case as the recorders' users
    // expect; the filter shows its name only.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The character classes match any case; for example "a.Qrb" and "B.DTD" both pass.
    dialog.setNameFilter(QStringLiteral("HisData Files(*.QRB;*.DTD) (*.[Qq][Rr][Bb] *.[Dd][Tt][Dd])"));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

void CMainFrame::OnFileOpen() {
    const QStringList chosen = AskHistoryFiles(QString::fromUtf8(OpenDialogTitle(Language())), false);
    if (chosen.isEmpty()) return;
    // Remembered before the open is tried, so it is kept even when the file fails to load.
    lastOpenPath_ = chosen.first();
    OpenRecordingWindow(lastOpenPath_);
}

void CMainFrame::OnOpenLinkedFiles() {
    const QStringList chosen = AskHistoryFiles(LoadText(text::OpenLinkedFilesTitle), true);
    if (chosen.isEmpty()) return;
    lastOpenPath_ = chosen.first();
    OpenRecordingWindow(chosen);
}

void CMainFrame::OpenRecordingWindow(const QString& path) { OpenRecordingWindow(QStringList{path}); }

void CMainFrame::OpenRecordingWindow(const QStringList& paths) {
    auto* child = new CChildFrame(this);
    // A file the user may not write opens read-only, as it is: nothing changes its permissions.
    child->SetPaths(paths);
    // On failure the half-built child is deleted, so no empty window is ever added to the MDI
    // area.
    if (!child->Create()) {
        delete child;
        return;
    }
    connect(child, &CChildFrame::CommandStateChanged, this, &CMainFrame::UpdateCommandStates);
    // Deferred to the event loop so the states are recomputed once the destruction has finished,
    // not from inside the destructor.
    connect(child, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &CMainFrame::UpdateCommandStates); });
    client_->addSubWindow(child);
    child->ShowTitle();
    child->showMaximized();
    client_->setActiveSubWindow(child);
    // A settings file that cannot be written is told once, not at every file opened after.
    const bool saved = settings_.SetLastFilePath(child->Path());
    if (!saved && !lastPathNotSavedTold_) ShowMessage(this, settings_.SaveFailureText(), MessageKind::Warning);
    // Tracks only the latest result: fail, fail, succeed, fail warns on the first and the fourth
    // save only.
    lastPathNotSavedTold_ = !saved;
    UpdateCommandStates();
}

void CMainFrame::OnHandOver() {
    // The language stays the one of this run, whatever the file says now.
    int language = settings_.misc.language;
    // Reloads what the second start wrote, including the last file path it stored.
    settings_.LoadAllSettings();
    settings_.misc.language = language;
    // Display settings may have changed on disk, so open curves redraw with them.
    RefreshAllCurves();
    OpenRecordingWindow(settings_.GetLastFilePath());
    showMaximized();
    raise();
    activateWindow();
}

void CMainFrame::OnCloseActiveWindowMessage() { closeTimer_.start(); }

void CMainFrame::OnCloseTimer() {
    if (CChildFrame* child = ActiveRecordingWindow()) child->DestroyWithoutClosing();
    closeTimer_.stop();
}

// Children without a curve page are skipped.
void CMainFrame::RefreshAllCurves() {
    for (CChildFrame* child : RecordingWindows())
        if (CRecordingPage* page = child->CurvePage()) page->CurveSettingsChanged();
}

void CMainFrame::OnLanguage(int language) {
    if (Language() == language) return;
    // The new value is stored before saving because `SaveMiscSettings` writes what is in memory.
    const int previous = std::exchange(settings_.misc.language, language);
    // A language that was not stored would not survive the restart: stay as we are.
    if (!settings_.SaveMiscSettings()) {
        settings_.misc.language = previous;
        ShowMessage(this, settings_.SaveFailureText(), MessageKind::Error);
        return;
    }
    // After the restart the new process reads the saved language; the restart reports its outcome
    // only when the index is 3.
    if (CQRBApp* app = TheApp()) app->RestartForLanguage(language == 3);
}

void CMainFrame::OnPrintSettings() {
    CPrintSetDlg dialog(settings_, this);
    dialog.exec();
}

// `CViewSetDlg` works directly on `settings_`; this only decides whether the curves redraw.
void CMainFrame::OnDisplaySettings() {
    CViewSetDlg dialog(settings_, this);
    const bool stored = dialog.exec() == QDialog::Accepted;
    // Restored defaults are in force in memory even after Cancel, so the curves show them too.
    if (stored || dialog.DefaultsRestored()) RefreshAllCurves();
}

void CMainFrame::OnOnlineHelp() { OpenHelpPage(this, Language(), ProgramDataDirectory()); }

// Static, with the opener passed in, so the help lookup can run with a substitute opener and no
// main window.
void CMainFrame::OpenHelpPage(QWidget* parent, int language, const QString& directory, const UrlOpener& open) {
    const QString page = QDir(directory).filePath(QString::fromLatin1(HelpPageFileName(language)));
    const QVariant shown = QDir::toNativeSeparators(page);
    // A missing page and a page the opener refuses give different messages, each naming the path
    // with native separators.
    if (!QFileInfo(page).isFile())
        ShowMessage(parent, FormatText(LoadText(text::HelpFileMissing), {shown}), MessageKind::Warning);
    else if (!open(QUrl::fromLocalFile(page)))
        ShowMessage(parent, FormatText(LoadText(text::HelpNotShown), {shown}), MessageKind::Warning);
}

void CMainFrame::OnLiveMonitor() { LaunchLiveMonitor(this); }

// Drops the entries added the last time the menu opened, separator included, so the list never
// grows.
void CMainFrame::UpdateWindowMenu() {
    for (QAction* action : windowListActions_) {
        windowMenu_->removeAction(action);
        delete action;
    }
    windowListActions_.clear();
    QList<CChildFrame*> windows = RecordingWindows();
    if (windows.isEmpty()) return;
    // The separator goes into the same list so the next rebuild removes it too.
    windowListActions_.append(windowMenu_->addSeparator());
    CChildFrame* active = ActiveRecordingWindow();
    int n = 1;
    for (CChildFrame* child : windows) {
        // Numbered from 1 with a mnemonic, for example "&1 " followed by the window's title.
        QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == active);
        // Each entry captures its window pointer, but it lives only until the menu is next
        // rebuilt.
        connect(action, &QAction::triggered, this, [this, child] { client_->setActiveSubWindow(child); });
        windowListActions_.append(action);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A child may refuse to close; if any remains, the frame's close is cancelled and the program
    // keeps running.
    client_->closeAllSubWindows();
    if (!client_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Any URL list is accepted here; non-local URLs are only filtered out at the drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Every dropped file in the order given; the file type is not tested.
    QStringList paths;
    // Each local file opens in a window of its own; dropped files are never linked.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    event->acceptProposedAction();
    // Opened once the drop is over, so a load message never holds up the drag source.
    QTimer::singleShot(0, this, [this, paths] {
        for (const QString& path : paths) OpenRecordingWindow(path);
    });
}

void CMainFrame::changeEvent(QEvent* event) {
    // The base handling runs first, so the toolbar buttons are measured with the new font or style
    // in force.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) ApplyToolbarCaptions();
}

}  // namespace qrb
