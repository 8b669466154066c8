// The table's rows as CSV: RFC 4180 fields, the byte-order mark, the rows of a span inside one run
// and across a gap, cells equal to the table's texts, and a file replaced only when complete.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "model/CsvTable.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::RawRecords;

// Start of the older run; its 30 records at 10 s end at T0 + 290.
constexpr int64_t T0 = 1'700'000'000;
// The newer run starts 1000 s after T0, so no sample lies from T0 + 300 to T0 + 990.
constexpr int64_t kNewerStart = T0 + 1000;

// Text with no comma, quote or newline passes unchanged. Otherwise the field is wrapped in quotes
// and each inner quote is doubled, so say "hi" gains two quotes around each hi-quote plus the
// outer pair.
TEST(CsvField, QuotesOnlyWhenNeeded) {
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

// The table's fixed-point texts are printf's, whatever writes them.
TEST(Format, FixedIsPrintfs) {
    // A fixed seed makes any failing value reproducible. Magnitudes run from 1e-12 to 1e12 with
    // either sign, and decimals from 0 to 7.
    std::mt19937_64 random(20240305);
    std::uniform_real_distribution<double> magnitude(-12, 12);
    for (int i = 0; i < 20'000; ++i) {
        const double value = (random() % 2 ? -1 : 1) * std::pow(10.0, magnitude(random));
        const int decimals = int(random() % 8);
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        // ASSERT stops at the first mismatch, and the streamed value and decimal count identify
        // it.
        ASSERT_EQ(FormatFixed(value, decimals), expected) << value << " at " << decimals;
    }
    // Decimal ties and near-ties, values as decoders give them, and a negative value that rounds to 0.
    for (int n = -2000; n <= 2000; ++n)
        for (int decimals = 0; decimals <= 4; ++decimals)
            for (double value : {n / std::pow(10.0, decimals + 1), n / std::pow(10.0, decimals), n * 0.5}) {
                // n / 10^(decimals + 1) carries one digit more than is printed, so its last digit
                // decides the rounding. n / 10^decimals sits on a printed digit, and n * 0.5 gives
                // exact binary halves. Small negative n give values such as -0.4 that round to
                // zero but keep printf's sign.
                char expected[512];
                std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
                ASSERT_EQ(FormatFixed(value, decimals), expected) << value << " at " << decimals;
            }
    // Hand-picked edge values include negative zero, a value with a 301-digit integer part, a tiny
    // negative, and 1.005, which has no exact binary form. EXPECT keeps going, so every mismatch
    // is reported.
    for (double value : {0.125, 2.5, -0.0, 1e300, -1e-300, 0.5, 1.005, -0.04, 7.9e12, 8.1e12, 4503599627370497.0})
        for (int decimals : {0, 2, 5}) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            EXPECT_EQ(FormatFixed(value, decimals), expected) << value << " at " << decimals;
        }
}

// Two runs of 30 records at 10 s, T0 … T0 + 290 and T0 + 1000 … T0 + 1290, two channels (the
// second a log channel).
class CsvTableTest : public ::testing::Test {
protected:
    // The newer run is listed before the older one. Its first field, 30 * 4, lies past the older
    // run's 30 records of two 2-byte values.
    void SetUp() override {
        RawRecords records;
        // Record k holds 3k - 50 on channel 0 and k - 300 on channel 1. For example, record 5
        // holds -35 and -295.
        for (int k = 0; k < 60; ++k) records.push_back({int16_t(k * 3 - 50), int16_t(-300 + k)});
        ASSERT_TRUE(test::OpenRecords(r, dir, records, {{30 * 4, kNewerStart, 30, 10}, {0, T0, 30, 10}}, T0,
                                      kNewerStart + 290));
        r.channels[0].decimals = 1;
        r.channels[1].logScale = 1;
        r.channels[1].decimals = 2;
        // The comma in the tag forces the header field for this column into quotes.
        SetField(r.channels[0].tag, u"压力,A");
        SetField(r.channels[0].unit, u"kPa");
    }

    // SetTimeRange must come before Compute, which fills the row-to-sample mapping the writer and
    // TableLine both read.
    CsvTable Table(int64_t start, int64_t end, bool byteOrderMark = true) {
        CsvTable table;
        table.rows.SetTimeRange(r.history, start, end);
        table.rows.Compute(r.history);
        table.columns = ExportColumns(r);
        table.header = ExportHeader(r, table.columns, "序号", "时间");
        table.byteOrderMark = byteOrderMark;
        return table;
    }

    // The sink appends every chunk and returns true, so the write always runs to the end. Any
    // other status fails the calling test.
    std::string Csv(const CsvTable& table) {
        std::string bytes;
        EXPECT_EQ(WriteCsv(r, table, [&bytes](std::string_view chunk) {
            bytes += chunk;
            return true;
        }), CsvStatus::Written);
        return bytes;
    }

    // Every line, the last included, must end in CR LF; bytes after the final CR LF would be
    // dropped silently.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF";
            if (end == std::string::npos) break;
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // Row n of the table as the data table writes it.
    std::string TableLine(const CsvTable& table, int32_t row) {
        // The expected line is rebuilt from the table's own texts: the 1-based row number, the
        // sample's time text, and each column's DataCell text passed through CsvField.
        const SampleNumber n = table.rows.SampleOfRow(row);
        std::string line = std::to_string(row + 1) + "," + SampleTimeText(r, n);
        for (const TableColumn& column : table.columns) line += "," + CsvField(DataCell(r, column, n).text);
        return line;
    }

    test::TempDir dir;
    Recording r;
};

// At 10 s per record, T0 + 50 … T0 + 200 is records 5 … 20, which makes 16 rows. Across the gap,
// older records 20 … 29 make 10 rows and newer records 0 … 10 make 11, for 21. A span wholly
// inside the gap has no rows but still gets a header.
TEST_F(CsvTableTest, RowsOfASpanInsideOneRunAndAcrossTheGap) {
    struct Case {
        const char* name;
        int64_t start, end;
        size_t rows;
    };
    const Case cases[] = {
        {"inside one run", T0 + 50, T0 + 200, 16},
        {"across the gap", T0 + 200, kNewerStart + 100, 21},
        {"the whole recording", T0, kNewerStart + 290, 60},
        {"inside the gap", T0 + 500, T0 + 600, 0},
    };
    for (const Case& c : cases) {
        const CsvTable table = Table(c.start, c.end);
        const std::string bytes = Csv(table);
        // The byte-order mark is three bytes, and the lines are split after it.
        ASSERT_EQ(bytes.compare(0, 3, kUtf8ByteOrderMark), 0) << c.name;
        const std::vector<std::string> lines = Lines(bytes.substr(3));
        ASSERT_EQ(lines.size(), c.rows + 1) << c.name;
        // The second channel has neither tag nor unit set, so its heading is CH2 followed by empty
        // parentheses.
        EXPECT_EQ(lines[0], "序号,时间,\"压力,A(kPa)\",CH2()") << c.name;
        if (c.rows == 0) continue;
        EXPECT_EQ(lines[1], TableLine(table, 0)) << c.name;
        EXPECT_EQ(lines.back(), TableLine(table, int32_t(c.rows) - 1)) << c.name;
        for (size_t row = 0; row < c.rows; ++row) ASSERT_EQ(lines[row + 1], TableLine(table, int32_t(row))) << c.name;
    }
    // Inside one run: records 5 … 20, times ascending.
    const std::vector<std::string> lines = Lines(Csv(Table(T0 + 50, T0 + 200, false)));
    // Record 5 holds -35, which at 1 decimal is -3.5. Channel 1 holds -295, a log exponent of
    // -2.95, so 10^-2.95 ≈ 0.00112 prints as 1.1E-3. Row 16 is record 20: 10 gives 1.0, and -280
    // gives 10^-2.8 ≈ 0.00158, printed as 1.6E-3.
    EXPECT_EQ(lines[1], "1," + FormatLocalTime(T0 + 50) + ",-3.5,1.1E-3");
    EXPECT_EQ(lines[16], "16," + FormatLocalTime(T0 + 200) + ",1.0,1.6E-3");
    // Across the gap, the last row is the newer run's 11th record.
    const std::vector<std::string> gap = Lines(Csv(Table(T0 + 200, kNewerStart + 100, false)));
    // The prefix is the 3 characters of the row number and comma plus the 19-character local time.
    // Row 10 is the older run's last record and row 11 the newer run's first; no row stands for
    // the gap.
    EXPECT_EQ(gap[10].substr(0, 3 + 19), "10," + FormatLocalTime(T0 + 290));
    EXPECT_EQ(gap[11].substr(0, 3 + 19), "11," + FormatLocalTime(kNewerStart));
    EXPECT_EQ(gap[21].substr(0, 3 + 19), "21," + FormatLocalTime(kNewerStart + 100));
}

// Times every 97 s over a day: every line's time is the table's, across hours and midnight.
TEST(CsvTimes, AcrossHoursAndDays) {
    test::TempDir dir;
    Recording r;
    // 900 records at 97 s span 87,300 s. The start offset of 17 keeps the times off whole minutes,
    // so the seconds, minutes, hours and date all roll over at different rows.
    ASSERT_TRUE(test::OpenRecordsAt(r, dir, RawRecords(900, {1}), T0 + 17, 97));
    CsvTable table;
    table.rows.SetTimeRange(r.history, r.history.FirstTime(), r.history.LastTime());
    table.rows.Compute(r.history);
    std::string bytes;
    // The status is not checked here; only the time texts are compared.
    WriteCsv(r, table, [&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    });
    std::istringstream lines(bytes);
    std::string line;
    std::getline(lines, line);  // the header
    int32_t row = 0;
    while (std::getline(lines, line)) {
        const std::string expected = std::to_string(row + 1) + "," + SampleTimeText(r, table.rows.SampleOfRow(row));
        // getline splits on LF alone, so each line keeps its CR. Comparing only the prefix leaves
        // the CR and the cell values out of the check.
        ASSERT_EQ(line.substr(0, expected.size()), expected) << row;
        ++row;
    }
    EXPECT_EQ(row, 900);
}

TEST_F(CsvTableTest, AFileIsReplacedOnlyWhenComplete) {
    const std::string path = dir.File("view.csv");
    // The old contents show whether a cancelled or failed write touched the target.
    std::ofstream(path) << "earlier";
    auto contents = [&path] {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const CsvTable table = Table(T0, kNewerStart + 290);
    // Cancel is already set before the call, so the write stops before it replaces the file.
    const std::atomic<bool> cancel{true};
    const CsvFileResult cancelled = WriteCsvFile(r, table, path, {.cancel = &cancel});
    EXPECT_EQ(cancelled.status, CsvStatus::Cancelled);
    EXPECT_EQ(contents(), "earlier");

    // The parent folder does not exist, so the write cannot start and must still report a reason.
    const CsvFileResult failed = WriteCsvFile(r, table, dir.File("no folder/view.csv"));
    EXPECT_EQ(failed.status, CsvStatus::Failed);
    EXPECT_FALSE(failed.reason.empty());

    const CsvFileResult written = WriteCsvFile(r, table, path);
    EXPECT_EQ(written.status, CsvStatus::Written);
    EXPECT_EQ(written.rows, 60u);
    // The file's bytes must equal what the sink-based writer produces for the same table.
    EXPECT_EQ(contents(), Csv(table));
    // Nothing but the file is left in the folder.
    int entries = 0;
    // A temporary file left by the cancelled, failed or successful write would raise this count
    // above 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 2);  // the recording and the export
}

}  // namespace
}  // namespace qrb
