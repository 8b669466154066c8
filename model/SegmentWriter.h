#pragma once
// Segment export: a time span of an open recording written as a new history file of the Quinmor
// kind, holding the configuration image ("QGMV100") and the samples of the span in exported
// blocks ("HDXV100"), one block per stretch of samples without a gap.
#include <cstdint>
#include <functional>
#include <string>

namespace qrb {

class Recording;

struct SegmentWriteResult {
    bool ok = false;
    int error = 0;        // the system's error code of a failed file operation; 0 when the writer refused
    std::string message;  // why it failed, for the user; empty on success
    uint64_t records = 0; // samples written
    uint32_t blocks = 0;
};

// Told after each batch of records how many of the span's records are written; answering false
// cancels the export (the result then fails with ECANCELED). It may be called from the thread
// that writes.
using SegmentProgress = std::function<bool(uint64_t written, uint64_t total)>;

// Writes the samples whose times lie in [startTime, endTime] (seconds since 1970 UTC) to a new
// file at path, replacing an existing one. A span without samples still gives a valid file.
// The file is written beside path under a temporary name and renamed over path once complete, so
// a refusal, a failure or a cancel leaves path as it was and no partly written file behind. The
// recording is only read.
SegmentWriteResult WriteSegment(const Recording& recording, const std::string& path, int64_t startTime,
                                int64_t endTime, const SegmentProgress& progress = {});

}  // namespace qrb
