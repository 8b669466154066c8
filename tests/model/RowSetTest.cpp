// The rows of the history data table and the texts of their cells.
#include <gtest/gtest.h>

#include <cmath>

#include "model/RowSet.h"
#include "model/TableCells.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb {
namespace {

using test::kPartT0;

constexpr int64_t kBias = 8 * 3600;  // TZ=Asia/Shanghai
constexpr int64_t T0 = int64_t(kPartT0) - kBias;
constexpr int32_t kNewest = int32_t(kNewestSampleNumber);

// ---- Row set ----------------------------------------------------------------------------------

struct RowCase {
    const char* name;
    int64_t start, end;
    uint32_t step;
    bool descending;
    std::vector<int32_t> rows;  // sample numbers of the rows, in table order; empty: no row
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// Ten samples T0 … T0 + 90, numbered kNewest - 9 … kNewest.
constexpr int32_t F = kNewest - 9;
constexpr int32_t L = kNewest;

const RowCase kRowCases[] = {
    {"wholeStore", T0, T0 + 90, 1, false, {F, F + 1, F + 2, F + 3, F + 4, F + 5, F + 6, F + 7, F + 8, L}},
    {"stepThreeAscending", T0, T0 + 90, 3, false, {F, F + 3, F + 6}},
    {"stepThreeDescending", T0, T0 + 90, 3, true, {L, L - 3, L - 6}},
    {"stepOfTheWholeSpan", T0, T0 + 90, 10, true, {L}},
    {"stepLongerThanTheSpan", T0, T0 + 90, 11, false, {}},
    {"stepZeroCountsAsOne", T0 + 80, T0 + 90, 0, false, {L - 1, L}},
    {"swappedEnds", T0 + 90, T0 + 60, 1, true, {L, L - 1, L - 2, L - 3}},
    {"clampedToTheStore", T0 - 5000, T0 + 5000, 4, false, {F, F + 4}},
    {"endsBetweenRecordsRound", T0 + 15, T0 + 44, 1, false, {F + 2, F + 3, F + 4}},
    {"whollyAfterTheData", T0 + 100, T0 + 500, 1, false, {}},
    {"whollyBeforeTheData", T0 - 500, T0 - 100, 1, true, {}},
};

class RowSets : public ::testing::TestWithParam<RowCase> {
protected:
    void SetUp() override {
        const CQRBXDocPart* part =
            test::OpenHistoryPart(recording, dir, test::BuildHdv2000Part({.count = 10, .interval = 10000}));
        ASSERT_TRUE(part && ReadHistory(recording, *part));
    }
    test::TempDir dir;
    Recording recording;
};

TEST_P(RowSets, SamplesOfTheRows) {
    const RowCase& c = GetParam();
    RowSet rows;
    rows.rowStep = c.step;
    rows.descending = c.descending;
    rows.SetTimeRange(recording.history, c.start, c.end);
    rows.Compute(recording.history);
    ASSERT_EQ(rows.rowCount, int32_t(c.rows.size()));
    for (int32_t r = 0; r < rows.rowCount; ++r) EXPECT_EQ(int32_t(rows.SampleOfRow(r)), c.rows[size_t(r)]) << r;
    if (c.rows.empty()) {
        EXPECT_EQ(rows.firstSample, -1);
        EXPECT_EQ(rows.lastSample, -1);
    } else {
        EXPECT_EQ(rows.firstSample, std::min(c.rows.front(), c.rows.back()));
        EXPECT_EQ(rows.lastSample, std::max(c.rows.front(), c.rows.back()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowSets, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(RowSets, RangeIsSwappedThenClamped) {
    RowSet rows;
    rows.SetTimeRange(recording.history, T0 + 10000, T0 - 10000);
    EXPECT_EQ(rows.rangeStart, T0);
    EXPECT_EQ(rows.rangeEnd, T0 + 90);
}

class GappedRowSets : public ::testing::Test {
protected:
    // Two runs: T0 … T0 + 40 and T0 + 1000 … T0 + 1040, five samples each.
    void SetUp() override {
        const CQRBXDocPart* part = test::OpenHistoryPart(
            recording, dir, test::BuildHdxv100Part({.blocks = {{kPartT0, 5}, {kPartT0 + 1000, 5}}}));
        ASSERT_TRUE(part && ReadHistory(recording, *part));
        ASSERT_EQ(recording.history.runs.size(), 2u);
    }
    RowSet Rows(int64_t start, int64_t end, uint32_t step) {
        RowSet rows;
        rows.rowStep = step;
        rows.SetTimeRange(recording.history, start, end);
        rows.Compute(recording.history);
        return rows;
    }
    test::TempDir dir;
    Recording recording;
};

TEST_F(GappedRowSets, RangeInsideTheGapHasNoRow) {
    RowSet rows = Rows(T0 + 100, T0 + 900, 1);
    EXPECT_EQ(rows.rowCount, 0);
    EXPECT_EQ(rows.firstSample, -1);
}

TEST_F(GappedRowSets, RowsRunOnAcrossTheGap) {
    RowSet rows = Rows(T0 + 30, T0 + 1010, 2);
    // Samples T0+30, T0+40 | T0+1000, T0+1010: four samples, two rows.
    ASSERT_EQ(rows.rowCount, 2);
    EXPECT_EQ(recording.history.TimeOfSample(rows.SampleOfRow(0)), T0 + 30);
    EXPECT_EQ(recording.history.TimeOfSample(rows.SampleOfRow(1)), T0 + 1000);
}

TEST(RowSetOfAnEmptyStore, HasNoRow) {
    HistoryStore store;
    store.Complete();
    RowSet rows;
    rows.SetTimeRange(store, 0, 1000);
    rows.Compute(store);
    EXPECT_EQ(rows.rowCount, 0);
    EXPECT_EQ(rows.lastSample, -1);
}

// ---- Run ends -------------------------------------------------------------------------------

// Stores as the readers give them: a segment's endTime is the whole second of its last record,
// which with records less than a second apart lies up to a second after it. A range that ends in
// that second still ends at the last record.
struct RunEndCase {
    const char* name;
    std::vector<test::SegmentSpec> segments;  // newest first
    int64_t start, end;
    bool descending;
    int32_t first, last;  // the set's sample numbers, kNewest at the store's last record
    int32_t rows;
};

void PrintTo(const RunEndCase& c, std::ostream* os) { *os << c.name; }

constexpr int64_t S = 1'700'000'000;
constexpr int32_t N = kNewest;

const RunEndCase kRunEndCases[] = {
    // 30 records at 0.5 s: S … S + 14.5, endTime S + 14.
    {"halfWholeAscending", {{0, S, 30, 0.5}}, S, S + 14, false, N - 29, N, 30},
    {"halfWholeDescending", {{0, S, 30, 0.5}}, S, S + 14, true, N - 29, N, 30},
    {"halfLastSecondsDescending", {{0, S, 30, 0.5}}, S + 12, S + 14, true, N - 5, N, 6},
    {"halfEndInsideTheSegmentIsTheNearestRecord", {{0, S, 30, 0.5}}, S + 12, S + 13, false, N - 5, N - 3, 3},
    // 20 records at 0.25 s: S … S + 4.75, endTime S + 4.
    {"quarterWholeAscending", {{0, S, 20, 0.25}}, S, S + 4, false, N - 19, N, 20},
    {"quarterLastSecondsDescending", {{0, S, 20, 0.25}}, S + 3, S + 4, true, N - 7, N, 8},
    // 15 records at 1 s: S … S + 14.
    {"secondWholeAscending", {{0, S, 15, 1}}, S, S + 14, false, N - 14, N, 15},
    {"secondLastSecondsDescending", {{0, S, 15, 1}}, S + 12, S + 14, true, N - 2, N, 3},
    // Two segments of 10 at 0.5 s: S … S + 4.5 and S + 5 … S + 9.5 (two runs: the older one's
    // endTime + interval is not the newer one's startTime).
    {"halfTwoWholeAscending", {{320, S + 5, 10, 0.5}, {0, S, 10, 0.5}}, S, S + 9, false, N - 19, N, 20},
    {"halfTwoWholeDescending", {{320, S + 5, 10, 0.5}, {0, S, 10, 0.5}}, S, S + 9, true, N - 19, N, 20},
    {"halfTwoEndAtTheOlderEnd", {{320, S + 5, 10, 0.5}, {0, S, 10, 0.5}}, S + 2, S + 4, true, N - 15, N - 10, 6},
    {"halfTwoAcrossBoth", {{320, S + 5, 10, 0.5}, {0, S, 10, 0.5}}, S + 3, S + 6, false, N - 13, N - 7, 7},
    // Two segments of 20 at 0.25 s: S … S + 4.75 and S + 5 … S + 9.75.
    {"quarterTwoWholeDescending", {{320, S + 5, 20, 0.25}, {0, S, 20, 0.25}}, S, S + 9, true, N - 39, N, 40},
    {"quarterTwoEndAtTheOlderEnd", {{320, S + 5, 20, 0.25}, {0, S, 20, 0.25}}, S + 1, S + 4, false, N - 35, N - 20, 16},
    // Two touching segments of 10 at 1 s: one run S … S + 19.
    {"secondTwoWholeAscending", {{160, S + 10, 10, 1}, {0, S, 10, 1}}, S, S + 19, false, N - 19, N, 20},
    {"secondTwoAcrossTheJoinDescending", {{160, S + 10, 10, 1}, {0, S, 10, 1}}, S + 5, S + 12, true, N - 14, N - 7, 8},
    {"secondTwoEndAtTheOlderEnd", {{160, S + 10, 10, 1}, {0, S, 10, 1}}, S + 2, S + 9, false, N - 17, N - 10, 8},
};

class RunEnds : public ::testing::TestWithParam<RunEndCase> {};

TEST_P(RunEnds, RangesReachTheLastRecord) {
    const RunEndCase& c = GetParam();
    HistoryStore store;
    test::BuildStore(store, c.segments, c.segments.back().startTime, c.segments.front().startTime + 100);
    // The store and each run end at their last record.
    EXPECT_EQ(store.LastSample(), N);
    for (const HistoryRun& run : store.runs) EXPECT_EQ(run.visibleLast, run.lastSample);
    RowSet rows;
    rows.descending = c.descending;
    rows.SetTimeRange(store, c.start, c.end);
    rows.Compute(store);
    EXPECT_EQ(rows.firstSample, c.first);
    EXPECT_EQ(rows.lastSample, c.last);
    EXPECT_EQ(rows.rowCount, c.rows);
    EXPECT_EQ(int32_t(rows.SampleOfRow(0)), c.descending ? c.last : c.first);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEnds, ::testing::ValuesIn(kRunEndCases),
                         [](const auto& info) { return info.param.name; });

// ---- Columns and cells ------------------------------------------------------------------------

// An HDV2001 recording of family 5: 8 channel columns, F0 columns for channels 0 and 1 and the
// total F0 column (mask 0b1011). Raw value of column c in record k: 320·k + c.
class Cells : public ::testing::Test {
protected:
    void SetUp() override {
        const CQRBXDocPart* part = test::OpenHistoryPart(
            recording, dir,
            test::BuildHdv2001Part({.count = 3, .interval = 10000, .recordLength = 24, .channels = 8, .f0Mask = 0b1011}));
        ASSERT_NE(part, nullptr);
        DeviceConfig& config = recording.config;
        config.deviceType = 5;
        config.channelCount = 4;
        ASSERT_TRUE(ReadHistory(recording, *part));
        recording.extra.bytes[2] = 100;  // f0Full: F0 values show up to 125
        const char16_t* tags[] = {u"TI-101", u"PI-102", u"真空", u"FT-104"};
        const char16_t* units[] = {u"℃", u"Pa", u"kPa", u"m3/h"};
        for (int i = 0; i < 4; ++i) {
            ChannelInfo& c = recording.channels[i];
            c.shown = 1;
            SetField(c.tag, tags[i]);
            SetField(c.unit, units[i]);
            c.rangeLow = -10000;
            c.rangeHigh = 10000;
        }
        recording.channels[0].decimals = 1;
        recording.channels[1].decimals = 2;
        recording.channels[1].logScale = 1;
        ChannelInfo& alarmed = recording.channels[2];
        alarmed.alarmCheck = 1;
        alarmed.limitHigh2 = 1000;
        alarmed.limitHigh1 = 642;
        alarmed.limitLow1 = 100;
        alarmed.limitLow2 = 50;
        recording.channels[3].decimals = 3;
    }
    static constexpr SampleNumber kLast = kNewestSampleNumber;  // record 2
    test::TempDir dir;
    Recording recording;
};

TEST_F(Cells, TableColumnsPutEachF0AfterItsChannelAndTheTotalLast) {
    std::vector<TableColumn> columns = TableColumns(recording);
    ASSERT_EQ(columns.size(), 7u);
    const ColumnKind kinds[] = {ColumnKind::Value, ColumnKind::F0, ColumnKind::Value, ColumnKind::F0,
                                ColumnKind::Value, ColumnKind::Value, ColumnKind::TotalF0};
    const int channels[] = {0, 0, 1, 1, 2, 3, -1};
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].kind, kinds[i]) << i;
        EXPECT_EQ(columns[i].channel, channels[i]) << i;
    }
}

TEST_F(Cells, ExportHeaderTexts) {
    EXPECT_EQ(ExportHeader(recording, ExportColumns(recording), "序号", "时间"),
              (std::vector<std::string>{"序号", "时间", "TI-101(℃)", "F0(min)", "PI-102(Pa)", "F0(min)", "真空(kPa)",
                                        "FT-104(m3/h)", "总F0(min)"}));
}

TEST_F(Cells, ExportLeavesHiddenChannelsOut) {
    recording.channels[1].shown = 0;
    EXPECT_EQ(ExportHeader(recording, ExportColumns(recording), "#", "T"),
              (std::vector<std::string>{"#", "T", "TI-101(℃)", "F0(min)", "真空(kPa)", "FT-104(m3/h)", "总F0(min)"}));
    // Without the last channel there is no total column; the table keeps every column.
    recording.channels[3].shown = 0;
    EXPECT_EQ(ExportHeader(recording, ExportColumns(recording), "#", "T"),
              (std::vector<std::string>{"#", "T", "TI-101(℃)", "F0(min)", "真空(kPa)"}));
    EXPECT_EQ(TableColumns(recording).size(), 7u);
}

TEST_F(Cells, ValueTexts) {
    EXPECT_EQ(DataCell(recording, {ColumnKind::Value, 0}, kLast).text, "64.0");  // raw 640, 1 decimal
    EXPECT_EQ(DataCell(recording, {ColumnKind::Value, 1}, kLast).text, "2.6E+6");  // 10^6.41
    EXPECT_EQ(DataCell(recording, {ColumnKind::Value, 3}, kLast).text, "0.643");
    EXPECT_EQ(DataCell(recording, {ColumnKind::Value, 0}, kLast - 2).text, "0.0");
}

TEST_F(Cells, F0AndTotalF0Texts) {
    EXPECT_EQ(DataCell(recording, {ColumnKind::F0, 0}, kLast).text, "6.48");    // column 8: raw 648 / 100
    EXPECT_EQ(DataCell(recording, {ColumnKind::F0, 1}, kLast).text, "6.49");
    EXPECT_EQ(DataCell(recording, {ColumnKind::TotalF0, -1}, kLast).text, "6.50");  // column 10
    EXPECT_EQ(DataCell(recording, {ColumnKind::F0, 3}, kLast).text, "---");    // channel 3 has none
}

TEST_F(Cells, AlarmFlags) {
    EXPECT_TRUE(DataCell(recording, {ColumnKind::Value, 2}, kLast).alarm);       // 642 reaches limitHigh1
    EXPECT_FALSE(DataCell(recording, {ColumnKind::Value, 2}, kLast - 1).alarm);  // 322 inside all limits
    EXPECT_TRUE(DataCell(recording, {ColumnKind::Value, 2}, kLast - 2).alarm);   // 2 below limitLow2
    recording.channels[2].alarmCheck = 0;
    EXPECT_FALSE(DataCell(recording, {ColumnKind::Value, 2}, kLast).alarm);
    EXPECT_FALSE(DataCell(recording, {ColumnKind::Value, 0}, kLast).alarm);
}

TEST_F(Cells, LogChannelAlarmComparesTheExponent) {
    ChannelInfo& log = recording.channels[1];
    log.alarmCheck = 1;
    log.limitHigh1 = log.limitHigh2 = 6.5f;  // 10^6.41 is far above 6.5, its exponent is not
    log.limitLow1 = log.limitLow2 = -10;
    EXPECT_FALSE(DataCell(recording, {ColumnKind::Value, 1}, kLast).alarm);
    log.limitHigh1 = 6.4f;
    EXPECT_TRUE(DataCell(recording, {ColumnKind::Value, 1}, kLast).alarm);
}

TEST_F(Cells, UndecodableValuesShowDashes) {
    recording.config.channelCount = 16;
    TableCell cell = DataCell(recording, {ColumnKind::Value, 12}, kLast);  // past the 12-column record
    EXPECT_EQ(cell.text, "---");
    EXPECT_FALSE(cell.alarm);
    recording.config.deviceType = 2;  // F0 values are only defined for family 5
    EXPECT_EQ(DataCell(recording, {ColumnKind::TotalF0, -1}, kLast).text, "---");
}

TEST(CellsPastTheFileEnd, ShowDashes) {
    // A segment of 10 records over a part that holds 4; the file ends after record 4 (the part's
    // directory entry follows its records). No row shows what an earlier read left behind.
    test::TempDir dir;
    Recording recording;
    ByteImage data;
    test::FillRecords(data, 0, 4, 16, kPartT0, 10);
    const CQRBXDocPart* part = test::OpenHistoryPart(recording, dir, data.bytes);
    ASSERT_NE(part, nullptr);
    test::BuildStore(recording.history, {{0, T0, 10}}, T0, T0 + 90);
    recording.history.part = part;
    recording.config.channelCount = 8;
    recording.channels[0].rangeLow = -32768;
    recording.channels[0].rangeHigh = 32767;
    RowSet rows;
    rows.SetTimeRange(recording.history, T0, T0 + 90);
    rows.Compute(recording.history);
    ASSERT_EQ(rows.rowCount, 10);
    const TableColumn column{ColumnKind::Value, 0};
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(DataCell(recording, column, rows.SampleOfRow(row)).text,
                  std::to_string(test::FixtureSample(kPartT0 + 10 * uint32_t(row), 0)))
            << row;
    for (int32_t row = 5; row < 10; ++row) EXPECT_EQ(DataCell(recording, column, rows.SampleOfRow(row)).text, "---") << row;
}

TEST_F(Cells, NumbersWithTheFormatsOfTheirColumns) {
    struct {
        TableColumn column;
        double value;
        NumberFormat format;
    } const cases[] = {
        {{ColumnKind::Value, 0}, 64.0, NumberFormat::Decimals1},
        {{ColumnKind::Value, 1}, double(float(std::pow(10.0, 6.41))), NumberFormat::Exponent},
        {{ColumnKind::Value, 2}, 642, NumberFormat::Decimals0},
        {{ColumnKind::Value, 3}, 0.643, NumberFormat::Decimals3},
        {{ColumnKind::F0, 0}, 6.48, NumberFormat::Decimals2},
        {{ColumnKind::TotalF0, -1}, 6.50, NumberFormat::Decimals2},
    };
    for (const auto& c : cases) {
        NumericCell cell = DataNumber(recording, c.column, kLast);
        EXPECT_TRUE(cell.decoded) << c.column.channel;
        EXPECT_DOUBLE_EQ(cell.value, c.value) << c.column.channel;
        EXPECT_EQ(cell.format, c.format) << c.column.channel;
    }
    recording.channels[3].decimals = 5;
    EXPECT_EQ(ColumnNumberFormat(recording, {ColumnKind::Value, 3}), NumberFormat::Decimals3);
    EXPECT_STREQ(kNumberFormatCodes[int(NumberFormat::Exponent)], "0.0E+0");
}

TEST_F(Cells, LogNumbersArePowersOfTheClampedValueInSinglePrecision) {
    ChannelInfo& log = recording.channels[1];
    log.rangeLow = -5;
    log.rangeHigh = -3;  // 6.41 is clamped to -3, as the value decoder clamps
    NumericCell cell = DataNumber(recording, {ColumnKind::Value, 1}, kLast);
    EXPECT_EQ(cell.value, double(0.001f));
    // The text follows the exponent itself.
    EXPECT_EQ(DataCell(recording, {ColumnKind::Value, 1}, kLast).text, "2.6E+6");
    // 10^641 is past single precision: no number a workbook can hold, written as undecodable.
    log.rangeLow = -10000;
    log.rangeHigh = 10000;
    log.decimals = 0;
    cell = DataNumber(recording, {ColumnKind::Value, 1}, kLast);
    EXPECT_FALSE(cell.decoded);
    EXPECT_EQ(cell.value, 0);
}

TEST_F(Cells, UndecodableNumbersAreZero) {
    recording.config.channelCount = 16;
    for (TableColumn column : {TableColumn{ColumnKind::Value, 12}, TableColumn{ColumnKind::F0, 3}}) {
        NumericCell cell = DataNumber(recording, column, kLast);
        EXPECT_FALSE(cell.decoded);
        EXPECT_EQ(cell.value, 0);
    }
}

TEST_F(Cells, RowNumberAndTimeTexts) {
    EXPECT_EQ(RowNumberText(0), "1");
    EXPECT_EQ(RowNumberText(41), "42");
    // The recorder's wall-clock time comes back as it was written.
    EXPECT_EQ(SampleTimeText(recording, kLast), "2023-11-14 22:13:40");
    HistoryStore empty;
    EXPECT_EQ(FormatLocalTime(empty.TimeOfSample(kLast)), "1970-01-01 08:00:00");
}

}  // namespace
}  // namespace qrb
