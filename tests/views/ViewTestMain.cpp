// Runs a view's tests headless inside an application, with the run's settings in a file of a
// folder of their own, so the build folder's settings are never touched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "tests/views/ViewTestSupport.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qrb::InstallFontSubstitutions();
    QTemporaryDir folder;
    qrb::test::SettingsFolder() = folder.path();
    qrb::Settings().filePath = QDir(folder.path()).filePath(QStringLiteral("QRB-Config.ini"));
    qrb::Settings().ResetCurveSettings();
    return RUN_ALL_TESTS();
}
