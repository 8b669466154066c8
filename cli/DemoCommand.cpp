// qrbtool demo: writes the demo recording, made in code, to a file.
#include <ostream>
#include <string_view>

#include "cli/Tool.h"
#include "model/DemoRecording.h"
#include "model/ReplacementFile.h"

namespace qrb::cli {

const CommandUsage kDemoUsage{"demo", "OUT.QRB", {}, "write the demo recording",
                             "A week of 16 channels at ten seconds, with gaps, events and labels, made in code."};

int RunDemo(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kDemoUsage, error) || args.Positionals().size() != 1)
        return UsageError(io.err, error, kDemoUsage);
    const std::string& path = args.Positionals()[0];
    DemoFacts facts;
    std::vector<uint8_t> bytes = BuildDemoRecording(&facts);
    // Like every file written, whole or not at all, and never over a file the program has open.
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReplaceFileContents(path, contents, &error)) {
        io.err << "demo: cannot write " << path << ": " << error << '\n';
        return kExitRefused;
    }
    io.out << "demo recording written to " << path << ": " << facts.samples << " samples of 16 channels from "
           << FormatLocalTime(facts.firstTime) << " to " << FormatLocalTime(facts.lastTime) << ", " << facts.gaps
           << " gaps, " << facts.alarms << " alarms, " << facts.powerFailures << " power failures, "
           << facts.logEntries << " log entries, " << facts.labels << " labels\n";
    return kExitOk;
}

}  // namespace qrb::cli
