// Linked recordings: pieces of one recording joined in time order equal one file holding the
// same samples (rows, statistics, the segment export, the summary); overlaps are cut from the
// earlier file; files of another recorder are refused at their first difference; a damaged file
// is refused with its own load message; labels go to the file whose span holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/LinkedRecording.h"
#include "model/RowSet.h"
#include "model/SegmentWriter.h"
#include "model/Statistics.h"
#include "model/TableCells.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/HistoryFixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"
#include "tests/fixtures/SplitRecording.h"

namespace qrb {
namespace {

using test::PieceSpan;
using test::ReadFileBytes;
using test::SplitDemo;
using test::TempDir;

constexpr int64_t kDay = 86400;
constexpr int64_t kInterval = 10;  // the demo's

Recording& Linked(Recording& recording, const std::vector<std::string>& paths, FileAccess access = FileAccess::Read) {
    const LinkResult result = LoadLinkedRecording(recording, paths, access);
    EXPECT_EQ(result.status, LinkStatus::Linked) << result.path;
    return recording;
}

Recording& Loaded(Recording& recording, const std::string& path) {
    EXPECT_FALSE(LoadResultIsFatal(LoadRecording(recording, path, FileAccess::Read))) << path;
    return recording;
}

// Every table row of [from, to] in both recordings, as the table shows it.
void ExpectSameRows(const Recording& a, const Recording& b, int64_t from, int64_t to) {
    RowSet rowsA, rowsB;
    rowsA.SetTimeRange(a.history, from, to);
    rowsA.Compute(a.history);
    rowsB.SetTimeRange(b.history, from, to);
    rowsB.Compute(b.history);
    ASSERT_EQ(rowsA.rowCount, rowsB.rowCount);
    ASSERT_GT(rowsA.rowCount, 0);
    const std::vector<TableColumn> columns = TableColumns(a);
    ASSERT_EQ(columns.size(), TableColumns(b).size());
    for (int32_t row = 0; row < rowsA.rowCount; ++row) {
        const SampleNumber na = rowsA.SampleOfRow(row), nb = rowsB.SampleOfRow(row);
        ASSERT_EQ(SampleTimeText(a, na), SampleTimeText(b, nb)) << "row " << row;
        for (const TableColumn& column : columns)
            ASSERT_EQ(DataCell(a, column, na).text, DataCell(b, column, nb).text) << "row " << row;
    }
}

std::vector<StatisticsRowTexts> Statistics(const Recording& r, int64_t from, int64_t to) {
    StatisticsRun run(r, from, to, StatisticsRun::Channels::All);
    while (!run.Advance(1 << 20)) {}
    return run.RowTexts();
}

void ExpectSameStatistics(const Recording& a, const Recording& b, int64_t from, int64_t to) {
    const std::vector<StatisticsRowTexts> sa = Statistics(a, from, to), sb = Statistics(b, from, to);
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_EQ(sa[i].peak, sb[i].peak) << "channel " << i;
        EXPECT_EQ(sa[i].valley, sb[i].valley) << "channel " << i;
        EXPECT_EQ(sa[i].average, sb[i].average) << "channel " << i;
    }
}

// ---- Joined pieces against the one file that holds their samples ------------------------------

struct JoinCase {
    const char* name;
    std::vector<PieceSpan> pieces;  // as cut from the demo
    std::vector<size_t> order;      // the order they are given in
    int64_t boundary;               // a time (after the demo's start) where one piece ends
    std::vector<int64_t> trimmed;   // per piece in time order
};

class JoinedPieces : public ::testing::TestWithParam<JoinCase> {
protected:
    void SetUp() override {
        split = test::WriteSplitDemo(dir, GetParam().pieces);
        for (size_t i : GetParam().order) paths.push_back(split.pieces[i]);
        Linked(linked, paths);
        Loaded(reference, split.reference);
        base = split.facts.firstTime;
    }

    TempDir dir;
    SplitDemo split;
    std::vector<std::string> paths;
    Recording linked, reference;
    int64_t base = 0;
};

TEST_P(JoinedPieces, EqualTheOneFileHoldingTheSameSamples) {
    const JoinCase& c = GetParam();
    ASSERT_TRUE(linked.IsLinked());
    EXPECT_EQ(linked.history.FirstTime(), reference.history.FirstTime());
    EXPECT_EQ(linked.history.LastTime(), reference.history.LastTime());
    EXPECT_EQ(linked.history.LastSample() - linked.history.FirstSample(),
              reference.history.LastSample() - reference.history.FirstSample());
    EXPECT_EQ(linked.fileName, "piece0.QRB");  // the first in time, whatever the order given
    ASSERT_EQ(linked.linkedFiles.size(), c.pieces.size());
    uint64_t supplied = 0;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        EXPECT_EQ(linked.linkedFiles[i].trimmedSeconds, c.trimmed[i]) << "piece " << i;
        EXPECT_EQ(linked.linkedFiles[i].firstTime, base + c.pieces[i].first) << "piece " << i;
        supplied += linked.linkedFiles[i].samples;
    }
    EXPECT_EQ(supplied, uint64_t(reference.history.LastSample() - reference.history.FirstSample() + 1));

    const int64_t boundary = base + c.boundary;
    ExpectSameRows(linked, reference, boundary - 2 * 3600, boundary + 2 * 3600);
    ExpectSameStatistics(linked, reference, boundary - kDay / 2, boundary + kDay / 2);
    // The pyramid's extremes over the whole span (the curve's envelope and the A-B statistics).
    const HistorySummary* a = linked.summary.BuildNow();
    const HistorySummary* b = reference.summary.BuildNow();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Channels(), b->Channels());
    const HistoryStore &la = linked.history, &lb = reference.history;
    EXPECT_EQ(a->StoredSamples(SampleNumber(la.FirstSample()), SampleNumber(la.LastSample())),
              b->StoredSamples(SampleNumber(lb.FirstSample()), SampleNumber(lb.LastSample())));
    std::vector<RawExtremes> ea(size_t(a->Channels())), eb(ea.size());
    a->Extremes(SampleNumber(la.FirstSample()), SampleNumber(la.LastSample()), ea);
    b->Extremes(SampleNumber(lb.FirstSample()), SampleNumber(lb.LastSample()), eb);
    for (size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(ea[i].low, eb[i].low) << "channel " << i;
        EXPECT_EQ(ea[i].high, eb[i].high) << "channel " << i;
    }

    // Exporting a span across the boundary writes the reference's segment byte for byte.
    const SegmentWriteResult fromLinked = WriteSegment(linked, dir.File("a.QRB"), boundary - kDay, boundary + kDay);
    const SegmentWriteResult fromReference = WriteSegment(reference, dir.File("b.QRB"), boundary - kDay, boundary + kDay);
    ASSERT_TRUE(fromLinked.ok) << fromLinked.message;
    ASSERT_TRUE(fromReference.ok) << fromReference.message;
    EXPECT_EQ(ReadFileBytes(dir.File("a.QRB")), ReadFileBytes(dir.File("b.QRB")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinedPieces,
    ::testing::Values(
        JoinCase{"BackToBack", {{0, 3 * kDay - kInterval}, {3 * kDay, 7 * kDay - kInterval}}, {0, 1}, 3 * kDay, {0, 0}},
        // The earlier piece's last day is cut: the later piece supplies it.
        JoinCase{"Overlapping", {{0, 4 * kDay - kInterval}, {3 * kDay, 7 * kDay - kInterval}}, {0, 1}, 3 * kDay,
                 {kDay, 0}},
        // A piece within another: the outer piece supplies the seconds before and after it.
        JoinCase{"Nested", {{0, 4 * kDay - kInterval}, {kDay, 2 * kDay - kInterval}}, {1, 0}, 2 * kDay, {kDay, 0}},
        JoinCase{"ThreeOutOfOrder",
                 {{0, 2 * kDay - kInterval}, {2 * kDay, 5 * kDay - kInterval}, {5 * kDay, 7 * kDay - kInterval}},
                 {2, 0, 1},
                 5 * kDay,
                 {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pieces with a day between them: the joined recording holds exactly the demo's samples of the
// pieces' spans, at their times, and nothing in the gap.
TEST(LinkedRecording, PiecesWithAGapHoldTheirSamplesAndNothingBetween) {
    TempDir dir;
    const SplitDemo split = test::WriteSplitDemo(dir, {{0, 2 * kDay - kInterval}, {3 * kDay, 7 * kDay - kInterval}});
    Recording linked, demo;
    Linked(linked, {split.pieces[0], split.pieces[1]});
    Loaded(demo, split.demo);
    const int64_t gapStart = split.facts.firstTime + 2 * kDay, gapEnd = split.facts.firstTime + 3 * kDay;
    EXPECT_EQ(linked.history.FindRunByTime(gapStart + kDay / 2, LookupMode::Exact), nullptr);

    std::vector<uint8_t> a(demo.history.RecordLength()), b(linked.history.RecordLength());
    int64_t joined = 0;
    for (int64_t n = linked.history.FirstSample(); n <= linked.history.LastSample(); ++n, ++joined) {
        int64_t t = 0, demoTime = 0;
        ASSERT_TRUE(linked.history.RecordAtSample(SampleNumber(n), b, &t));
        ASSERT_TRUE(t < gapStart || t >= gapEnd) << t;
        const HistoryRun* run = demo.history.FindRunByTime(t, LookupMode::Exact);
        ASSERT_NE(run, nullptr) << t;
        ASSERT_TRUE(demo.history.RecordAtSample(SampleNumber(demo.history.SampleAtTime(run, t)), a, &demoTime));
        ASSERT_EQ(demoTime, t);
        ASSERT_EQ(a, b) << "sample at " << t;
    }
    Recording first, second;
    Loaded(first, split.pieces[0]);
    Loaded(second, split.pieces[1]);
    EXPECT_EQ(joined, (first.history.LastSample() - first.history.FirstSample() + 1) +
                          (second.history.LastSample() - second.history.FirstSample() + 1));
}

// ---- Which files link -------------------------------------------------------------------------

struct DifferenceCase {
    const char* name;
    void (*change)(Recording&);
    LinkField field;
    int channel;
};

class RefusedLink : public ::testing::TestWithParam<DifferenceCase> {};

// The second piece is cut from a demo whose configuration was changed in memory: the segment
// writer writes the changed configuration.
TEST_P(RefusedLink, NamesTheFirstDifference) {
    TempDir dir;
    const SplitDemo split = test::WriteSplitDemo(dir, {{0, kDay - kInterval}});
    Recording changed;
    Loaded(changed, split.demo);
    GetParam().change(changed);
    const std::string other = dir.File("other.QRB");
    ASSERT_TRUE(WriteSegment(changed, other, split.facts.firstTime + kDay, split.facts.firstTime + 2 * kDay).ok);

    Recording linked;
    const std::vector<std::string> paths = {split.pieces[0], other};
    const LinkResult result = LoadLinkedRecording(linked, paths);
    EXPECT_EQ(result.status, LinkStatus::Refused);
    EXPECT_EQ(result.path, other);
    EXPECT_EQ(result.difference.field, GetParam().field);
    EXPECT_EQ(result.difference.channel, GetParam().channel);
    EXPECT_FALSE(linked.loaded);
    EXPECT_FALSE(linked.IsLinked());
    // The refused files are closed again: they open for editing at once.
    Recording again;
    EXPECT_EQ(LoadRecording(again, other), LoadResult::Loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedLink,
    ::testing::Values(
        DifferenceCase{"ChannelCount", [](Recording& r) { r.config.channelCount = 15; }, LinkField::ChannelCount, -1},
        DifferenceCase{"Interval", [](Recording& r) { r.config.interval = 5; }, LinkField::Interval, -1},
        DifferenceCase{"Tag", [](Recording& r) { r.channels[3].tag[0] = u'X'; }, LinkField::Tag, 3},
        DifferenceCase{"Unit", [](Recording& r) { r.channels[3].unit[0] = u'X'; }, LinkField::Unit, 3},
        DifferenceCase{"RangeLow", [](Recording& r) { r.channels[3].rangeLow -= 1; }, LinkField::RangeLow, 3},
        DifferenceCase{"RangeHigh", [](Recording& r) { r.channels[3].rangeHigh += 1; }, LinkField::RangeHigh, 3},
        DifferenceCase{"Decimals", [](Recording& r) { r.channels[3].decimals ^= 1; }, LinkField::Decimals, 3},
        DifferenceCase{"LogScale", [](Recording& r) { r.channels[3].logScale ^= 1; }, LinkField::LogScale, 3},
        // Two differences: the channel field of the lower channel comes first.
        DifferenceCase{"FirstOfTwo",
                       [](Recording& r) {
                           r.channels[9].unit[0] = u'X';
                           r.channels[2].decimals ^= 1;
                       },
                       LinkField::Decimals, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The exported configuration has no device type of its own: compared in memory.
TEST(LinkedRecording, AnotherDeviceTypeDiffersFirst) {
    TempDir dir;
    const std::string demo = dir.Write("demo.QRB", BuildDemoRecording());
    Recording first, other;
    Loaded(first, demo);
    Loaded(other, demo);
    EXPECT_FALSE(FirstLinkDifference(first, other).has_value());
    other.config.deviceType = uint8_t(first.config.deviceType + 1);
    other.channels[0].unit[0] = u'X';
    const std::optional<LinkDifference> difference = FirstLinkDifference(first, other);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->field, LinkField::DeviceType);
    EXPECT_EQ(difference->channel, -1);
}

TEST(LinkedRecording, ADamagedFileIsRefusedWithItsOwnLoadMessageAndTheOthersStayUsable) {
    TempDir dir;
    const SplitDemo split = test::WriteSplitDemo(dir, {{0, kDay - kInterval}, {kDay, 2 * kDay - kInterval}});
    const std::string broken = dir.Write("broken.QRB", std::vector<uint8_t>(4096, 0xA5));
    Recording alone;
    const LoadResult own = LoadRecording(alone, broken, FileAccess::Read);
    ASSERT_TRUE(LoadResultIsFatal(own));

    Recording linked;
    const std::vector<std::string> paths = {split.pieces[0], broken, split.pieces[1]};
    const LinkResult result = LoadLinkedRecording(linked, paths, FileAccess::Edit);
    EXPECT_EQ(result.status, LinkStatus::NotLoaded);
    EXPECT_EQ(result.path, broken);
    EXPECT_EQ(result.load, own);
    EXPECT_FALSE(linked.loaded);
    Linked(linked, {split.pieces[0], split.pieces[1]}, FileAccess::Edit);
    EXPECT_EQ(linked.linkedFiles.size(), 2u);
}

// A file named twice, by its own name or through a link, is linked once; two names of one file
// open it alone (here for editing, which a second open would refuse).
TEST(LinkedRecording, AFileNamedTwiceIsLinkedOnce) {
    TempDir dir;
    const SplitDemo split = test::WriteSplitDemo(dir, {{0, kDay - kInterval}, {kDay, 2 * kDay - kInterval}});
    const std::string alias = dir.File("alias.QRB");
    std::filesystem::create_symlink(split.pieces[0], alias);
    Recording linked;
    Linked(linked, {split.pieces[0], split.pieces[1], alias}, FileAccess::Edit);
    EXPECT_EQ(linked.linkedFiles.size(), 2u);
    Linked(linked, {split.pieces[0], alias}, FileAccess::Edit);
    EXPECT_FALSE(linked.IsLinked());
    EXPECT_EQ(linked.filePath, split.pieces[0]);
}

// Two files of 600 million samples each (sparse: only their headers are written) hold more than
// one recording can number: refused, not numbered wrongly.
TEST(LinkedRecording, MoreSamplesThanOneRecordingNumbersAreRefused) {
    TempDir dir;
    constexpr uint32_t kCount = 600'000'000;
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < 2; ++i) {
        paths.push_back(dir.File("long" + std::to_string(i) + ".QRB"));
        const test::LinearHistoryPlan plan{test::kPartT0 + i * kCount, kCount, 1};
        ASSERT_TRUE(test::WriteSparseLinearHistoryFile(paths.back(), plan, {}, [](uint32_t, int) { return uint16_t(0); }));
    }
    Recording linked;
    EXPECT_EQ(LoadLinkedRecording(linked, paths).status, LinkStatus::TooLong);
    EXPECT_FALSE(linked.loaded);
    EXPECT_EQ(LoadLinkedRecording(linked, std::span(paths).first(1)).status, LinkStatus::Linked);
}

// ---- Labels and events of linked files ----------------------------------------------------------

// The store time of a part time (the recorders write local wall-clock seconds).
int64_t HistoryInputTime(uint32_t partTime) { return int64_t(partTime) - TimeZoneBias(); }

// A KOVUX file of `count` records every 10 s from part time `start`, with a label part or without.
std::vector<uint8_t> KovuxPiece(uint32_t start, uint32_t count, bool labelPart = true) {
    const test::ConfigFixture config = test::BuildQdmv24Config(4);
    test::LinearHistorySpec history;
    history.start = start;
    history.count = count;
    history.interval = 10000;
    KovuxFileSpec plan;
    plan.configTag = config.tag;
    plan.slots[0] = config.bytes;
    plan.slots[1] = test::BuildHdv2000Part(history);
    if (labelPart) plan.slots[6] = test::BuildExtensionPart({});
    return BuildKovuxFile(plan);
}

TEST(LinkedRecording, ALabelGoesIntoTheFileWhoseSpanHoldsIt) {
    TempDir dir;
    const std::string early = dir.Write("early.QRB", KovuxPiece(test::kPartT0, 100));
    const std::string late = dir.Write("late.QRB", KovuxPiece(test::kPartT0 + 2000, 100));
    Recording linked;
    Linked(linked, {late, early}, FileAccess::Edit);
    ASSERT_TRUE(HasLabelPart(linked));
    const int64_t t0 = linked.history.FirstTime();

    EXPECT_TRUE(AddLabel(linked, t0 + 2500, u"late one"));
    EXPECT_TRUE(AddLabel(linked, t0 + 50, u"early one"));
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(linked, t0 + 1500, u"in the gap", &error));
    EXPECT_EQ(error, LabelError::OutsideFiles);
    const std::vector<TimeLabel> shown = RecordingLabels(linked);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(LabelText(shown[0]), u"early one");  // file after file, in time order

    // Replacing the list sends each label to its file; one in no file's span refuses the list.
    std::vector<LabelDraft> drafts = {{t0 + 10, u"a"}, {t0 + 2010, u"b"}, {t0 + 2020, u"c"}};
    EXPECT_TRUE(ReplaceLabels(linked, drafts));
    drafts.push_back({t0 + 1999, u"gap"});
    int refused = -1;
    EXPECT_FALSE(ReplaceLabels(linked, drafts, &error, &refused));
    EXPECT_EQ(error, LabelError::OutsideFiles);
    EXPECT_EQ(refused, 3);
    EXPECT_TRUE(RemoveLabel(linked, 1));  // "b", the late file's first
    linked.Clear();

    Recording earlyAlone, lateAlone;
    Loaded(earlyAlone, early);
    Loaded(lateAlone, late);
    ASSERT_EQ(StoredLabels(earlyAlone.labels).size(), 1u);
    EXPECT_EQ(LabelText(earlyAlone.labels.labels[0]), u"a");
    ASSERT_EQ(StoredLabels(lateAlone.labels).size(), 1u);
    EXPECT_EQ(LabelText(lateAlone.labels.labels[0]), u"c");
}

// The label manager's list handed back unchanged writes nothing: a label stays in the file that
// holds it, even where a later file's span holds its time too.
TEST(LinkedRecording, AnUnchangedListKeepsEveryLabelInItsFile) {
    TempDir dir;
    const std::string early = dir.Write("early.QRB", KovuxPiece(test::kPartT0, 100));
    const std::string late = dir.Write("late.QRB", KovuxPiece(test::kPartT0 + 500, 100));
    const int64_t overlap = HistoryInputTime(test::kPartT0 + 700);
    {
        Recording alone;
        ASSERT_EQ(LoadRecording(alone, early), LoadResult::Loaded);
        ASSERT_TRUE(AddLabel(alone, overlap, u"early's"));
    }
    const std::vector<uint8_t> lateBytes = ReadFileBytes(late);
    Recording linked;
    Linked(linked, {early, late}, FileAccess::Edit);
    std::vector<LabelDraft> drafts;
    for (const TimeLabel& label : RecordingLabels(linked)) drafts.push_back({label.time, LabelText(label)});
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(ReplaceLabels(linked, drafts));
    drafts[0].text = u"renamed";
    EXPECT_TRUE(ReplaceLabels(linked, drafts));
    linked.Clear();
    EXPECT_EQ(ReadFileBytes(late), lateBytes);
    Recording earlyAlone;
    Loaded(earlyAlone, early);
    ASSERT_EQ(StoredLabels(earlyAlone.labels).size(), 1u);
    EXPECT_EQ(LabelText(earlyAlone.labels.labels[0]), u"renamed");
}

// A set that cannot link changes no file, though it was to be opened for editing (a KOVUX file
// without a label part would be given one).
TEST(LinkedRecording, ARefusedSetForEditingLeavesEveryFileAsItWas) {
    TempDir dir;
    const std::string bare = dir.Write("bare.QRB", KovuxPiece(test::kPartT0, 10, false));
    const std::string broken = dir.Write("broken.QRB", std::vector<uint8_t>(4096, 0xA5));
    const std::vector<uint8_t> before = ReadFileBytes(bare);
    Recording linked;
    const std::vector<std::string> paths = {bare, broken};
    EXPECT_EQ(LoadLinkedRecording(linked, paths, FileAccess::Edit).status, LinkStatus::NotLoaded);
    EXPECT_EQ(ReadFileBytes(bare), before);
}

TEST(LinkedRecording, ReadOnlyWhenEveryFileIs) {
    TempDir dir;
    const std::string early = dir.Write("early.QRB", KovuxPiece(test::kPartT0, 100));
    const std::string late = dir.Write("late.QRB", KovuxPiece(test::kPartT0 + 2000, 100));
    Recording linked;
    Linked(linked, {early, late}, FileAccess::Read);
    EXPECT_TRUE(linked.IsReadOnly());
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(linked, linked.history.FirstTime(), u"x", &error));
    EXPECT_EQ(error, LabelError::ReadOnly);
    linked.Clear();
    Linked(linked, {early, late}, FileAccess::Edit);
    EXPECT_FALSE(linked.IsReadOnly());
}

// ---- Finding the neighbouring file --------------------------------------------------------------

TEST(LinkedRecording, TheNearestFileOfTheSameRecorderBeforeAndAfter) {
    TempDir dir;
    const SplitDemo split = test::WriteSplitDemo(
        dir, {{0, kDay - kInterval}, {kDay, 2 * kDay - kInterval}, {2 * kDay, 3 * kDay - kInterval},
              {3 * kDay, 4 * kDay - kInterval}});
    // The demo and the reference overlap every piece: neither ends before nor starts after one.
    Recording middle;
    Linked(middle, {split.pieces[1], split.pieces[2]});
    EXPECT_EQ(FindNeighbourFile(middle, false), split.pieces[0]);
    EXPECT_EQ(FindNeighbourFile(middle, true), split.pieces[3]);
    Recording last;
    Loaded(last, split.pieces[3]);
    EXPECT_EQ(FindNeighbourFile(last, true), std::nullopt);
    EXPECT_EQ(FindNeighbourFile(last, false), split.pieces[2]);
}

// A copy that runs into the next one continues the span as well as one that follows it.
TEST(LinkedRecording, AnOverlappingCopyIsTheNeighbourToo) {
    TempDir dir;
    const SplitDemo split =
        test::WriteSplitDemo(dir, {{0, kDay + 3600}, {kDay, 2 * kDay + 3600}, {2 * kDay, 3 * kDay - kInterval}});
    Recording middle;
    Loaded(middle, split.pieces[1]);
    EXPECT_EQ(FindNeighbourFile(middle, false), split.pieces[0]);
    EXPECT_EQ(FindNeighbourFile(middle, true), split.pieces[2]);
}

}  // namespace
}  // namespace qrb
