// qrbtool segment: exports a time span of a history file to a new history file.
#include <limits>
#include <ostream>

#include "SegmentWriter.h"
#include "Tool.h"

namespace qrb::cli {

int RunSegment(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, {"--from", "--to"}, {}, error) || args.Positionals().size() != 2) {
        io.err << (error.empty() ? "" : error + "\n") << "usage: qrbtool segment FILE OUT [--from T] [--to T]\n";
        return kExitUsage;
    }
    int64_t span[2] = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    const char* options[2] = {"--from", "--to"};
    for (int i = 0; i < 2; ++i) {
        std::optional<std::string> value = args.Value(options[i]);
        if (!value) continue;
        std::optional<int64_t> t = ParseTimeArgument(*value);
        if (!t) {
            io.err << "not a time: " << *value << '\n';
            return kExitUsage;
        }
        span[i] = *t;
    }
    Recording recording;
    if (!LoadForTool(recording, args.Positionals()[0], io.err)) return kExitNotLoaded;
    const std::string& out = args.Positionals()[1];
    SegmentWriteResult result = WriteSegment(recording, out, span[0], span[1]);
    if (!result.ok) {
        io.err << "segment: cannot write " << out << ": " << result.message << '\n';
        return kExitRefused;
    }
    io.out << result.records << " samples in " << result.blocks << " blocks written to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
