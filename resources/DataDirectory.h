#pragma once
// Where the program's language files and help pages lie: beside the executable in a build folder
// (or a program kept whole in one folder), in <prefix>/share/qrb when it is installed.
#include <QString>

namespace qrb {

// The folder of the running executable (the current folder before the application exists).
QString ExecutableFolder();

// The executable's folder when the data lies there; the installed data folder otherwise.
QString ProgramDataDirectory(const QString& executableFolder = ExecutableFolder());

// The program runs installed: its data lies in <prefix>/share/qrb rather than beside the
// executable. An installed program keeps its settings in the user's configuration folder.
bool RunsInstalled(const QString& executableFolder = ExecutableFolder());

}  // namespace qrb
