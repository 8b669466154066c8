#pragma once
// The application object: loads the settings, fixes the interface language and its resource
// file for the whole run, keeps one instance per user, creates the main window and opens the
// file named on the command line. A second start hands its file to the first and ends.
#include <QApplication>
#include <memory>

#include "ui/AppSettings.h"

namespace qrb {

class CMainFrame;
class SingleInstance;

class CQRBApp : public QApplication {
    Q_OBJECT
public:
    CQRBApp(int& argc, char** argv);
    ~CQRBApp() override;

    // The start-up sequence; false when this process is to end at once (a second instance, or
    // no main window).
    bool InitInstance();
    // Fixes the run's interface language after the settings are loaded: from the system's locale
    // when the settings name none, its resources from `directory` (the program's data folder by default)
    // and Qt's translations for Qt's own dialogs; then the print settings again, whose default
    // title is a text of the language.
    static void StartLanguage(AppSettings& settings, const QString& directory = QString());
    // Lets go of the language resources; answers the exit code.
    int ExitInstance(int exitCode);

    // The language switch: every window closes, this instance lets go of its lock, a new process
    // of the program starts, and this one ends. `report` shows the outcome in a message.
    void RestartForLanguage(bool report);

    // The file the command line names: its first argument that is not a flag ("-..."), or empty.
    static QString CommandLineFile(const QStringList& arguments);

    AppSettings settings;
    CMainFrame* mainFrame = nullptr;

private:
    std::unique_ptr<SingleInstance> instance_;
};

// The application object, or null when the running QApplication is not one.
CQRBApp* TheApp();

}  // namespace qrb
