// Writes the seed corpus of one container kind: small valid files of every layout, built with the
// tests' fixture builders.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace {

// Each seed is a file named `name` inside `dir`.
void Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    qrb::WriteFileBytes(dir + "/" + name, bytes);
}

// Event parts with recent and ring entries of each kind, valid throughout.
qrb::test::EventPartSpec EventSeed(qrb::test::EventEntryBytes (*entry)(int)) {
    // Five entries in all: recent slots 1 and 2, and ring entries at 0, 255 and 254 with
    // ringPosition 1; each entry is built from its own index, so no two are alike.
    qrb::test::EventPartSpec plan;
    plan.total = 5;
    plan.recentCount = 2;
    plan.ringPosition = 1;
    for (int k = 1; k <= 2; ++k) plan.recent[k] = entry(k);
    for (int j : {0, 255, 254}) plan.ring[j] = entry(j);
    return plan;
}

qrb::test::EventEntryBytes AlarmSeed(int i) {
    // The last byte of the entry's time takes i % 60, so entries differ while that byte stays
    // below 60 for every index used.
    return qrb::test::AlarmEntryBytes({24, 1, 2, 3, 4, uint8_t(i % 60)}, 2, 1, 0, 1);
}
qrb::test::EventEntryBytes PowerSeed(int i) {
    // A power entry carries two times; only the second one's last byte varies with the index.
    return qrb::test::PowerEntryBytes({24, 1, 2, 3, 4, 5}, {24, 1, 2, 3, 5, uint8_t(i % 60)});
}
// The log entry's last argument is the index itself.
qrb::test::EventEntryBytes LogSeed(int i) { return qrb::test::LogEntryBytes({24, 1, 2, 3, 4, 5}, uint8_t(i)); }

void QuinmorSeeds(const std::string& dir) {
    Write(dir, "events",
          qrb::BuildQuinmorFile("QGMV100", {{"AlarmList", qrb::test::BuildEventPart(EventSeed(AlarmSeed))},
                                            {"PowerRecord", qrb::test::BuildEventPart(EventSeed(PowerSeed))},
                                            {"SystemLog", qrb::test::BuildEventPart(EventSeed(LogSeed))},
                                            {"AccumReport", qrb::test::BuildAccumPart({1.5, 2.5})}}));
    // A container with no parts, then one whose Config and HistData parts hold only filler bytes.
    Write(dir, "empty", qrb::BuildQuinmorFile("QGMV100", {}));
    Write(dir, "parts", qrb::BuildQuinmorFile("QGMV100", {{"Config", std::vector<uint8_t>(64, 1)},
                                                           {"HistData", std::vector<uint8_t>(64, 2)}}));
    // One file per history layout (without a configuration part, so an untagged part is read as
    // the headerless layout).
    using namespace qrb::test;
    // Wraps one HistData part in its own container with no Config part.
    auto history = [&](const char* name, const std::vector<uint8_t>& part) {
        Write(dir, name, qrb::BuildQuinmorFile("QGMV100", {{"HistData", part}}));
    };
    // An f0Mask of 0b1011 marks some channels and leaves one between them unmarked.
    history("hdv2001", BuildHdv2001Part({.count = 40, .interval = 1000, .recordLength = 24, .f0Mask = 0b1011}));
    history("hdv2000", BuildHdv2000Part({.count = 20, .interval = 1000}));
    history("hdv0000", BuildHdv0000Part({.count = 20, .interval = 10}));
    for (RingKind kind : {RingKind::Hdv0002, RingKind::Hdv1000}) {
        RingHistorySpec ring{.kind = kind, .currentBlock = 1, .blocks = 2};
        // Three written blocks, each 100 apart in time: block 0 holds the latest span, block 2 the
        // earliest.
        ring.written = {{0, kPartT0 + 200, kPartT0 + 290, 1}, {1, kPartT0 + 100, kPartT0 + 190},
                        {2, kPartT0, kPartT0 + 90}};
        history(kind == RingKind::Hdv0002 ? "hdv0002" : "hdv1000", BuildRingPart(ring));
    }
    history("hdxv100", BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 1000, 5}}}));
    // Every configuration layout, with a history part its channels decode from.
    for (const ConfigBuilder& builder : ConfigBuilders()) {
        // Layouts that allow more channels are capped at 4.
        ConfigFixture config = builder.build(std::min(builder.maxChannels, 4));
        Write(dir, "config-" + builder.name,
              qrb::BuildQuinmorFile(config.tag, {{"Config", config.bytes},
                                                 {"HistData", BuildHdv2000Part({.count = 12, .interval = 1000})}}));
    }
}

void KovuxSeeds(const std::string& dir) {
    qrb::KovuxFileSpec plan;
    plan.configTag = "QCMV30";
    // Slots 0 to 5 start as 48 filler bytes each of the slot's number; the next lines replace
    // slots 2 to 5 with event parts and add labels in slot 6.
    for (int slot : {0, 1, 2, 3, 4, 5}) plan.slots[size_t(slot)] = std::vector<uint8_t>(48, uint8_t(slot));
    Write(dir, "slots", qrb::BuildKovuxFile(plan));
    plan.slots[2] = qrb::test::BuildEventPart(EventSeed(PowerSeed));
    plan.slots[3] = qrb::test::BuildEventPart(EventSeed(AlarmSeed));
    plan.slots[4] = qrb::test::BuildEventPart(EventSeed(LogSeed));
    plan.slots[5] = qrb::test::BuildAccumPart({1.5, 2.5});
    qrb::test::ExtensionPartSpec labels;
    // Two labels 600 apart.
    labels.labels = {{1'700'000'000, "start"}, {1'700'000'600, "end"}};
    plan.slots[6] = qrb::test::BuildExtensionPart(labels);
    Write(dir, "events", qrb::BuildKovuxFile(plan));
    // Configuration layouts with a ring history and every event part.
    using namespace qrb::test;
    RingHistorySpec ring{.kind = RingKind::Hdv1000, .currentBlock = 1, .blocks = 2};
    ring.written = {{0, kPartT0 + 200, kPartT0 + 290, 1}, {1, kPartT0 + 100, kPartT0 + 190}, {2, kPartT0, kPartT0 + 90}};
    // Every file written in the loop below shares this ring history in slot 1 and the event parts
    // set above.
    plan.slots[1] = BuildRingPart(ring);
    // Each name is matched against the builders; a name without a builder writes no file.
    for (const char* name : {"QCMV30", "QDMV24", "QAXMV10", "QEMV10", "QAMV10"}) {
        for (const ConfigBuilder& builder : ConfigBuilders()) {
            if (builder.name != name) continue;
            ConfigFixture config = builder.build(std::min(builder.maxChannels, 4));
            // The container's tag follows the configuration that was built, replacing the QCMV30
            // set above.
            plan.configTag = config.tag;
            plan.slots[0] = config.bytes;
            Write(dir, std::string("config-") + name, qrb::BuildKovuxFile(plan));
        }
    }
}

void WyltSeeds(const std::string& dir) {
    using namespace qrb::test;
    // A configuration of 736 zero bytes and a history of 64 zero bytes under the QAMV1 code.
    Write(dir, "qamv1d", qrb::BuildWyltFile("QAMV1", "", std::vector<uint8_t>(736), std::vector<uint8_t>(64)));
    // The four layouts a model code selects, each with a headerless history described by it.
    struct Model {
        const char* builder;
        const char* code120;
        const char* code140;
    };
    // Each model fills exactly one of its two code fields and leaves the other empty.
    for (const Model& m : {Model{"QAMV1D", "QAMV1", ""}, Model{"QAMV2D", "", "QAMV2"}, Model{"QAMV4D", "", "QAMV4"},
                           Model{"QBMV1D", "QBMV1", ""}}) {
        for (const ConfigBuilder& builder : ConfigBuilders()) {
            if (builder.name != m.builder) continue;
            ConfigFixture config = builder.build(std::min(builder.maxChannels, 4));
            Write(dir, std::string("config-") + m.builder,
                  qrb::BuildWyltFile(m.code120, m.code140, config.bytes, BuildDtdv100Part(20, 0, 10)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 for a wrong argument count or an unknown kind, 0 once the seeds are written.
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
