// Pieces of the start-up and of the live-monitor command that run without a second process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/CQRBApp.h"
#include "app/LiveMonitor.h"
#include "tests/app/AppTestSupport.h"

namespace qrb {
namespace {

TEST(CommandLineTest, FirstArgumentThatIsNoFlagNamesTheFile) {
    EXPECT_EQ(CQRBApp::CommandLineFile({"qrb", "-x", "/data/A.QRB", "B.QRB"}), QStringLiteral("/data/A.QRB"));
    EXPECT_EQ(CQRBApp::CommandLineFile({"qrb", "--flag"}), QString());
    EXPECT_EQ(CQRBApp::CommandLineFile({"qrb"}), QString());
}

TEST(LiveMonitorTest, WithoutMonitorFolderOnlyTheFirstMessageShows) {
    // The test program's folder has no "Monitor" folder.
    test::CapturedMessages messages;
    LaunchLiveMonitor(nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("监控目录不存在: ") + QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/Monitor/\n错误代码: ")));
}

TEST(LiveMonitorTest, FindsARunningProcessByItsExecutableName) {
    // A program of a name no other process has.
    QTemporaryDir dir;
    QString name = QStringLiteral("QrbSleeper%1").arg(QCoreApplication::applicationPid());
    QString program = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess sleeper;
    sleeper.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted(10000));
    EXPECT_EQ(FindRunningProcess({name.toUpper()}), sleeper.processId());
    sleeper.kill();
    sleeper.waitForFinished(10000);
    EXPECT_EQ(FindRunningProcess({QStringLiteral("no-such-program-here")}), 0);
}

}  // namespace
}  // namespace qrb
