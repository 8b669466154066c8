// qrbtool segment: exports a time span of a history file to a new history file.
#include <limits>
#include <ostream>

#include "cli/Tool.h"
#include "model/SegmentWriter.h"
#include "resources/BuiltinStrings.h"
#include "resources/ResourceIds.h"

namespace qrb::cli {

const CommandUsage kSegmentUsage{"segment", "FILE OUT", {kLinkOption, kFromOption, kToOption},
                                 "a time span as a new history file",
                                 "Writes whole-second intervals only; a failed export leaves no file behind."};

// Takes FILE and OUT. A bad --from or --to prints only its message and exits with the usage code,
// without the usage lines that other usage errors print.
int RunSegment(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kSegmentUsage, error) || args.Positionals().size() != 2)
        return UsageError(io.err, error, kSegmentUsage);
    std::optional<int64_t> from, to;
    if (!ReadTimeSpan(args, from, to, error)) {
        io.err << error << '\n';
        return kExitUsage;
    }
    Recording recording;
    if (const int exit = LoadLinkedForTool(recording, args, io.err)) return exit;
    const std::string& out = args.Positionals()[1];
    // An absent end becomes the smallest or largest int64_t, so with neither option the whole file
    // is asked for.
    SegmentWriteResult result = WriteSegment(recording, out, from.value_or(std::numeric_limits<int64_t>::min()),
                                              to.value_or(std::numeric_limits<int64_t>::max()));
    // Span faults are checked before ok. An end before the start and a span with no samples each
    // get their own message and exit with kExitRefused.
    if (result.spanFault != SegmentSpanFault::None) {
        const bool reversed = result.spanFault == SegmentSpanFault::EndBeforeStart;
        io.err << BuiltinString(reversed ? text::SpanEndsBeforeStart : text::SegmentSpanHoldsNoSamples) << '\n';
        return kExitRefused;
    }
    if (!result.ok) {
        io.err << "segment: cannot write " << out << ": " << result.message << '\n';
        return kExitRefused;
    }
    // On success, reports how many samples and blocks the new file holds.
    io.out << result.records << " samples in " << result.blocks << " blocks written to " << out << '\n';
    return kExitOk;
}

}  // namespace qrb::cli
