/*
 * Builds in-memory history files that the loader should accept or reject at each stage: a file
 * with no parts, a configured file with an empty history part, bytes in no known layout, a
 * configuration under a tag no recorder uses, and a history part of three bytes. Each call returns
 * fresh bytes.
 */
#include "tests/app/AppTestSupport.h"

#include "model/FileImage.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb::test {

std::vector<uint8_t> EmptyRecordingFile() { return BuildQuinmorFile("QCMV30", {}); }

std::vector<uint8_t> RecordingWithoutSamplesFile() {
    ConfigFixture config = BuildQaxmv10Config(4);
    std::vector<uint8_t> history = BuildHdxv100Part({.start = 0, .end = 0, .channels = 4, .recordLength = 8});
    return BuildQuinmorFile(config.tag, {{"Config", config.bytes}, {"HistData", history}});
}

std::vector<uint8_t> ForeignFile() {
    std::vector<uint8_t> bytes(200);
    // The byte pattern i*7+3 wraps modulo 256 in uint8_t, so the file carries no recognisable
    // header.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

std::vector<uint8_t> BadConfigurationFile() {
    // 64 bytes of 0x5A sit under the tag "NOSUCH", so the configuration step fails after the
    // container itself has parsed.
    std::vector<uint8_t> config(64, 0x5A);
    return BuildQuinmorFile("NOSUCH", {NamedPart{"Config", config}});
}

std::vector<uint8_t> BadHistoryFile() { return BuildQuinmorFile("QCMV30", {NamedPart{"HistData", {1, 2, 3}}}); }

}  // namespace qrb::test
