// qrbtool demo: writes the demo recording, made in code, to a file.
#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

#include "cli/Tool.h"
#include "model/DemoRecording.h"
#include "model/FileImage.h"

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
    errno = 0;
    if (!WriteFileBytes(path, bytes)) {
        int failure = errno;
        ::unlink(path.c_str());
        io.err << "demo: cannot write " << path << ": " << (failure ? std::strerror(failure) : "write failed") << '\n';
        return kExitRefused;
    }
    io.out << "demo recording written to " << path << ": " << facts.samples << " samples of 16 channels from "
           << FormatLocalTime(facts.firstTime) << " to " << FormatLocalTime(facts.lastTime) << ", " << facts.gaps
           << " gaps, " << facts.alarms << " alarms, " << facts.powerFailures << " power failures, "
           << facts.logEntries << " log entries, " << facts.labels << " labels\n";
    return kExitOk;
}

}  // namespace qrb::cli
