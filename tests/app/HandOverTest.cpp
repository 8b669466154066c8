// Real processes of the program: the second start hands its file to the first through the
// settings file and the hand-over message, and ends; the first opens the file. A file the user may
// not write opens in the program of a user without root's rights.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/SingleInstance.h"
#include "model/DemoRecording.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fixtures/Fixtures.h"
#include "ui/AppSettings.h"

namespace qrb {
namespace {

// True while some process holds the file open for a recording window (its exclusive lock).
bool HeldByAWindow(const QString& path) {
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QString::fromStdString(dir.path());
        runtime = folder + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program runs from a folder of its own, so its settings file lies there.
        program = folder + QStringLiteral("/qrb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QRB_EXECUTABLE), program));
        QFile settings(folder + QStringLiteral("/QRB-Config.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nLanguage=0\r\n");
    }

    // Starts the program, through `runAs` (a command and its arguments) when given.
    void Start(QProcess& process, const QStringList& arguments, const QStringList& runAs = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), folder);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (runAs.isEmpty()) process.start(program, arguments);
        else process.start(runAs.front(), runAs.mid(1) + QStringList{program} + arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    static void End(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    bool Listening() {
        QLocalSocket socket;
        socket.connectToServer(runtime + u'/' + QString::fromLatin1(kHandOverMessageName));
        return socket.waitForConnected(200);
    }

    test::TempDir dir;
    QString folder, runtime, program;
};

TEST_F(HandOverTest, SecondStartWritesThePathAndEndsAndTheFirstOpensIt) {
    QString file = QString::fromStdString(dir.Write("HANDED.QRB", test::EmptyRecordingFile()));
    // What a crashed instance leaves behind must not keep the first one from starting.
    QFile stale(runtime + u'/' + QString::fromLatin1(kHandOverMessageName));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile lock(runtime + u'/' + QString::fromLatin1(kInstanceMutexName) + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();

    QProcess first;
    Start(first, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Listening(); }, 30000)) << "the first instance never listened";
    EXPECT_FALSE(HeldByAWindow(file));

    QProcess second;
    Start(second, {file});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    AppSettings written;
    written.filePath = folder + QStringLiteral("/QRB-Config.ini");
    written.LoadAllSettings();
    EXPECT_EQ(written.GetLastFilePath(), file);

    EXPECT_TRUE(QTest::qWaitFor([&] { return HeldByAWindow(file); }, 30000)) << "the first never opened the file";
    EXPECT_EQ(first.state(), QProcess::Running);

    // Message 1034 closes the active recording window, which lets go of the file.
    QLocalSocket socket;
    socket.connectToServer(runtime + u'/' + QString::fromLatin1(kHandOverMessageName));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(QByteArray(kCloseActiveWindowMessage) + '\n');
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !HeldByAWindow(file); }, 30000)) << "1034 left the window open";

    End(first);
}

// A history file of mode 444 that belongs to someone else, opened by the program of a user who is
// not root: its window holds it (its lock), and the file stays as it was. Needs root to become
// another user.
TEST_F(HandOverTest, AFileTheUserMayNotWriteOpensForAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming an unprivileged user needs root";
    const std::vector<uint8_t> bytes = BuildDemoRecording();
    const QString file = QString::fromStdString(dir.Write("RO.QRB", bytes));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    constexpr uid_t kNobody = 65534;
    for (const QString& path : {folder, runtime, program, folder + QStringLiteral("/QRB-Config.ini")})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << path.toStdString();
    QProcess process;
    Start(process, {file}, {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return HeldByAWindow(file); }, 30000)) << "the file did not open";
    EXPECT_EQ(process.state(), QProcess::Running);
    End(process);
    EXPECT_EQ(test::ReadFileBytes(file.toStdString()), bytes);
}

}  // namespace
}  // namespace qrb
