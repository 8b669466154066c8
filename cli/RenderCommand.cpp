// qrbtool render: the curve page's picture of a history file as a PNG, drawn headless by the curve
// view's own code.
#include <QFile>
#include <QImage>
#include <ostream>

#include "cli/HeadlessApplication.h"
#include "cli/Tool.h"
#include "cli/ToolSettings.h"
#include "model/ReplacementFile.h"
#include "ui/AppSettings.h"
#include "ui/ReplacementDevice.h"
#include "views/curve/CurveRender.h"

namespace qrb::cli {

namespace {

constexpr int kMaxSide = 16384;

// A side of the picture: 1 to 16384 pixels, in at most six digits.
std::optional<int> ParseSide(const std::string& text) {
    unsigned side = 0;
    // The length is checked before parsing, so "0000001" is refused even though its value is 1.
    if (text.size() > 6 || !ParseUnsigned(text, side) || side < 1 || side > unsigned(kMaxSide)) return std::nullopt;
    return int(side);
}

}  // namespace

const CommandUsage kRenderUsage{"render",
                                "FILE OUT.png",
                                {kLinkOption,
                                 {"--width", "W", "the picture's width in pixels, 1 to 16384 (default 1200)"},
                                 {"--height", "H", "the picture's height in pixels, 1 to 16384 (default 700)"},
                                 kFromOption, kToOption, kSettingsOption, kEnvelopeOption},
                                "the curve page's picture as a PNG",
                                "The curve page as the program draws it (1200 x 700 by default), with the file's "
                                "time labels, drawn without a display."};

int RunRender(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kRenderUsage, error) || args.Positionals().size() != 2)
        return UsageError(io.err, error, kRenderUsage);
    // A side whose option is absent keeps this default; each side is parsed and checked on its
    // own.
    int size[2] = {kDefaultCurveClient.width(), kDefaultCurveClient.height()};
    const char* sides[2] = {"--width", "--height"};
    for (int i = 0; i < 2; ++i) {
        std::optional<std::string> value = args.Value(sides[i]);
        if (!value) continue;
        std::optional<int> side = ParseSide(*value);
        if (!side) {
            // For example, "--width 0" gives "--width must be 1 to 16384 pixels, not 0".
            const std::string message =
                std::string(sides[i]) + " must be 1 to " + std::to_string(kMaxSide) + " pixels, not " + *value;
            return UsageError(io.err, message, kRenderUsage);
        }
        size[i] = *side;
    }
    std::optional<int64_t> from, to;
    // A bad time span is reported with exit kExitUsage but without the usage text that size errors
    // print.
    if (!ReadTimeSpan(args, from, to, error)) {
        io.err << error << '\n';
        return kExitUsage;
    }

    // This runs only after all arguments pass, and before the settings are read and the picture is
    // drawn.
    EnsureHeadlessApplication();
    // The program's settings file, read as the program reads it, or the defaults.
    AppSettings settings;
    if (!ReadToolSettings(args, "render", settings, io.err)) return kExitRefused;

    Recording recording;
    // A nonzero return is the load's exit code, passed through unchanged.
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    const QImage picture = RenderCurvePicture(recording, settings, QSize(size[0], size[1]), from, to);
    const std::string& out = args.Positionals()[1];
    // Opaque RGB: the picture has no transparency to keep. Written whole or not at all.
    ReplacementFile file(out);
    // A null picture counts as a failure, and the replacement file is created only for a non-null
    // picture.
    bool written = !picture.isNull() && file.Create();
    if (written) {
        ReplacementDevice device(file);
        // Commit runs only after the PNG is saved and the device reports no error number. Any
        // earlier failure leaves the file uncommitted.
        written = picture.convertToFormat(QImage::Format_RGB888).save(&device, "PNG") && device.ErrorNumber() == 0 &&
                  file.Commit();
    }
    if (!written) {
        // The file's reason is appended only when it has one; a null picture, for instance, yields
        // just "cannot write OUT".
        io.err << "render: cannot write " << out << (file.Error().empty() ? "" : ": " + file.Error()) << '\n';
        return kExitRefused;
    }
    // The size reported is the requested width and height.
    io.out << "curve of " << size[0] << " x " << size[1] << " pixels written to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
