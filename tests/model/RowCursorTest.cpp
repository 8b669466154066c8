// The row cursor walks a row set through the store and answers exactly what the per-sample lookups
// answer, over stores of several runs and members, numbering gaps, clipped ranges and sub-second
// intervals, in both orders and with steps above 1.
#include <gtest/gtest.h>

#include <cmath>

#include "model/RowCursor.h"
#include "model/TableCells.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

constexpr int64_t T0 = 1'700'000'000;
constexpr uint16_t kRecordLength = 16;  // 8 columns: 4 channels, F0 of channels 0 and 2, total F0

// A segment of the store, newest first as the readers append them.
struct Piece {
    int64_t start;
    uint32_t count;
    double interval = 10;
    uint32_t skippedBefore = 0;  // sample numbers used up by a block not kept, before this segment
};

struct CursorCase {
    const char* name;
    std::vector<Piece> pieces;
    int64_t firstTime, lastTime;  // the store's range
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

const CursorCase kCursorCases[] = {
    {"oneSegment", {{T0, 40}}, T0, T0 + 390},
    {"touchingMembersOneRun", {{T0 + 200, 10}, {T0 + 100, 10}, {T0, 10}}, T0, T0 + 290},
    {"runsWithGaps", {{T0 + 5000, 12}, {T0 + 1000, 7}, {T0, 9}}, T0, T0 + 5110},
    {"numbersSkippedBetweenMembers", {{T0 + 100, 10, 10, 0}, {T0, 10, 10, 25}}, T0, T0 + 190},
    {"numbersSkippedBetweenRuns", {{T0 + 900, 8, 10, 0}, {T0, 8, 10, 17}}, T0, T0 + 970},
    {"rangeClippedInsideRuns", {{T0 + 1000, 20}, {T0, 20}}, T0 + 55, T0 + 1133},
    {"runsOutsideTheRange", {{T0 + 9000, 5}, {T0 + 1000, 20}, {T0 - 9000, 5}}, T0 + 1000, T0 + 1190},
    {"subSecondRecords", {{T0 + 100, 21, 0.5}, {T0, 30, 0.5}}, T0, T0 + 110},
    {"differentIntervalsSplitRuns", {{T0 + 150, 10, 5}, {T0, 15, 10}}, T0, T0 + 195},
};

class CursorStore : public ::testing::Test {
protected:
    void Build(const CursorCase& c) {
        // Record k of the file holds 100·k + column in every column.
        uint32_t records = 0;
        for (const Piece& piece : c.pieces) records += piece.count;
        ByteImage data(size_t(records) * kRecordLength);
        for (uint32_t k = 0; k < records; ++k)
            for (int column = 0; column < kRecordLength / 2; ++column)
                data.I16(size_t(k) * kRecordLength + 2 * size_t(column), int16_t(100 * k + uint32_t(column)));
        std::string path = dir.Write("cursor.QRB", BuildQuinmorFile("X", {{"HistData", data.bytes}}));
        ASSERT_TRUE(recording.container.Open(path) && recording.container.Recognise());

        HistoryStore& store = recording.history;
        store.Clear();
        store.part = recording.container.FindPart("HistData");
        ASSERT_NE(store.part, nullptr);
        store.firstTime = c.firstTime;
        store.lastTime = c.lastTime;
        store.recordLength = kRecordLength;
        store.interval = c.pieces.front().interval;
        uint32_t offset = 0;
        for (const Piece& piece : c.pieces) {
            if (piece.skippedBefore) store.TakeSampleNumbers(piece.skippedBefore);
            HistorySegment s;
            s.dataOffset = offset;
            s.recordLength = kRecordLength;
            s.channelCount = kRecordLength / 2;
            s.interval = piece.interval;
            s.startTime = piece.start;
            s.endTime = piece.start + int64_t(double(piece.count - 1) * piece.interval);
            s.count = piece.count;
            s.dataSize = piece.count * kRecordLength;
            ASSERT_TRUE(store.AppendSegment(s));
            offset += s.dataSize;
        }
        store.Complete();
        store.extraColumnBase = 4;
        store.extraColumnCount = 2;
        store.extraColumnIds[0] = 0;
        store.extraColumnIds[1] = 2;

        recording.config.deviceType = 5;  // the family that writes F0 columns
        recording.config.channelCount = 4;
        recording.extra.bytes[2] = 200;
        for (int i = 0; i < 4; ++i) {
            ChannelInfo& channel = recording.channels[i];
            channel.shown = 1;
            channel.decimals = uint8_t(i);
            channel.rangeLow = -100;
            channel.rangeHigh = 100;
        }
        recording.channels[1].logScale = 1;
    }

    // Walks every row and compares each answer with the per-sample lookup of the row's sample.
    void ExpectSameAsLookups(const RowSet& rows) {
        RowCursor cursor(recording, rows);
        std::vector<TableColumn> columns = TableColumns(recording);
        for (int32_t row = 0; row < rows.rowCount; ++row) {
            SCOPED_TRACE(::testing::Message() << "row " << row);
            cursor.MoveTo(row);
            const SampleNumber n = rows.SampleOfRow(row);
            ASSERT_EQ(cursor.Sample(), n);
            EXPECT_EQ(cursor.Time(), recording.history.TimeOfSample(n));
            for (int channel = -1; channel <= kMaxChannels; ++channel) {
                double a = -1, b = -1, ea = -1, eb = -1;
                EXPECT_EQ(cursor.Decode(channel, &a), recording.DecodeAtSample(channel, n, &b, nullptr)) << channel;
                EXPECT_EQ(a, b) << channel;
                EXPECT_EQ(cursor.DecodeLog(channel, &a, &ea), recording.DecodeLogAtSample(channel, n, &b, &eb, nullptr));
                EXPECT_EQ(a, b) << channel;
                EXPECT_EQ(ea, eb) << channel;
            }
            for (int id : {0, 1, 2, 3, kTotalF0Id}) {
                double a = -1, b = -1;
                EXPECT_EQ(cursor.DecodeF0(id, &a), recording.DecodeF0AtSample(id, n, &b, nullptr)) << id;
                EXPECT_EQ(a, b) << id;
            }
            for (const TableColumn& column : columns) {
                EXPECT_EQ(DataCell(recording, column, cursor).text, DataCell(recording, column, n).text);
                NumericCell x = DataNumber(recording, column, cursor), y = DataNumber(recording, column, n);
                EXPECT_EQ(x.value, y.value);
                EXPECT_EQ(x.decoded, y.decoded);
            }
        }
    }

    test::TempDir dir;
    Recording recording;
};

class RowCursors : public CursorStore, public ::testing::WithParamInterface<CursorCase> {
protected:
    void SetUp() override { Build(GetParam()); }
};

TEST_P(RowCursors, AnswerAsTheLookupsOverTheWholeStore) {
    for (uint32_t step : {1u, 2u, 3u, 7u, 40u}) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "step " << step << (descending ? " descending" : " ascending"));
            RowSet rows;
            rows.rowStep = step;
            rows.descending = descending;
            rows.SetTimeRange(recording.history, INT64_MIN / 4, INT64_MAX / 4);
            rows.Compute(recording.history);
            ExpectSameAsLookups(rows);
        }
    }
}

// Rows whose numbers run past both ends of the store: the lookups clamp there, and the time
// lookup does not clamp at all.
TEST_P(RowCursors, AnswerAsTheLookupsBeyondTheStore) {
    const HistoryStore& store = recording.history;
    ASSERT_GE(store.FirstSample(), 0);
    for (bool descending : {false, true}) {
        RowSet rows;
        rows.descending = descending;
        rows.firstSample = store.FirstSample() - 12;
        rows.lastSample = store.LastSample() + 12;
        rows.rowCount = rows.lastSample - rows.firstSample + 1;
        ExpectSameAsLookups(rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, RowCursors, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return info.param.name; });

// Within a segment the cursor keeps its place: the run search (which leaves its find in the
// store's cache) runs again only when a row leaves the segment.
TEST_F(CursorStore, SearchesOnlyWhenARowLeavesItsSegment) {
    Build(kCursorCases[2]);
    ASSERT_STREQ(kCursorCases[2].name, "runsWithGaps");
    const HistoryStore& store = recording.history;
    RowSet rows;
    rows.SetTimeRange(store, INT64_MIN / 4, INT64_MAX / 4);
    rows.Compute(store);
    ASSERT_EQ(rows.rowCount, 28);
    RowCursor cursor(recording, rows);
    cursor.MoveTo(0);
    for (int32_t row = 1; row < 9; ++row) {
        store.lastRunIndex = -1;
        cursor.MoveTo(row);
        EXPECT_EQ(store.lastRunIndex, -1) << row;
    }
    cursor.MoveTo(9);  // the first sample of the middle run
    EXPECT_EQ(store.lastRunIndex, 1);
}

TEST(RowCursor, OfAnEmptyStoreFailsEveryRead) {
    Recording recording;
    test::BuildStore(recording.history, {}, 0, 0);
    RowSet rows;
    rows.firstSample = rows.lastSample = 5;
    rows.rowCount = 1;
    RowCursor cursor(recording, rows);
    cursor.MoveTo(0);
    double value = 7, exponent = 7;
    EXPECT_EQ(cursor.Time(), 0);
    EXPECT_FALSE(cursor.Decode(0, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(cursor.DecodeLog(0, &value, &exponent));
    EXPECT_EQ(exponent, 0);
    EXPECT_FALSE(cursor.DecodeF0(kTotalF0Id, &value));
}

}  // namespace
}  // namespace qrb
