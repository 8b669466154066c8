#pragma once
// Segment export: a time span of an open recording written as a new history file of the Quinmor
// kind, holding the configuration image ("QGMV100") and the samples of the span in exported
// blocks ("HDXV100"), one block per stretch of samples without a gap.
#include <cstdint>
#include <functional>
#include <string>

namespace qrb {

class Recording;

// Why a span cannot be exported at all, whatever the target.
enum class SegmentSpanFault {
    None,
    EndBeforeStart,
    NoSamples,  // no sample of the recording lies in the span (a gap, or outside the recording)
};

struct SegmentWriteResult {
    bool ok = false;
    SegmentSpanFault spanFault = SegmentSpanFault::None;
    int error = 0;        // the system's error code of a failed file operation; 0 when the writer refused
    std::string message;  // why it failed, for the user; empty on success
    uint64_t records = 0; // samples written
    uint32_t blocks = 0;
};

// Told after each batch of records how many of the span's records are written; answering false
// cancels the export (the result then fails with ECANCELED). It may be called from the thread
// that writes.
using SegmentProgress = std::function<bool(uint64_t written, uint64_t total)>;

// The span's fault, found without touching a file: what WriteSegment refuses it for.
SegmentSpanFault CheckSegmentSpan(const Recording& recording, int64_t startTime, int64_t endTime);

// Writes the samples whose times lie in [startTime, endTime] (seconds since 1970 UTC) to a new
// file at path, replacing an existing one. A span that ends before it starts or holds no sample
// is refused (spanFault), and no file is written. The file is written beside path under a temporary name and renamed over path once complete, so
// a refusal, a failure or a cancel leaves path as it was and no partly written file behind. The
// recording is only read.
SegmentWriteResult WriteSegment(const Recording& recording, const std::string& path, int64_t startTime,
                                int64_t endTime, const SegmentProgress& progress = {});

}  // namespace qrb
