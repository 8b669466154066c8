#pragma once
// Segment export: a time span of an open recording written as a new history file of the Quinmor
// kind, holding the configuration image ("QGMV100") and the samples of the span in exported
// blocks ("HDXV100"), one block per stretch of samples without a gap.
#include <cstdint>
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

// Writes the samples whose times lie in [startTime, endTime] (seconds since 1970 UTC) to a new
// file at path, replacing an existing one. A span without samples still gives a valid file.
// A refusal leaves path as it was; a failure after the file was created removes it, so no partly
// written file remains. The recording is only read.
SegmentWriteResult WriteSegment(const Recording& recording, const std::string& path, int64_t startTime,
                                int64_t endTime);

}  // namespace qrb
