#include "app/CQRBApp.h"

#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include "app/CMainFrame.h"
#include "app/SingleInstance.h"
#include "resources/LanguageModule.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppIcon.h"
#include "ui/Fonts.h"
#include "ui/Language.h"
#include "ui/MessageBox.h"

namespace qrb {

CQRBApp::CQRBApp(int& argc, char** argv) : QApplication(argc, argv), instance_(std::make_unique<SingleInstance>()) {
    setApplicationName(QStringLiteral("qrb"));
    // Desktops match the windows with the desktop entry (its icon and name) by this.
    setDesktopFileName(QStringLiteral("qrb"));
    setWindowIcon(AppIcon());
    // Again now that the application has its name: for an installed program, or where the
    // executable's folder is not writable, the settings file lies in the user's configuration
    // folder named after the application.
    settings.filePath = SettingsFilePath();
    SetRunSettings(&settings);
    InstallFontSubstitutions();
}

CQRBApp::~CQRBApp() {
    delete mainFrame;
    mainFrame = nullptr;
    SetRunSettings(nullptr);
}

QString CQRBApp::CommandLineFile(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(u'-')) return arguments[i];
    return QString();
}

bool CQRBApp::InitInstance() {
    settings.LoadAllSettings();
    StartLanguage(settings);

    // A program that has just restarted itself gets this long for the old process to end.
    QThread::msleep(200);

    bool first = instance_->Acquire();
    QString file = CommandLineFile(arguments());
    if (!first) {
        // The running instance finds the file in the settings file; one it cannot find there
        // would open the last file instead.
        if (!file.isEmpty() && !settings.SetLastFilePath(file)) {
            ShowMessage(nullptr, settings.SaveFailureText(), MessageKind::Error);
            return false;
        }
        SingleInstance::Send(QString::fromLatin1(kHandOverMessageName));
        return false;
    }

    // Listen at once: a second start during the frame's creation must find the socket. Its
    // message waits in the socket until the event loop runs, by when the frame is connected.
    instance_->Listen();
    mainFrame = new CMainFrame(settings);
    if (!mainFrame->Create()) return false;
    connect(instance_.get(), &SingleInstance::HandOverReceived, mainFrame, &CMainFrame::OnHandOver);
    connect(instance_.get(), &SingleInstance::CloseActiveWindowReceived, mainFrame,
            &CMainFrame::OnCloseActiveWindowMessage);
    // Without a window manager (a bare X server) maximizing does nothing: start at the screen's size.
    if (QScreen* screen = mainFrame->screen()) mainFrame->resize(screen->availableSize());
    mainFrame->showMaximized();
    mainFrame->repaint();
    if (!file.isEmpty()) mainFrame->OpenRecordingWindow(file);
    return true;
}

void CQRBApp::StartLanguage(AppSettings& settings, const QString& directory) {
    if (!IsLanguageIndex(settings.misc.language))
        settings.misc.language = LanguageIndexForLocale(QLocale::system());  // kept in memory only
    const int language = settings.misc.language;
    // A missing language file leaves the built-in Simplified Chinese resources in use, while the
    // language index (and with it every text chosen in code) keeps its value.
    if (language != 0) LoadLanguageResources(language, directory);
    InstallQtTranslations(language);
    settings.LoadPrintSettings();
}

int CQRBApp::ExitInstance(int exitCode) {
    SetCurrentResources(LanguageModule());
    return exitCode;
}

void CQRBApp::RestartForLanguage(bool report) {
    if (mainFrame) {
        setQuitOnLastWindowClosed(false);
        mainFrame->close();
        mainFrame->hide();
    }
    // The new process must find the instance lock free; this one no longer takes hand-overs.
    instance_->Release();
    qint64 pid = 0;
    QString executable = applicationFilePath();
    bool started = !executable.isEmpty() && QProcess::startDetached(executable, {}, QString(), &pid);
    if (report) {
        if (executable.isEmpty())
            ShowMessage(nullptr, FormatText(LoadText(text::RestartPathFailed), {ENOENT}),
                        MessageKind::Error);
        else if (started)
            ShowMessage(nullptr, FormatText(LoadText(text::RestartStarted), {pid}),
                        MessageKind::Information);
        else
            ShowMessage(nullptr, FormatText(LoadText(text::RestartFailed), {errno}),
                        MessageKind::Error);
    }
    quit();
}

CQRBApp* TheApp() { return qobject_cast<CQRBApp*>(QCoreApplication::instance()); }

}  // namespace qrb
