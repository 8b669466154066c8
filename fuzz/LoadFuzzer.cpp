// Loads arbitrary bytes as a history file and then does what the views do with a recording:
// lookups at the store's edges, decoding every channel, the table's rows, the event lists and
// the label store; then links the file with partners made from it and reads the joined
// recording. Any crash, hang or sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz/FuzzExercise.h"
#include "model/FileImage.h"

namespace {

std::string ScratchPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/qrb-fuzz-" + std::to_string(::getpid()) + ".QRB";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath();
    qrb::WriteFileBytes(path, std::vector<uint8_t>(data, data + size));
    qrb::fuzz::LoadAndExercise(path);
    qrb::fuzz::LinkWithPartnersAndExercise(path);
    ::unlink(path.c_str());
    return 0;
}
