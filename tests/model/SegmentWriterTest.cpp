// Segment export: the written file's layout, the samples it holds read back at the same times,
// gaps kept, the span's edges, repeatability, refusals and file errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "model/ConfigurationImage.h"
#include "model/SegmentWriter.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::kPartT0;
using test::ReadFileBytes;
using test::TempDir;

// The names of the files in the folder, sorted.
std::vector<std::string> FilesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Store time of a part time (recorders write local wall-clock seconds).
int64_t StoreTime(uint32_t partTime) { return int64_t(partTime) - TimeZoneBias(); }

std::string WriteSource(const TempDir& dir, const std::vector<uint8_t>& history, const std::string& name = "src.QRB") {
    test::ConfigFixture config = test::BuildQcmv30Config(4);
    return dir.Write(name, BuildQuinmorFile(config.tag, {{"Config", config.bytes}, {"HistData", history}}));
}

// A ring (HDV0002) of three blocks that touch, then a gap, then the block being written:
// records every 10 s at part times T+500 … T+1200 and T+2000 … T+2100.
std::vector<uint8_t> RingWithAGap() {
    test::RingHistorySpec ring;
    ring.kind = test::RingKind::Hdv0002;
    ring.start = kPartT0 + 500;
    ring.end = kPartT0 + 2100;
    ring.currentBlock = 0;
    ring.blocks = 3;
    ring.written = {{0, kPartT0 + 2000, kPartT0 + 2100, 0},
                    {1, kPartT0 + 500, kPartT0 + 790, 1},
                    {2, kPartT0 + 800, kPartT0 + 990, 2},
                    {3, kPartT0 + 1000, kPartT0 + 1200, 3}};
    return test::BuildRingPart(ring);
}

// Every sample of `copy` is the source's sample at the same time, and the copy holds every source
// sample whose time lies in [from, to].
void ExpectSameSamples(const Recording& source, const Recording& copy, int64_t from, int64_t to) {
    const HistoryStore& s = source.history;
    const HistoryStore& c = copy.history;
    ASSERT_EQ(c.RecordLength(), s.RecordLength());
    std::vector<uint8_t> a(s.RecordLength()), b(c.RecordLength());
    int64_t copied = 0;
    if (c.FirstSample() >= 0) {
        for (int64_t n = c.FirstSample(); n <= c.LastSample(); ++n, ++copied) {
            int64_t t = 0, sourceTime = 0;
            ASSERT_TRUE(c.RecordAtSample(SampleNumber(n), b, &t));
            EXPECT_GE(t, from);
            EXPECT_LE(t, to);
            const HistoryRun* run = s.FindRunByTime(t, LookupMode::Exact);
            ASSERT_NE(run, nullptr) << "no source sample at " << t;
            ASSERT_TRUE(s.RecordAtSample(SampleNumber(s.SampleAtTime(run, t)), a, &sourceTime));
            ASSERT_EQ(sourceTime, t);
            ASSERT_EQ(a, b) << "sample at " << t;
        }
    }
    int64_t inSpan = 0;
    for (int64_t n = s.FirstSample(); s.FirstSample() >= 0 && n <= s.LastSample(); ++n) {
        int64_t t = 0;
        s.RecordAtSample(SampleNumber(n), a, &t);
        inSpan += t >= from && t <= to;
    }
    EXPECT_EQ(copied, inSpan);
}

class SegmentExport : public ::testing::Test {
protected:
    void SetUp() override {
        sourcePath = WriteSource(dir, RingWithAGap());
        ASSERT_EQ(LoadRecording(source, sourcePath), LoadResult::Loaded);
        ASSERT_EQ(source.history.runs.size(), 2u);
    }

    std::string Out(const std::string& name = "out.QRB") const { return dir.File(name); }

    TempDir dir;
    std::string sourcePath;
    Recording source;
};

TEST_F(SegmentExport, FileLayout) {
    SegmentWriteResult result = WriteSegment(source, Out(), StoreTime(kPartT0 + 1100), StoreTime(kPartT0 + 2050));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.blocks, 2u);
    EXPECT_EQ(result.records, 11u + 6u);
    std::vector<uint8_t> file = ReadFileBytes(Out());
    ByteReader f(file.data(), file.size());
    EXPECT_EQ(f.Text(0, 8), "Quinmor");
    EXPECT_EQ(f.Text(8, 8), "QRBV30");
    EXPECT_EQ(f.Text(16, 12), "QGMV100");
    for (size_t i : {7, 14, 15, 23, 24, 25, 26, 27, 28, 29, 30, 31}) EXPECT_EQ(f.U8(i), 0) << i;
    // "Config": the configuration image, then its directory entry.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 32, file.begin() + 3976), ConfigurationImage(source));
    EXPECT_EQ(f.U32(3976), 3944u);
    EXPECT_EQ(f.Text(3980, 10), "Config");
    EXPECT_EQ(f.Sum(3976, 16), 0);
    // "HistData": header, two blocks of records each closed by its trailer, directory entry.
    const size_t h = 3992;
    EXPECT_EQ(f.Text(h, 8), "HDXV100");
    EXPECT_EQ(f.U32(h + 8), kPartT0 + 1100);
    EXPECT_EQ(f.U32(h + 12), kPartT0 + 2050);
    EXPECT_EQ(f.U16(h + 16), 10);
    EXPECT_EQ(f.U8(h + 18), 4);   // the configuration's channel count
    EXPECT_EQ(f.U8(h + 19), 2);
    EXPECT_EQ(f.U8(h + 20), 16);  // the store's record length
    for (size_t i = 21; i < 31; ++i) EXPECT_EQ(f.U8(h + i), 0);
    EXPECT_EQ(f.Sum(h, 32), 0);
    const size_t first = h + 32 + 11 * 16;
    EXPECT_EQ(f.U32(first), kPartT0 + 1100);
    EXPECT_EQ(f.U32(first + 4), kPartT0 + 1200);
    EXPECT_EQ(f.U32(first + 8), 11u * 16);
    EXPECT_EQ(f.U16(first + 12), 10);
    EXPECT_EQ(f.U8(first + 14), 0);
    EXPECT_EQ(f.Sum(first, 16), 0);
    const size_t second = first + 16 + 6 * 16;
    EXPECT_EQ(f.U32(second), kPartT0 + 2000);
    EXPECT_EQ(f.U32(second + 4), kPartT0 + 2050);
    EXPECT_EQ(f.Sum(second, 16), 0);
    const size_t entry = second + 16;
    ASSERT_EQ(file.size(), entry + 16);
    EXPECT_EQ(f.U32(entry), entry - h);
    EXPECT_EQ(f.Text(entry + 4, 10), "HistData");
    EXPECT_EQ(f.Sum(entry, 16), 0);
}

TEST_F(SegmentExport, AcrossAGapKeepsTheGap) {
    int64_t from = StoreTime(kPartT0 + 1100), to = StoreTime(kPartT0 + 2050);
    ASSERT_TRUE(WriteSegment(source, Out(), from, to).ok);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, Out()), LoadResult::Loaded);
    EXPECT_EQ(copy.history.SegmentCount(), 2);
    ASSERT_EQ(copy.history.runs.size(), 2u);
    EXPECT_EQ(copy.history.runs[0].startTime, StoreTime(kPartT0 + 2000));  // newest first
    EXPECT_EQ(copy.history.runs[1].endTime, StoreTime(kPartT0 + 1200));
    EXPECT_EQ(copy.history.FirstTime(), from);
    EXPECT_EQ(copy.history.LastTime(), to);
    ExpectSameSamples(source, copy, from, to);
}

TEST_F(SegmentExport, TouchingSourceBlocksBecomeOneBlock) {
    SegmentWriteResult result = WriteSegment(source, Out(), INT64_MIN, INT64_MAX);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.blocks, 2u);
    EXPECT_EQ(result.records, 30u + 20u + 21u + 11u);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, Out()), LoadResult::Loaded);
    EXPECT_EQ(copy.history.runs.size(), 2u);
    ExpectSameSamples(source, copy, INT64_MIN, INT64_MAX);
}

TEST_F(SegmentExport, EndAfterTheLastSampleExportsUpToIt) {
    int64_t from = StoreTime(kPartT0 + 2030);
    ASSERT_TRUE(WriteSegment(source, Out(), from, StoreTime(kPartT0 + 90000)).ok);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, Out()), LoadResult::Loaded);
    EXPECT_EQ(copy.history.FirstTime(), from);
    EXPECT_EQ(copy.history.LastTime(), source.history.LastTime());
    EXPECT_EQ(copy.history.LastSample() - copy.history.FirstSample() + 1, 8);
    ExpectSameSamples(source, copy, from, INT64_MAX);
}

// Times between two records export from the first record at or after the start up to the last
// record at or before the end.
TEST_F(SegmentExport, SpanBetweenRecordsTakesTheRecordsInside) {
    int64_t from = StoreTime(kPartT0 + 503), to = StoreTime(kPartT0 + 527);
    SegmentWriteResult result = WriteSegment(source, Out(), from, to);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.records, 2u);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, Out()), LoadResult::Loaded);
    EXPECT_EQ(copy.history.FirstTime(), StoreTime(kPartT0 + 510));
    EXPECT_EQ(copy.history.LastTime(), StoreTime(kPartT0 + 520));
    ExpectSameSamples(source, copy, from, to);
}

// A span that ends before it starts or holds no sample is refused before any file is touched:
// an earlier file at the target stays as it was, and nothing else appears beside it.
TEST_F(SegmentExport, SpansWithoutSamplesAreRefusedAndLeaveTheTarget) {
    struct Case {
        const char* name;
        int64_t from, to;
        SegmentSpanFault fault;
    };
    const Case cases[] = {
        {"control: one sample", StoreTime(kPartT0 + 2000), StoreTime(kPartT0 + 2000), SegmentSpanFault::None},
        {"after the last sample", StoreTime(kPartT0 + 90000), StoreTime(kPartT0 + 99000), SegmentSpanFault::NoSamples},
        {"before the first", StoreTime(kPartT0), StoreTime(kPartT0 + 100), SegmentSpanFault::NoSamples},
        {"inside the gap", StoreTime(kPartT0 + 1300), StoreTime(kPartT0 + 1900), SegmentSpanFault::NoSamples},
        {"between two records", StoreTime(kPartT0 + 501), StoreTime(kPartT0 + 509), SegmentSpanFault::NoSamples},
        {"start after end", StoreTime(kPartT0 + 2100), StoreTime(kPartT0 + 2000), SegmentSpanFault::EndBeforeStart},
        {"start one second after end", StoreTime(kPartT0 + 2001), StoreTime(kPartT0 + 2000),
         SegmentSpanFault::EndBeforeStart},
    };
    const std::vector<uint8_t> earlier(5000, 0x5A);
    for (const Case& c : cases) {
        const std::string target = dir.Write("out.QRB", earlier);
        EXPECT_EQ(CheckSegmentSpan(source, c.from, c.to), c.fault) << c.name;
        SegmentWriteResult result = WriteSegment(source, target, c.from, c.to);
        EXPECT_EQ(result.spanFault, c.fault) << c.name;
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"out.QRB", "src.QRB"})) << c.name;
        if (c.fault == SegmentSpanFault::None) {
            ASSERT_TRUE(result.ok) << c.name << ": " << result.message;
            EXPECT_EQ(result.records, 1u) << c.name;
            continue;
        }
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, 0) << c.name;
        EXPECT_FALSE(result.message.empty()) << c.name;
        EXPECT_EQ(ReadFileBytes(target), earlier) << c.name;
    }
}

TEST_F(SegmentExport, SameSpanTwiceGivesIdenticalFiles) {
    int64_t from = StoreTime(kPartT0 + 600), to = StoreTime(kPartT0 + 2080);
    ASSERT_TRUE(WriteSegment(source, Out("a.QRB"), from, to).ok);
    ASSERT_TRUE(dir.Write("b.QRB", std::vector<uint8_t>(100000, 0x5A)).size());  // replaced whole
    ASSERT_TRUE(WriteSegment(source, Out("b.QRB"), from, to).ok);
    EXPECT_EQ(ReadFileBytes(Out("a.QRB")), ReadFileBytes(Out("b.QRB")));
}

// The file the source recording holds open is refused, not cut short under its mapping.
TEST_F(SegmentExport, TheOpenSourceFileIsRefused) {
    std::vector<uint8_t> before = ReadFileBytes(sourcePath);
    SegmentWriteResult result = WriteSegment(source, sourcePath, INT64_MIN, INT64_MAX);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, EBUSY);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(ReadFileBytes(sourcePath), before);
    int16_t raw = 0;
    EXPECT_TRUE(source.history.RawAtSample(0, SampleNumber(source.history.FirstSample()), raw));
}

struct PathCase {
    const char* name;
    std::string (*path)(const TempDir& dir);
    int error;
};

class SegmentExportPath : public SegmentExport, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SegmentExportPath, FailureReportsTheReasonAndLeavesNoFile) {
    const PathCase& c = GetParam();
    std::string path = c.path(dir);
    SegmentWriteResult result = WriteSegment(source, path, INT64_MIN, INT64_MAX);
    EXPECT_EQ(result.ok, c.error == 0);
    EXPECT_EQ(result.error, c.error);
    if (c.error) {
        EXPECT_EQ(result.message, std::strerror(c.error));
        struct stat info{};
        EXPECT_TRUE(::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) << "a file was left at " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentExportPath,
    ::testing::Values(PathCase{"control", [](const TempDir& d) { return d.File("ok.QRB"); }, 0},
                      PathCase{"missingFolder", [](const TempDir& d) { return d.File("none/out.QRB"); }, ENOENT},
                      PathCase{"folder", [](const TempDir& d) { return d.path(); }, EISDIR}),
    [](const auto& info) { return info.param.name; });

// A write that fails half-way (here: the file size limit) removes what was written, and a file
// already at the target stays as it was: the export is written beside it and renamed when done.
TEST_F(SegmentExport, PartlyWrittenFileIsRemovedAndTheOldOneStays) {
    const std::vector<uint8_t> old(5000, 0x5A);
    dir.Write("kept.QRB", old);
    struct rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = limit;
    limited.rlim_cur = 4100;  // past the configuration, inside the samples
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    SegmentWriteResult fresh = WriteSegment(source, Out(), INT64_MIN, INT64_MAX);
    SegmentWriteResult over = WriteSegment(source, Out("kept.QRB"), INT64_MIN, INT64_MAX);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    for (const SegmentWriteResult& result : {fresh, over}) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, EFBIG);
        EXPECT_EQ(result.message, std::strerror(EFBIG));
    }
    struct stat info{};
    EXPECT_NE(::stat(Out().c_str(), &info), 0);
    EXPECT_EQ(ReadFileBytes(Out("kept.QRB")), old);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"kept.QRB", "src.QRB"}));
}

// Progress goes up to the span's record count; answering false cancels the export, which then
// leaves no file.
TEST_F(SegmentExport, ProgressReachesTheTotalAndCancelLeavesNoFile) {
    uint64_t last = 0, total = 0;
    int calls = 0;
    SegmentWriteResult done = WriteSegment(source, Out(), INT64_MIN, INT64_MAX, [&](uint64_t written, uint64_t all) {
        EXPECT_GE(written, last);
        last = written;
        total = all;
        ++calls;
        return true;
    });
    ASSERT_TRUE(done.ok);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(last, done.records);
    EXPECT_EQ(total, done.records);

    SegmentWriteResult cancelled =
        WriteSegment(source, Out("cancelled.QRB"), INT64_MIN, INT64_MAX, [](uint64_t, uint64_t) { return false; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.error, ECANCELED);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"out.QRB", "src.QRB"}));
}

// Records closer than a second apart, or at a fraction of a second, cannot keep their times in
// the exported layout, so such a source is refused before any file is made.
TEST(SegmentExportRefusal, IntervalsThatAreNotWholeSeconds) {
    for (uint32_t milliseconds : {500u, 2250u, 1000u}) {
        TempDir dir;
        test::LinearHistorySpec plan;
        plan.interval = milliseconds;
        plan.count = 20;
        Recording source;
        ASSERT_EQ(LoadRecording(source, WriteSource(dir, test::BuildHdv2000Part(plan))), LoadResult::Loaded);
        std::string out = dir.File("out.QRB");
        SegmentWriteResult result = WriteSegment(source, out, INT64_MIN, INT64_MAX);
        struct stat info{};
        if (milliseconds == 1000) {  // the control: whole seconds are written
            EXPECT_TRUE(result.ok) << result.message;
            EXPECT_EQ(result.records, 20u);
            continue;
        }
        EXPECT_FALSE(result.ok) << milliseconds;
        EXPECT_EQ(result.error, 0);
        EXPECT_NE(result.message.find("whole-second"), std::string::npos) << result.message;
        EXPECT_NE(::stat(out.c_str(), &info), 0);
    }
}

// Paged records with F0 columns are written whole and contiguous; the exported layout lists no
// F0 columns.
TEST(SegmentExportLayouts, PagedF0RecordsAreExportedWhole) {
    TempDir dir;
    test::LinearHistorySpec plan;
    plan.interval = 1000;
    plan.count = 50;  // more than one 512-byte page of 24-byte records
    plan.recordLength = 24;
    plan.channels = 8;
    plan.f0Mask = 0b1011;
    Recording source;
    ASSERT_EQ(LoadRecording(source, WriteSource(dir, test::BuildHdv2001Part(plan))), LoadResult::Loaded);
    ASSERT_EQ(source.history.pageMode, 1u);
    ASSERT_EQ(source.history.extraColumnCount, 2u);
    ASSERT_TRUE(WriteSegment(source, dir.File("out.QRB"), INT64_MIN, INT64_MAX).ok);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, dir.File("out.QRB")), LoadResult::Loaded);
    EXPECT_EQ(copy.history.pageMode, 0u);
    EXPECT_EQ(copy.history.RecordLength(), 24);
    EXPECT_EQ(copy.history.extraColumnCount, 0u);
    EXPECT_EQ(copy.history.ExtraColumn(kTotalF0Id), -1);
    EXPECT_EQ(copy.history.SegmentCount(), 1);
    ExpectSameSamples(source, copy, INT64_MIN, INT64_MAX);
}

// A "QCMV30" recording reads back with device type 2 and the same decoded values.
TEST(SegmentExportLayouts, QcmvRecordingKeepsItsDecoding) {
    TempDir dir;
    test::LinearHistorySpec plan;
    plan.interval = 10;
    plan.count = 30;
    Recording source;
    ASSERT_EQ(LoadRecording(source, WriteSource(dir, test::BuildHdv0000Part(plan))), LoadResult::Loaded);
    ASSERT_EQ(source.config.deviceType, 2);
    ASSERT_TRUE(WriteSegment(source, dir.File("out.QRB"), INT64_MIN, INT64_MAX).ok);
    Recording copy;
    ASSERT_EQ(LoadRecording(copy, dir.File("out.QRB")), LoadResult::Loaded);
    EXPECT_EQ(copy.config.deviceType, 2);
    EXPECT_EQ(FieldUtf8(copy.config.configTag), "QCMV30");
    EXPECT_EQ(copy.config.channelCount, source.config.channelCount);
    for (int64_t t = source.history.FirstTime(); t <= source.history.LastTime(); t += 10) {
        for (int c = 0; c < source.config.channelCount; ++c) {
            double expected = 0, actual = 0;
            ASSERT_TRUE(source.DecodeAtTime(c, t, &expected, nullptr));
            ASSERT_TRUE(copy.DecodeAtTime(c, t, &actual, nullptr));
            EXPECT_EQ(actual, expected) << "channel " << c << " at " << t;
        }
    }
}

}  // namespace
}  // namespace qrb
