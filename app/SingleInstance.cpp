#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qrb {

namespace {

// A message line is a name of a few dozen characters; a peer sending more is cut off.
constexpr qint64 kMaxMessageBytes = 256;

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qrb-") + QString::number(::getuid());
    QDir().mkpath(dir);
    return dir;
}

QString SingleInstance::LockFilePath() {
    return RuntimeDirectory() + u'/' + QString::fromLatin1(kInstanceMutexName) + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() { return RuntimeDirectory() + u'/' + QString::fromLatin1(kHandOverMessageName); }

bool SingleInstance::Acquire() {
    if (lockFd_ >= 0) return true;
    int fd = ::open(QFile::encodeName(LockFilePath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no lock can be taken: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::Listen() {
    if (server_) return true;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder gets here, so a socket file left behind is a crashed instance's.
    QLocalServer::removeServer(SocketPath());
    if (!server_->listen(SocketPath())) return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    QByteArray line = socket->readLine(kMaxMessageBytes).trimmed();
                    if (line == kHandOverMessageName) Q_EMIT HandOverReceived();
                    else if (line == kCloseActiveWindowMessage) Q_EMIT CloseActiveWindowReceived();
                }
                if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
            });
        }
    });
    return true;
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
    QLocalSocket socket;
    // The running instance may hold its lock a moment before it listens: try for two seconds.
    for (int attempt = 0; attempt < 20; ++attempt) {
        socket.connectToServer(SocketPath());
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
