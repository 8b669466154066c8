#pragma once
// The live monitor is a separate program, "Monvista" in the "Monitor" folder beside the
// executable. The command brings a running one forward or starts it, and reports what stops it.
#include <QString>
#include <QStringList>

class QWidget;

namespace qrb {

// The program file names looked for, in order: the native name first, then the Windows one.
QStringList LiveMonitorProgramNames();
// Process id of a running process whose executable name is one of `names` (case ignored), or 0.
qint64 FindRunningProcess(const QStringList& names);

void LaunchLiveMonitor(QWidget* parent);

}  // namespace qrb
