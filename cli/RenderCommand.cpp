// qrbtool render: the curve page's picture of a history file as a PNG, drawn headless by the curve
// view's own code.
#include <QFile>
#include <QImage>
#include <ostream>

#include "AppSettings.h"
#include "CurveRender.h"
#include "HeadlessApplication.h"
#include "Tool.h"
#include "ToolSettings.h"

namespace qrb::cli {

namespace {

constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 700;
constexpr int kMaxSide = 16384;

constexpr const char* kUsage =
    "usage: qrbtool render FILE OUT.png [--width W] [--height H] [--from T] [--to T] [--settings INI]\n";

// A side of the picture: 1 to 16384 pixels.
std::optional<int> ParseSide(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int side = std::stoi(text);
    if (side < 1 || side > kMaxSide) return std::nullopt;
    return side;
}

}  // namespace

int RunRender(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, {"--width", "--height", "--from", "--to", "--settings"}, {}, error) ||
        args.Positionals().size() != 2) {
        io.err << (error.empty() ? "" : error + "\n") << kUsage;
        return kExitUsage;
    }
    int size[2] = {kDefaultWidth, kDefaultHeight};
    const char* sides[2] = {"--width", "--height"};
    for (int i = 0; i < 2; ++i) {
        std::optional<std::string> value = args.Value(sides[i]);
        if (!value) continue;
        std::optional<int> side = ParseSide(*value);
        if (!side) {
            io.err << sides[i] << " must be 1 to " << kMaxSide << " pixels, not " << *value << '\n' << kUsage;
            return kExitUsage;
        }
        size[i] = *side;
    }
    std::optional<int64_t> span[2];
    const char* ends[2] = {"--from", "--to"};
    for (int i = 0; i < 2; ++i) {
        std::optional<std::string> value = args.Value(ends[i]);
        if (!value) continue;
        span[i] = ParseTimeArgument(*value);
        if (!span[i]) {
            io.err << "not a time: " << *value << '\n';
            return kExitUsage;
        }
    }

    EnsureHeadlessApplication();
    // The program's settings file, read as the program reads it, or the defaults.
    AppSettings settings;
    if (!ReadToolSettings(args, "render", settings, io.err)) return kExitRefused;

    Recording recording;
    if (!LoadForTool(recording, args.Positionals()[0], io.err)) return kExitNotLoaded;
    const QImage picture = RenderCurvePicture(recording, settings, QSize(size[0], size[1]), span[0], span[1]);
    const std::string& out = args.Positionals()[1];
    // Opaque RGB: the picture has no transparency to keep.
    if (picture.isNull() || !picture.convertToFormat(QImage::Format_RGB888).save(QFile::decodeName(out.c_str()), "PNG")) {
        io.err << "render: cannot write " << out << '\n';
        return kExitRefused;
    }
    io.out << "curve of " << size[0] << " x " << size[1] << " pixels written to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
