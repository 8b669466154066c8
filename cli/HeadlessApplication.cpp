#include "cli/HeadlessApplication.h"

#include <QApplication>

#include "ui/Fonts.h"

namespace qrb::cli {

void EnsureHeadlessApplication() {
    if (!QCoreApplication::instance()) {
        // The command line's platform outranks QT_QPA_PLATFORM.
        static int argc = 3;
        static char name[] = "qrbtool", platformOption[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, platformOption, platform, nullptr};
        // It lives as long as the process: a command may run many times in one (the tests).
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    InstallFontSubstitutions();
}

namespace {

QtMessageHandler qtHandler = nullptr;

void PassOnlyQtFailures(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) qtHandler(type, context, message);
}

}  // namespace

void KeepQtDiagnosticsOffStderr() {
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) qtHandler = qInstallMessageHandler(PassOnlyQtFailures);
}

}  // namespace qrb::cli
