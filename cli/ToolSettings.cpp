#include "cli/ToolSettings.h"

#include <QFile>
#include <QFileInfo>
#include <ostream>

namespace qrb::cli {

bool ReadToolSettings(const Arguments& args, const std::string& command, AppSettings& settings, std::ostream& err) {
    settings.ResetCurveSettings();
    settings.misc.language = 0;
    // Only the flag draws the envelope: without it a picture is the one the point-sampled curve
    // gives, whatever the settings file holds.
    const bool envelope = args.Flag("--envelope");
    settings.curveEnvelope = envelope;
    std::optional<std::string> ini = args.Value("--settings");
    if (!ini) {
        settings.ResetPrintSettings();
        return true;
    }
    const QString path = QFile::decodeName(ini->c_str());
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        err << command << ": cannot read the settings file " << *ini << '\n';
        return false;
    }
    settings.filePath = path;
    settings.LoadCurveSettings();
    settings.LoadPrintSettings();
    settings.LoadMiscSettings();
    settings.curveEnvelope = envelope;
    return true;
}

}  // namespace qrb::cli
