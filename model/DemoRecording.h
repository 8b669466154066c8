#pragma once
// A realistic recording made in code, for trying the program without a recorder: a KOVUX file
// with a 32-bit channel configuration ("QDMV24"), a week of 16 channels every 10 s in ring blocks
// ("HDV1000") with two power failures, alarms, an operation log of every code, an accumulation
// report and a few time labels.
#include <cstdint>
#include <vector>

namespace qrb {

struct DemoFacts {
    int64_t firstTime = 0;  // first and last sample, seconds since 1970 UTC
    int64_t lastTime = 0;
    uint32_t samples = 0;
    int gaps = 0;
    int alarms = 0;       // alarm entries in the file
    int powerFailures = 0;
    int logEntries = 0;
    int labels = 0;
};

// The file's bytes; the same bytes for the same time zone and code page.
std::vector<uint8_t> BuildDemoRecording(DemoFacts* facts = nullptr);

}  // namespace qrb
