#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qrb {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// A folder of this user's alone: made with mode 0700 when missing; an existing one must be a real
// folder (no link) owned by the user, and loses any access of others.
bool MakePrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), kPrivateFolder) != 0 && errno != EEXIST) return false;
    struct stat info{};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    return (info.st_mode & 077) == 0 || ::chmod(name.constData(), kPrivateFolder) == 0;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    for (Request* request : {&handOver_, &closeWindow_})
        connect(&request->timer, &QTimer::timeout, this, [this, request] { Send(*request); });
}

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qrb-") + QString::number(::geteuid());
    return MakePrivateFolder(dir) ? dir : QString();
}

QString SingleInstance::LockFilePath() {
    const QString dir = RuntimeDirectory();
    return dir.isEmpty() ? QString() : dir + u'/' + QString::fromLatin1(kInstanceMutexName) + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() {
    const QString dir = RuntimeDirectory();
    return dir.isEmpty() ? QString() : dir + u'/' + QString::fromLatin1(kHandOverMessageName);
}

bool SingleInstance::Acquire() {
    if (lockFd_ >= 0) return true;
    const QString path = LockFilePath();
    if (path.isEmpty()) return true;  // no private place for a lock: run rather than refuse to start
    int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return true;
    // A lock file left with wider access (an older version, another tool) becomes the user's alone.
    ::fchmod(fd, kPrivateFile);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::Listen() {
    if (server_) return true;
    const QString path = SocketPath();
    if (path.isEmpty()) return false;
    server_ = new QLocalServer(this);
    // The socket is made in a private place and moved into the folder with mode 0700.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxConnections);
    // Only the lock's holder gets here, so a socket file left behind is a crashed instance's.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return true;
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (Connections() > kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt reads no more from the system than this; the rest waits in the system's small buffer.
        socket->setReadBufferSize(kReadBufferBytes);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle->start(idleMilliseconds_);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadLines(socket); });
        ReadLines(socket);
    }
}

void SingleInstance::ReadLines(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLineBytes);
        if (!line.endsWith('\n')) {  // longer than any message
            socket->abort();
            return;
        }
        const QByteArray message = line.trimmed();
        if (message == kHandOverMessageName) Ask(handOver_);
        else if (message == kCloseActiveWindowMessage) Ask(closeWindow_);
        if (auto* idle = socket->findChild<QTimer*>()) idle->start(idleMilliseconds_);
    }
    // What is left is part of a line; one that cannot be a message ends the connection.
    if (socket->bytesAvailable() > kMaxLineBytes) socket->abort();
}

void SingleInstance::Ask(Request& request) {
    if (request.running) {
        request.again = true;
        return;
    }
    if (!request.timer.isActive()) request.waiting.start();
    else if (request.waiting.elapsed() >= kMaxWaitMilliseconds) return;  // due soon as it is
    request.timer.start(kQuietMilliseconds);
}

void SingleInstance::Send(Request& request) {
    request.running = true;
    Q_EMIT(this->*request.signal)();
    request.running = false;
    if (std::exchange(request.again, false)) Ask(request);
}

int SingleInstance::Connections() const { return server_ ? int(server_->findChildren<QLocalSocket*>().size()) : 0; }

qint64 SingleInstance::BufferedBytes() const {
    qint64 bytes = 0;
    if (server_)
        for (const QLocalSocket* socket : server_->findChildren<QLocalSocket*>()) bytes += socket->bytesAvailable();
    return bytes;
}

void SingleInstance::Release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool SingleInstance::Send(const QString& message) {
    const QString path = SocketPath();
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    // The running instance may hold its lock a moment before it listens: try for two seconds.
    for (int attempt = 0; attempt < 20; ++attempt) {
        socket.connectToServer(path);
        if (socket.waitForConnected(2000)) break;
        socket.abort();
        QThread::msleep(100);
    }
    if (socket.state() != QLocalSocket::ConnectedState) return false;
    socket.write(message.toUtf8() + '\n');
    bool written = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
    return written;
}

}  // namespace qrb
