#include "tests/app/AppTestSupport.h"

#include "model/FileImage.h"

namespace qrb::test {

std::vector<uint8_t> EmptyRecordingFile() { return BuildQuinmorFile("QCMV30", {}); }

std::vector<uint8_t> ForeignFile() {
    std::vector<uint8_t> bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

std::vector<uint8_t> BadConfigurationFile() {
    std::vector<uint8_t> config(64, 0x5A);
    return BuildQuinmorFile("NOSUCH", {NamedPart{"Config", config}});
}

std::vector<uint8_t> BadHistoryFile() { return BuildQuinmorFile("QCMV30", {NamedPart{"HistData", {1, 2, 3}}}); }

}  // namespace qrb::test
