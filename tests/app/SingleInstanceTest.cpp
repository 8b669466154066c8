// The single-instance channel stays private and robust: its folder, lock file and socket are the
// user's alone; peers that send a line of 1 MB, a burst of 10,000 hand-overs, or connect and never
// write, neither stall the event loop nor make what the program holds for them grow, and the burst
// is handled once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/SingleInstance.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = dir.File("runtime");
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous); }

    static unsigned ModeOf(const QString& path, bool* isSocket = nullptr) {
        struct stat info{};
        if (::lstat(path.toLocal8Bit().constData(), &info) != 0) return 07777;
        if (isSocket) *isSocket = S_ISSOCK(info.st_mode);
        return info.st_mode & 07777;
    }

    test::TempDir dir;
    std::string runtime;
    QByteArray previous;
};

TEST_F(SingleInstanceTest, FolderLockFileAndSocketAreTheUsersAlone) {
    // Left behind with wider access by something else: narrowed.
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    const std::string lock = runtime + "/" + kInstanceMutexName + ".lock";
    ASSERT_TRUE(WriteFileBytes(lock, {}));
    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);

    SingleInstance instance;
    ASSERT_TRUE(instance.Acquire());
    ASSERT_TRUE(instance.Listen());
    EXPECT_EQ(ModeOf(SingleInstance::RuntimeDirectory()) & 077, 0u);
    EXPECT_EQ(ModeOf(SingleInstance::LockFilePath()), 0600u);
    bool isSocket = false;
    EXPECT_EQ(ModeOf(SingleInstance::SocketPath(), &isSocket) & 077, 0u);
    EXPECT_TRUE(isSocket);
    // A second instance finds the lock taken.
    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
}

// A raw peer of the socket, as any local program of the user's could be.
class Peer {
public:
    explicit Peer(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(size_t(name.size()), sizeof address.sun_path - 1));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(fd_); }
    bool Connected() const { return connected_; }
    // Sends as much as the program takes; a peer it dropped stops there.
    void Send(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t sent = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (sent <= 0) return;
            at += size_t(sent);
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

TEST_F(SingleInstanceTest, PeersThatFloodOrIdleLeaveTheProgramResponsive) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Acquire());
    ASSERT_TRUE(instance.Listen());
    instance.SetIdleMilliseconds(500);
    int handOvers = 0;
    QObject::connect(&instance, &SingleInstance::HandOverReceived, [&] { ++handOvers; });

    // The event loop's pulse, and what the peers cost while they send.
    QElapsedTimer sinceBeat;
    qint64 longestPause = 0, mostBuffered = 0;
    int mostConnections = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, sinceBeat.restart());
        mostBuffered = std::max(mostBuffered, instance.BufferedBytes());
        mostConnections = std::max(mostConnections, instance.Connections());
    });
    sinceBeat.start();
    beat.start(10);

    const QString socket = SingleInstance::SocketPath();
    const std::string handOver = std::string(kHandOverMessageName) + "\n";
    std::atomic<bool> sent{false};
    std::vector<std::unique_ptr<Peer>> idle;
    std::thread peers([&] {
        // A line of 1 MB that ends like a hand-over.
        Peer big(socket);
        big.Send(std::string(1 << 20, 'x') + handOver);
        // 10,000 hand-overs in a burst.
        Peer burst(socket);
        std::string lines;
        for (int i = 0; i < 10'000; ++i) lines += handOver;
        burst.Send(lines);
        // Peers that connect and never write, more than are kept.
        for (int i = 0; i < 2 * SingleInstance::kMaxConnections; ++i) idle.push_back(std::make_unique<Peer>(socket));
        sent = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.load(); }, 30000));
    peers.join();
    // The idle peers are dropped once their time is up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return instance.Connections() == 0; }, 5000)) << instance.Connections();
    QTest::qWait(100);

    EXPECT_GE(handOvers, 1);
    EXPECT_LE(handOvers, 2);  // the burst, once (and once more for lines that came while it ran)
    EXPECT_LT(longestPause, 1000) << "the event loop stalled";
    EXPECT_LE(mostConnections, SingleInstance::kMaxConnections + 1);
    EXPECT_LE(mostBuffered, qint64(SingleInstance::kMaxConnections + 1) * SingleInstance::kReadBufferBytes);

    // A second start still gets through.
    const int before = handOvers;
    std::thread second([] { SingleInstance::Send(QString::fromLatin1(kHandOverMessageName)); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handOvers > before; }, 10000));
    second.join();
}

}  // namespace
}  // namespace qrb
