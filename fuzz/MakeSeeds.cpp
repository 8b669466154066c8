// Writes the seed corpus of one container kind: small valid files of every layout, built with the
// tests' fixture builders.
#include <cstdio>
#include <string>

#include "Fixtures.h"

namespace {

void Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    qrb::WriteFileBytes(dir + "/" + name, bytes);
}

void QuinmorSeeds(const std::string& dir) {
    Write(dir, "empty", qrb::BuildQuinmorFile("QGMV100", {}));
    Write(dir, "parts", qrb::BuildQuinmorFile("QGMV100", {{"Config", std::vector<uint8_t>(64, 1)},
                                                           {"HistData", std::vector<uint8_t>(64, 2)}}));
}

void KovuxSeeds(const std::string& dir) {
    qrb::KovuxFileSpec spec;
    spec.configTag = "QCMV30";
    for (int slot : {0, 1, 2, 3, 4, 5}) spec.slots[size_t(slot)] = std::vector<uint8_t>(48, uint8_t(slot));
    Write(dir, "slots", qrb::BuildKovuxFile(spec));
}

void WyltSeeds(const std::string& dir) {
    Write(dir, "qamv1d", qrb::BuildWyltFile("QAMV1", "", std::vector<uint8_t>(736), std::vector<uint8_t>(64)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds quinmor|kovux|wylt DIR\n");
        return 2;
    }
    std::string kind = argv[1], dir = argv[2];
    if (kind == "quinmor") QuinmorSeeds(dir);
    else if (kind == "kovux") KovuxSeeds(dir);
    else if (kind == "wylt") WyltSeeds(dir);
    else return 2;
    return 0;
}
