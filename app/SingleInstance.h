#pragma once
// One running instance per user. The instance lock plays the part of the named mutex
// "{43F50922-B8CB-4550-91A6-ECAD1063BBEA}": a lock file held with flock, which the system
// releases when the process ends however it ends, so a crashed instance never blocks a start.
// The hand-over message "{750A04BC-35B3-4ea1-B085-C5489807950F}" and message 1034 travel as text
// lines over a local socket of the same name, which only the lock's holder listens on.
//
// The channel is private and robust: the folder, the lock file and the socket are the user's
// alone (modes 0700 and 0600); a peer may keep a few connections open for a few seconds each, a
// line longer than a message name drops its connection, and lines that come in a burst are
// handled once (at most twice a second while a flood goes on), so no peer can make the program
// unresponsive or its memory grow.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLocalServer;
class QLocalSocket;

namespace qrb {

constexpr const char* kInstanceMutexName = "{43F50922-B8CB-4550-91A6-ECAD1063BBEA}";
constexpr const char* kHandOverMessageName = "{750A04BC-35B3-4ea1-B085-C5489807950F}";
// Message 1034 (the first user message number plus 10): close the active recording window soon.
constexpr const char* kCloseActiveWindowMessage = "1034";

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // A message line is a name of a few dozen characters; longer lines drop their connection.
    static constexpr qint64 kMaxLineBytes = 256;
    // Connections kept at once; more are dropped as they come.
    static constexpr int kMaxConnections = 16;
    // A connection that sends no line for this long is dropped.
    static constexpr int kDefaultIdleMilliseconds = 5000;
    // A message is handled once no line has asked for it for this long, but no later than
    // kMaxWaitMilliseconds after the first line that did.
    static constexpr int kQuietMilliseconds = 50;
    static constexpr int kMaxWaitMilliseconds = 500;
    // Qt reads this much of a connection at a time; the rest waits in the system's small buffer.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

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

    // The per-user folder of the lock and the socket, made the user's alone; empty when no such
    // folder can be had (then no lock is taken and nothing listens).
    static QString RuntimeDirectory();
    static QString LockFilePath();
    static QString SocketPath();

    // What the peers cost now: open connections and the bytes read from them not yet handled.
    int Connections() const;
    qint64 BufferedBytes() const;
    void SetIdleMilliseconds(int milliseconds) { idleMilliseconds_ = milliseconds; }

Q_SIGNALS:
    void HandOverReceived();
    void CloseActiveWindowReceived();

private:
    // A message asked for by any number of lines: sent once they are done, and once more when
    // lines ask again while its handlers run (a message box of theirs runs the event loop).
    struct Request {
        explicit Request(void (SingleInstance::*s)()) : signal(s) { timer.setSingleShot(true); }
        void (SingleInstance::*signal)();
        QTimer timer;
        QElapsedTimer waiting;  // since the first line of the lines being merged
        bool running = false;
        bool again = false;
    };

    void Accept();
    void ReadLines(QLocalSocket* socket);
    void Ask(Request& request);
    void Send(Request& request);

    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    int idleMilliseconds_ = kDefaultIdleMilliseconds;
    Request handOver_{&SingleInstance::HandOverReceived};
    Request closeWindow_{&SingleInstance::CloseActiveWindowReceived};
};

}  // namespace qrb
