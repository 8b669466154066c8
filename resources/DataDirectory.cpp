#include "resources/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>

#include "resources/LanguageTables.h"

namespace qrb {

namespace {

// The data folder of an installed program, by its path from the executable's ("../share/qrb").
QString InstalledDataFolder(const QString& executableFolder) {
    return QDir::cleanPath(executableFolder + u'/' + QStringLiteral(QRB_INSTALLED_DATA));
}

// The English language file stands for the data files, which are installed together.
bool HoldsData(const QString& folder) { return QDir(folder).exists(QString::fromLatin1(LanguageFileName(1))); }

}  // namespace

QString ExecutableFolder() {
    const QString dir = QCoreApplication::applicationDirPath();
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

bool RunsInstalled(const QString& executableFolder) {
    return !HoldsData(executableFolder) && HoldsData(InstalledDataFolder(executableFolder));
}

QString ProgramDataDirectory(const QString& executableFolder) {
    return RunsInstalled(executableFolder) ? InstalledDataFolder(executableFolder) : executableFolder;
}

}  // namespace qrb
