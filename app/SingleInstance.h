#pragma once
// One running instance per user. The instance lock plays the part of the named mutex
// "{43F50922-B8CB-4550-91A6-ECAD1063BBEA}": a lock file held with flock, which the system
// releases when the process ends however it ends, so a crashed instance never blocks a start.
// The hand-over message "{750A04BC-35B3-4ea1-B085-C5489807950F}" and message 1034 travel as text
// lines over a local socket of the same name, which only the lock's holder listens on.
#include <QObject>
#include <QString>

class QLocalServer;

namespace qrb {

constexpr const char* kInstanceMutexName = "{43F50922-B8CB-4550-91A6-ECAD1063BBEA}";
constexpr const char* kHandOverMessageName = "{750A04BC-35B3-4ea1-B085-C5489807950F}";
// Message 1034 (the first user message number plus 10): close the active recording window soon.
constexpr const char* kCloseActiveWindowMessage = "1034";

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the instance lock; false when another instance holds it.
    bool Acquire();
    // Starts listening for messages (the lock's holder only); stale sockets are removed first.
    bool Listen();
    // Lets go of the lock and the socket before the process ends (a language restart).
    void Release();

    // Sends one message to the running instance; false when none takes it.
    static bool Send(const QString& message);

    // The per-user folder of the lock and the socket.
    static QString RuntimeDirectory();
    static QString LockFilePath();
    static QString SocketPath();

Q_SIGNALS:
    void HandOverReceived();
    void CloseActiveWindowReceived();

private:
    void ReadMessages();

    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

}  // namespace qrb
