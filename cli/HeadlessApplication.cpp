#include "cli/HeadlessApplication.h"

#include <QApplication>

#include "ui/Fonts.h"

namespace qrb::cli {

void EnsureHeadlessApplication() {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "qrbtool";
        static char* argv[] = {name, nullptr};
        // It lives as long as the process: a command may run many times in one (the tests).
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    InstallFontSubstitutions();
}

}  // namespace qrb::cli
