/*
 * Finds or starts the separate monitor program. FindRunningProcess scans /proc for a process whose
 * executable or first command-line word has one of the given names. LaunchLiveMonitor checks, in
 * order, the executable's path, the Monitor folder and a program file in it, leaves a running
 * monitor alone, and otherwise starts the program detached. Each failure shows an error box, and a
 * missing or unstartable program is followed by a hint box.
 */
#include "app/LiveMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"

namespace qrb {

namespace {

QString FileNameOf(const QString& path) {
    // Everything after the last slash; a path without one is its own file name.
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

QStringList LiveMonitorProgramNames() { return {QStringLiteral("Monvista"), QStringLiteral("Monvista.exe")}; }

qint64 FindRunningProcess(const QStringList& names) {
    auto matches = [&](const QString& name) {
        for (const QString& n : names)
            if (name.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        qint64 pid = entry.toLongLong(&numeric);
        // Only numeric entries are processes; this process is skipped so it never finds itself.
        if (!numeric || pid == QCoreApplication::applicationPid()) continue;
        QString base = QStringLiteral("/proc/") + entry;
        // The target is empty when the link cannot be read; the command line is tried next.
        QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
        if (!exe.isEmpty() && matches(FileNameOf(exe))) return pid;
        // A program run through an interpreter or a compatibility layer shows its own name in
        // the command line.
        QFile cmdline(base + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            // Arguments are NUL-separated, and only the first, within the first 4096 bytes, is
            // taken. Backslashes become slashes so that a path like C:\Monitor\Monvista.exe yields
            // Monvista.exe.
            QByteArray first = cmdline.read(4096).split('\0').value(0);
            QString program = QString::fromLocal8Bit(first).replace(u'\\', u'/');
            if (!program.isEmpty() && matches(FileNameOf(program))) return pid;
        }
    }
    return 0;
}

void LaunchLiveMonitor(QWidget* parent) {
    QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty()) {
        ShowMessage(parent, FormatText(LoadText(text::MonitorModulePathFailed), {ENOENT}), MessageKind::Error);
        return;
    }
    QString directory = QFileInfo(executable).absolutePath() + QStringLiteral("/Monitor/");
    struct stat info {};
    if (::stat(QFile::encodeName(directory).constData(), &info) != 0) {
        ShowMessage(parent, FormatText(LoadText(text::MonitorFolderMissing), {directory, errno}), MessageKind::Error);
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        ShowMessage(parent, FormatText(LoadText(text::MonitorPathNotFolder), {directory}), MessageKind::Error);
        return;
    }
    QString program;
    // error ends as the errno of the last failed stat, and is reported with the first name.
    int error = ENOENT;
    for (const QString& name : LiveMonitorProgramNames()) {
        QString candidate = directory + name;
        if (::stat(QFile::encodeName(candidate).constData(), &info) == 0) {
            program = candidate;
            break;
        }
        error = errno;
    }
    if (program.isEmpty()) {
        QString name = LiveMonitorProgramNames().first();
        ShowMessage(parent, FormatText(LoadText(text::MonitorProgramMissing), {directory + name, error}),
                    MessageKind::Error);
        ShowMessage(parent, FormatText(LoadText(text::MonitorProgramHint), {name, directory}),
                    MessageKind::Information);
        return;
    }
    // A running monitor is left to itself: this desktop offers no portable way to bring another
    // program's window to the front, and a second one is not started.
    if (FindRunningProcess(LiveMonitorProgramNames()) != 0) return;

    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(directory);
    // The executable check comes first, so a file that exists but cannot run reports its errno;
    // only a failed start falls back to QProcess's error code.
    int startError = ::access(QFile::encodeName(program).constData(), X_OK) == 0 ? 0 : errno;
    // startDetached leaves the started program running after this QProcess object goes away.
    if (startError == 0 && process.startDetached()) return;
    if (startError == 0) startError = int(process.error());
    ShowMessage(parent, FormatText(LoadText(text::MonitorStartFailed), {program, startError}), MessageKind::Error);
    ShowMessage(parent, FormatText(LoadText(text::MonitorStartHint), {program}),
                MessageKind::Information);
}

}  // namespace qrb
