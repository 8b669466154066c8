#pragma once
// Helpers of the application tests: history files built in code, beside the settings folder and
// the captured message boxes every window test has.
#include <cstdint>
#include <vector>

#include "tests/views/ViewTestSupport.h"

namespace qrb::test {

// A Quinmor-kind history file with no parts: it loads completely (result 9) with an empty
// configuration and history.
std::vector<uint8_t> EmptyRecordingFile();
// Four channels and an exported history part of no block, with times 0, as an export of an empty
// span once wrote: it loads completely with no sample.
std::vector<uint8_t> RecordingWithoutSamplesFile();
// A file no recorder writes: result 0.
std::vector<uint8_t> ForeignFile();
// A configuration part of a layout no recorder has: result 1.
std::vector<uint8_t> BadConfigurationFile();
// A history part too short to hold anything: result 2.
std::vector<uint8_t> BadHistoryFile();

}  // namespace qrb::test
