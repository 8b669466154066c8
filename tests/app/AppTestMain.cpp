// Runs the application tests inside an application object, headless, with the settings file in
// a folder of its own so the build folder's settings are never touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/CQRBApp.h"
#include "tests/app/AppTestSupport.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    qrb::CQRBApp app(argc, argv);
    QTemporaryDir folder;
    qrb::test::SettingsFolder() = folder.path();
    app.settings.filePath = QDir(folder.path()).filePath(QStringLiteral("QRB-Config.ini"));
    return RUN_ALL_TESTS();
}
