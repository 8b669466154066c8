// Damaged copies of a small file of every container kind and layout: truncated at every header,
// directory and trailer byte, and with each of those bytes flipped. Every copy must load to a
// defined result, survive everything a view does with it, and keep every byte the loader does not
// own. Linked after an intact copy, a damaged copy that does not load is refused with its own load
// result; one that loads links (or is refused as another recorder's) and its joined recording is
// read as the views read it, as are its links with partners made from it. Run under the
// sanitizers too, where any stray read or write is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <unistd.h>

#include "fuzz/FuzzExercise.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using namespace test;

struct Range {
    size_t begin, end;
};

struct SweepCase {
    std::string name;
    std::vector<uint8_t> file;
};

std::vector<uint8_t> Config(const char* name) {
    for (const ConfigBuilder& b : ConfigBuilders())
        if (b.name == name) return b.build(std::min(b.maxChannels, 4)).bytes;
    ADD_FAILURE() << name;
    return {};
}

EventPartSpec Events(EventEntryBytes (*entry)(int)) {
    EventPartSpec plan;
    plan.total = 4;
    plan.recentCount = 1;
    plan.ringPosition = 2;
    plan.recent[1] = entry(1);
    for (int j : {0, 1, 255}) plan.ring[j] = entry(j);
    return plan;
}
EventEntryBytes Alarm(int i) { return AlarmEntryBytes({24, 1, 2, 3, 4, uint8_t(i % 60)}, 2, 1, 0, 1); }
EventEntryBytes Power(int i) { return PowerEntryBytes({24, 1, 2, 3, 4, 5}, {24, 1, 2, 3, 5, uint8_t(i % 60)}); }
EventEntryBytes Log(int i) { return LogEntryBytes({24, 1, 2, 3, 4, 5}, uint8_t(i)); }

std::vector<uint8_t> Ring(RingKind kind) {
    RingHistorySpec ring{.kind = kind, .currentBlock = 1, .blocks = 3};
    ring.written = {{0, kPartT0 + 200, kPartT0 + 290, 1}, {1, kPartT0 + 100, kPartT0 + 190}, {2, kPartT0, kPartT0 + 90}};
    return BuildRingPart(ring);
}

KovuxFileSpec KovuxWith(const char* config, std::string tag, std::vector<uint8_t> history) {
    KovuxFileSpec plan;
    plan.configTag = std::move(tag);
    plan.slots[0] = Config(config);
    plan.slots[1] = std::move(history);
    plan.slots[2] = BuildEventPart(Events(Power));
    plan.slots[3] = BuildEventPart(Events(Alarm));
    plan.slots[4] = BuildEventPart(Events(Log));
    plan.slots[5] = BuildAccumPart({1.5, 2.5});
    ExtensionPartSpec labels;
    labels.labels = {{1'700'000'000, "start"}, {1'700'000'600, "end"}};
    plan.slots[6] = BuildExtensionPart(labels);
    return plan;
}

std::vector<SweepCase> Cases() {
    std::vector<SweepCase> cases;
    auto events = [] {
        return std::vector<NamedPart>{{"AlarmList", BuildEventPart(Events(Alarm))},
                                      {"PowerRecord", BuildEventPart(Events(Power))},
                                      {"SystemLog", BuildEventPart(Events(Log))},
                                      {"AccumReport", BuildAccumPart({1.5})}};
    };
    auto quinmor = [&](const char* name, const char* config, const char* tag, std::vector<uint8_t> history) {
        std::vector<NamedPart> parts = {{"Config", Config(config)}, {"HistData", std::move(history)}};
        for (NamedPart& p : events()) parts.push_back(std::move(p));
        cases.push_back({name, BuildQuinmorFile(tag, parts)});
    };
    quinmor("QuinmorQcmv30Hdv2000", "QCMV30", "QCMV30", BuildHdv2000Part({.count = 12, .interval = 1000}));
    quinmor("QuinmorQaxmv10Hdv2001", "QAXMV10", "QAXMV10",
            BuildHdv2001Part({.count = 40, .interval = 1000, .recordLength = 24, .f0Mask = 0b1011}));
    quinmor("QuinmorQgmv100Hdxv100", "QGMV100", "QGMV100",
            BuildHdxv100Part({.blocks = {{kPartT0, 10}, {kPartT0 + 1000, 5}}}));
    quinmor("QuinmorQamv10Hdv0000", "QAMV10", "QAMV10", BuildHdv0000Part({.count = 20, .interval = 10}));
    cases.push_back({"KovuxQdmv22Hdv1000", BuildKovuxFile(KovuxWith("QDMV22", "QDMV22", Ring(RingKind::Hdv1000)))});
    cases.push_back({"KovuxQemv10Hdv0002", BuildKovuxFile(KovuxWith("QEMV10", "QEMV10", Ring(RingKind::Hdv0002)))});
    cases.push_back({"KovuxQcmv10Hdv0001", BuildKovuxFile(KovuxWith("QCMV10", "QCMV10", Ring(RingKind::Hdv0001)))});
    KovuxFileSpec noLabels = KovuxWith("QDMV24", "QDMV24", Ring(RingKind::Hdv0002));
    noLabels.slots[6].reset();
    cases.push_back({"KovuxWithoutExtension", BuildKovuxFile(noLabels)});
    cases.push_back({"WyltQamv2d", BuildWyltFile("", "QAMV2", Config("QAMV2D"), BuildDtdv100Part(20, 0, 10))});
    cases.push_back({"WyltQbmv1d", BuildWyltFile("QBMV1", "", Config("QBMV1D"), BuildDtdv100Part(20, 0, 10))});
    return cases;
}

// The header, directory and trailer bytes of the file as its own pristine load describes them.
std::vector<Range> StructuralRanges(const std::string& path, size_t fileSize) {
    std::vector<Range> ranges;
    Recording r;
    EXPECT_EQ(LoadRecording(r, path), LoadResult::Loaded);
    const ContainerFile& c = r.container;
    if (c.brand == "Quinmor") ranges.push_back({0, 32});
    if (c.brand == "KOVUX") ranges.push_back({0, 96});
    if (c.brand == "WYLT") ranges.insert(ranges.end(), {{0, 12}, {120, 125}, {140, 145}});
    for (const CQRBXDocPart& p : c.parts) {
        if (p.entryPosition) ranges.push_back({p.entryPosition, p.entryPosition + 16});
        std::string_view name = p.Name();
        bool event = name == "AlarmList" || name == "PowerReco" || name == "SystemLog" || name == "2" || name == "3" ||
                     name == "4";
        if (event) ranges.push_back({p.dataOffset, p.dataOffset + 24});
        if (name == "6") ranges.push_back({p.dataOffset, p.dataOffset + 16});
    }
    const HistoryStore& h = r.history;
    if (h.part) {
        size_t base = h.part->dataOffset;
        ranges.push_back({base, base + std::max<size_t>(h.headerSize, 32)});
        std::string_view tag = h.historyTag;
        for (const HistorySegment& s : h.segments) {
            size_t block = base + s.dataOffset;
            if (tag == "HDV0001" || tag == "HDV0002") ranges.push_back({block + 4020, block + 4036});
            if (tag == "HDV1000") ranges.push_back({block + 3840, block + 3864});
            if (tag == "HDXV100") {
                size_t trailer = block + size_t(s.count) * h.recordLength;
                ranges.push_back({trailer, trailer + 16});
            }
        }
    }
    for (Range& range : ranges) range.end = std::min(range.end, fileSize);
    return ranges;
}

// Bytes a load may write: the KOVUX slot-6 entries and the extension part itself.
bool OwnedByLoader(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, size_t i) {
    if (before.size() < 96 || std::memcmp(before.data(), "KOVUX\0", 6) != 0) return false;
    if ((i >= 56 && i < 60) || (i >= 88 && i < 92)) return true;
    ByteReader slots(after.data(), after.size());
    uint64_t offset = slots.U32(56), size = slots.U32(88);
    return i >= offset && i < offset + size;
}

// The results a load gives: 7 and 8 are numbered but never given.
bool IsGivenLoadResult(LoadResult result) {
    return (int(result) >= int(LoadResult::NotOpened) && int(result) <= int(LoadResult::BadAccum)) ||
           result == LoadResult::Loaded;
}

class CorruptionSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void Check(const std::vector<uint8_t>& bytes, const std::string& what) {
        std::string path = dir.Write("damaged.QRB", bytes);
        LoadResult result = fuzz::LoadAndExercise(path);
        ASSERT_TRUE(IsGivenLoadResult(result)) << what << ": result " << int(result);
        std::vector<uint8_t> after = ReadFileBytes(path);
        ASSERT_GE(after.size(), bytes.size()) << what;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (after[i] != bytes[i] && !OwnedByLoader(bytes, after, i)) {
                FAIL() << what << ": byte " << i << " written by the load";
            }
        }
        // What the load, the views and the label operations left of the file loads the same way.
        Recording again;
        ASSERT_EQ(LoadRecording(again, path), result) << what;
        again.Clear();
        CheckLinked(path, result, what);
        ::unlink(path.c_str());
    }

    void CheckLinked(const std::string& path, LoadResult result, const std::string& what) {
        const std::string pair[] = {intact, path};
        const LinkResult link = fuzz::LinkAndExercise(pair);
        if (LoadResultIsFatal(result)) {
            ASSERT_EQ(link.status, LinkStatus::NotLoaded) << what;
            EXPECT_EQ(link.path, path) << what;
            EXPECT_EQ(link.load, result) << what;
        } else {
            ASSERT_NE(link.status, LinkStatus::NotLoaded) << what << ": " << link.path;
            fuzz::LinkWithPartnersAndExercise(path);
        }
    }

    TempDir dir;
    std::string intact;  // the pristine file, which each damaged copy is linked after
};

TEST_P(CorruptionSweep, EveryDamagedCopyLoadsToADefinedResult) {
    const std::vector<uint8_t>& pristine = GetParam().file;
    intact = dir.Write("pristine.QRB", pristine);
    std::vector<Range> ranges = StructuralRanges(intact, pristine.size());
    ASSERT_FALSE(ranges.empty());
    size_t positions = 0;
    for (const Range& range : ranges) {
        for (size_t i = range.begin; i < range.end; ++i, ++positions) {
            Check(std::vector<uint8_t>(pristine.begin(), pristine.begin() + long(i)), "cut at " + std::to_string(i));
            std::vector<uint8_t> flipped = pristine;
            flipped[i] ^= 0xFF;
            Check(flipped, "flipped " + std::to_string(i));
            if (HasFatalFailure()) return;
        }
    }
    // And a seeded sample of every other byte (configuration and samples), printed for reproduction.
    const unsigned seed = 20261213;
    std::mt19937 random(seed);
    for (int k = 0; k < 200; ++k) {
        std::vector<uint8_t> damaged = pristine;
        size_t i = random() % damaged.size();
        damaged[i] = uint8_t(random());
        Check(damaged, "seed " + std::to_string(seed) + " round " + std::to_string(k));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(positions, 50u);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptionSweep, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qrb
