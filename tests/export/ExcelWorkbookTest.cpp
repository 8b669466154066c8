// The Excel workbook of the data table's rows, read back: sheets, header rows, cells and their
// number formats; the sheet split, the cap, the order; cancelled and failed exports, which leave
// an earlier file as it was and no file of their own.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "export/ExcelWorkbook.h"
#include "export/WrittenWorkbook.h"
#include "model/TableCells.h"
#include "tests/export/ExportFixture.h"
#include "tests/fixtures/SmallFileSystem.h"
#include "tests/xlsx/XlsxReader.h"

namespace qrb {
namespace {

using test::ReadXlsx;
using test::XlsxCell;
using test::XlsxSheet;
using test::XlsxWorkbook;

// The files in a folder, by name.
std::set<std::string> FilesIn(const std::string& folder) {
    // Lists one folder, not its subfolders, by file name only. Comparing two such sets shows that
    // no scratch or temporary file was left behind.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class ExcelWorkbook : public ::testing::Test {
protected:
    void SetUp() override { test::BuildExportRecording(recording, dir); }

    // The two texts head the number and time columns. Everything else keeps its default, including
    // 500,000 rows per sheet and the 5,000,000-row cap.
    ExcelExportRequest Request(const RowSet& rows, const std::string& name = "out.xlsx") {
        ExcelExportRequest request;
        request.rows = rows;
        request.path = dir.File(name);
        request.rowNumberText = "序号";
        request.timeText = "时间";
        return request;
    }

    // Uses EXPECT rather than ASSERT so that the reason is printed. On failure it returns a
    // workbook with no sheets, so the caller's checks fail as well.
    XlsxWorkbook Written(const ExcelExportRequest& request) {
        ExcelExportResult result = WriteExcelWorkbook(recording, request);
        EXPECT_EQ(result.status, ExcelExportStatus::Written) << result.reason;
        std::optional<XlsxWorkbook> workbook = ReadXlsx(request.path);
        EXPECT_TRUE(workbook);
        return workbook.value_or(XlsxWorkbook());
    }

    // The row's cells are kept in a map keyed by column, so the texts come back in column order.
    std::vector<std::string> HeaderOf(const XlsxSheet& sheet) {
        std::vector<std::string> texts;
        for (const auto& [column, cell] : sheet.rows.at(0)) texts.push_back(cell.text);
        return texts;
    }

    test::TempDir dir;
    Recording recording;
};

TEST_F(ExcelWorkbook, HeaderTimesAndNumbersWithTheFormatsOfTheirColumns) {
    RowSet rows = test::WholeRecordingRows(recording);
    ASSERT_EQ(rows.rowCount, int32_t(test::kExportRecords));
    XlsxWorkbook workbook = Written(Request(rows));
    ASSERT_EQ(workbook.sheets.size(), 1u);
    const XlsxSheet& sheet = workbook.sheets[0];
    EXPECT_EQ(sheet.name, "Sheet1");
    EXPECT_EQ(sheet.rowCount, rows.rowCount + 1);
    // Each shown channel gives "tag(unit)". Channels 0 and 1 are each followed by their F0 column,
    // and the total F0 column comes last.
    EXPECT_EQ(HeaderOf(sheet), (std::vector<std::string>{"序号", "时间", "TI-101(℃)", "F0(min)", "PI-102(Pa)", "F0(min)",
                                                         "真空(kPa)", "FT-104(m3/h)", "总F0(min)"}));
    // The time column alone has a width: 20 characters (the library adds its padding).
    ASSERT_EQ(sheet.columnWidths.size(), 1u);
    // Only the time column, index 1, gets a width: 20 characters plus 0.71 of the library's
    // padding.
    EXPECT_NEAR(sheet.columnWidths.at(1), 20.71, 0.01);

    const std::vector<TableColumn> columns = ExportColumns(recording);
    // The formats by column are: channel 0 with 1 decimal, its F0, channel 1 on a log scale, its
    // F0, channel 2 with 0 decimals, channel 3, and total F0.
    const char* formats[] = {"0.0", "0.00", "0.0E+0", "0.00", "0", "0.000", "0.00"};  // 5 decimals: "0.000"
    ASSERT_EQ(columns.size(), std::size(formats));
    for (int32_t r = 0; r < rows.rowCount; ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        const SampleNumber sample = rows.SampleOfRow(r);
        // Column 0 holds the 1-based row number as a number in General format.
        const XlsxCell* number = sheet.Cell(r + 1, 0);
        ASSERT_TRUE(number && number->isNumber);
        EXPECT_EQ(number->number, r + 1);
        EXPECT_EQ(number->numberFormat, "General");
        const XlsxCell* time = sheet.Cell(r + 1, 1);
        ASSERT_TRUE(time && !time->isNumber);
        EXPECT_EQ(time->text, SampleTimeText(recording, sample));
        for (size_t c = 0; c < columns.size(); ++c) {
            const XlsxCell* cell = sheet.Cell(r + 1, int(c) + 2);
            ASSERT_TRUE(cell && cell->isNumber) << c;
            // Each data cell must hold exactly the value the table shows for that column and
            // sample.
            EXPECT_DOUBLE_EQ(cell->number, DataNumber(recording, columns[c], sample).value) << c;
            EXPECT_EQ(cell->numberFormat, formats[c]) << c;
        }
    }
    // Spot checks against the raw values (record 11: 3520 + column).
    const std::map<int, XlsxCell>& last = sheet.rows.at(12);
    EXPECT_DOUBLE_EQ(last.at(2).number, 352.0);                                  // 1 decimal
    EXPECT_DOUBLE_EQ(last.at(4).number, double(float(std::pow(10.0, 35.21))));  // 10^35.21
    // Channel 2 has no decimals, so raw 3522 is written as it is.
    EXPECT_DOUBLE_EQ(last.at(6).number, 3522);
    // Channel 3 has 5 decimals: 3523 / 100000.
    EXPECT_DOUBLE_EQ(last.at(7).number, 0.03523);
    EXPECT_DOUBLE_EQ(last.at(8).number, 35.30);  // total F0: column 10 / 100
    // The first data row is record 0, the recording's start.
    EXPECT_EQ(sheet.Cell(1, 1)->text, "2023-11-14 22:13:20");
}

TEST_F(ExcelWorkbook, LogChannelOnMinusThreeIsOneThousandth) {
    // With a range top of -3 every exponent becomes -3, so the cell holds 10^-3. The tolerance
    // allows for float precision.
    recording.channels[1].rangeHigh = -3;  // every exponent is clamped to -3
    XlsxWorkbook workbook = Written(Request(test::WholeRecordingRows(recording)));
    const XlsxCell* cell = workbook.sheets.at(0).Cell(1, 4);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->number, 0.001, 1e-10);
    EXPECT_EQ(cell->numberFormat, "0.0E+0");
}

TEST_F(ExcelWorkbook, DescendingRowsStartWithTheNewestSampleWhileTheNameTakesTheFirst) {
    // Step 3 descending gives records 11, 8, 5 and 2: four rows.
    RowSet rows = test::WholeRecordingRows(recording, 3, true);
    ASSERT_EQ(rows.rowCount, 4);
    XlsxWorkbook workbook = Written(Request(rows));
    const XlsxSheet& sheet = workbook.sheets.at(0);
    ASSERT_EQ(sheet.rowCount, 5);
    // These are 110, 80, 50 and 20 s after 22:13:20, newest first.
    const char* times[] = {"2023-11-14 22:15:10", "2023-11-14 22:14:40", "2023-11-14 22:14:10", "2023-11-14 22:13:40"};
    for (int r = 0; r < 4; ++r) {
        // Row numbers still count 1 to 4 in the order written, whatever the sample order.
        EXPECT_EQ(sheet.Cell(r + 1, 0)->number, r + 1);
        EXPECT_EQ(sheet.Cell(r + 1, 1)->text, times[r]);
    }
    // The first sample in time order is record 2: the rows' last.
    EXPECT_EQ(ExcelDefaultFileName(recording, rows), "2023-11-14 22_13_40");
}

TEST_F(ExcelWorkbook, HiddenChannelsHaveNoColumnAndAHiddenLastChannelTakesTheTotal) {
    // Hiding channel 1 removes both its own column and its F0 column, leaving 2 + 5 cells a row.
    recording.channels[1].shown = 0;
    XlsxWorkbook workbook = Written(Request(test::WholeRecordingRows(recording)));
    EXPECT_EQ(HeaderOf(workbook.sheets.at(0)),
              (std::vector<std::string>{"序号", "时间", "TI-101(℃)", "F0(min)", "真空(kPa)", "FT-104(m3/h)", "总F0(min)"}));
    EXPECT_EQ(workbook.sheets[0].rows.at(1).size(), 7u);
    // When the last channel is hidden as well, the total F0 column goes with it: 2 + 3 cells.
    recording.channels[3].shown = 0;
    workbook = Written(Request(test::WholeRecordingRows(recording)));
    EXPECT_EQ(HeaderOf(workbook.sheets.at(0)),
              (std::vector<std::string>{"序号", "时间", "TI-101(℃)", "F0(min)", "真空(kPa)"}));
    EXPECT_EQ(workbook.sheets[0].rows.at(12).size(), 5u);
}

TEST_F(ExcelWorkbook, SheetsOfAtMostSoManyRowsUpToTheCap) {
    ExcelExportRequest defaults;
    EXPECT_EQ(defaults.rowsPerSheet, 500'000u);
    EXPECT_EQ(defaults.maxRows, 5'000'000u);
    ExcelExportRequest request = Request(test::WholeRecordingRows(recording));
    // 12 rows, 4 to a sheet, capped at 10, give sheets of 4, 4 and 2 rows. The result reports 10
    // written of 12.
    request.rowsPerSheet = 4;
    request.maxRows = 10;
    ExcelExportResult result = WriteExcelWorkbook(recording, request);
    EXPECT_EQ(result.status, ExcelExportStatus::Written);
    EXPECT_EQ(result.rowsWritten, 10u);
    EXPECT_EQ(result.rowsTotal, 12u);
    std::optional<XlsxWorkbook> workbook = ReadXlsx(request.path);
    ASSERT_TRUE(workbook);
    ASSERT_EQ(workbook->sheets.size(), 3u);
    const int sizes[] = {4, 4, 2};
    // The numbering runs on across sheets. Each sheet repeats the header row and the time column's
    // width.
    int number = 0;
    for (int s = 0; s < 3; ++s) {
        const XlsxSheet& sheet = workbook->sheets[size_t(s)];
        EXPECT_EQ(sheet.name, "Sheet" + std::to_string(s + 1));
        EXPECT_EQ(sheet.rowCount, sizes[s] + 1);
        EXPECT_EQ(sheet.Cell(0, 0)->text, "序号");
        EXPECT_EQ(sheet.columnWidths.size(), 1u);
        for (int r = 1; r <= sizes[s]; ++r) EXPECT_EQ(sheet.Cell(r, 0)->number, ++number);
    }
}

// The real sheet size: 500,000 data rows, then a second sheet with its own header row, the
// numbering going on. A recording of one channel whose store reads no file (every value 0).
TEST(ExcelWorkbookSheets, SplitAfterFiveHundredThousandRows) {
    test::TempDir dir;
    Recording recording;
    const int64_t t0 = 1'700'000'000;
    test::BuildStore(recording.history, {{0, t0, 500'003, 1}}, t0, t0 + 500'002);
    recording.config.channelCount = 1;
    recording.channels[0].shown = 1;
    // The channel has a tag but no unit, so its header reads "T()".
    SetField(recording.channels[0].tag, u"T");
    ExcelExportRequest request;
    request.rows = test::WholeRecordingRows(recording);
    ASSERT_EQ(request.rows.rowCount, 500'003);
    request.path = dir.File("big.xlsx");
    request.rowNumberText = "#";
    request.timeText = "t";
    ASSERT_EQ(WriteExcelWorkbook(recording, request).status, ExcelExportStatus::Written);
    // The filter keeps the first two rows of every sheet, row 500,000 of the first sheet and all
    // of the second. The sheets' row counts are still checked in full.
    std::optional<XlsxWorkbook> workbook =
        ReadXlsx(request.path, [](int sheet, int row) { return row < 2 || (sheet == 0 && row == 500'000) || sheet == 1; });
    ASSERT_TRUE(workbook);
    ASSERT_EQ(workbook->sheets.size(), 2u);
    const XlsxSheet& first = workbook->sheets[0];
    const XlsxSheet& second = workbook->sheets[1];
    EXPECT_EQ(first.rowCount, 500'001);
    // The 500,000th data row closes the first sheet, and the second sheet starts at 500,001.
    EXPECT_EQ(first.Cell(500'000, 0)->number, 500'000);
    EXPECT_EQ(second.rowCount, 4);
    EXPECT_EQ(second.Cell(0, 2)->text, "T()");
    EXPECT_EQ(second.Cell(1, 0)->number, 500'001);
    EXPECT_EQ(second.Cell(3, 0)->number, 500'003);
    EXPECT_EQ(second.Cell(3, 1)->text, FormatLocalTime(t0 + 500'002));
    EXPECT_EQ(second.Cell(3, 2)->number, 0);  // undecodable: written as 0
}

TEST_F(ExcelWorkbook, ARowSetWithoutRowsGivesTheHeaderAlone) {
    // Times 0 to 1000 lie long before the recording starts, so no sample falls inside them.
    RowSet rows;
    rows.SetTimeRange(recording.history, 0, 1000);
    rows.Compute(recording.history);
    ASSERT_EQ(rows.rowCount, 0);
    XlsxWorkbook workbook = Written(Request(rows));
    ASSERT_EQ(workbook.sheets.size(), 1u);
    EXPECT_EQ(workbook.sheets[0].rowCount, 1);
}

TEST_F(ExcelWorkbook, CancelKeepsAnEarlierFileAndLeavesNothingElse) {
    // An earlier file at the target path must come through a cancelled export byte for byte.
    const std::vector<uint8_t> earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    const std::string path = dir.Write("out.xlsx", earlier);
    const std::set<std::string> before = FilesIn(dir.path());
    enum When { BeforeRowSix, WhileClosing };
    for (When when : {BeforeRowSix, WhileClosing}) {
        std::atomic<bool> cancel{false};
        ExcelExportProgress progress;
        progress.cancel = &cancel;
        // The callback for row 4 sets the flag after that row is reported, so rows 0 to 4 are
        // written: 5 rows. The cancel is checked before row 5.
        progress.row = [&](uint64_t row, uint64_t) { cancel = when == BeforeRowSix && row == 4; };  // row 4 still goes
        // closing is called after all 12 rows, so a cancel there stops only the final writing of
        // the workbook.
        progress.closing = [&] { cancel = when == WhileClosing; };
        ExcelExportResult result = WriteExcelWorkbook(recording, Request(test::WholeRecordingRows(recording)), progress);
        EXPECT_EQ(result.status, ExcelExportStatus::Cancelled) << when;
        EXPECT_EQ(result.rowsWritten, when == BeforeRowSix ? 5u : 12u);
        EXPECT_EQ(test::ReadFileBytes(path), earlier) << when;
        EXPECT_EQ(FilesIn(dir.path()), before) << when;
    }
}

struct FailureCase {
    const char* name;
    std::string reason;  // empty: the export succeeds
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ExcelWorkbookFailures : public ExcelWorkbook, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExcelWorkbookFailures, LeaveTheFolderAsItWasAndSayWhy) {
    const FailureCase& c = GetParam();
    const std::string name = c.name;
    const std::vector<uint8_t> earlier{'o', 'l', 'd'};
    ExcelExportRequest request = Request(test::WholeRecordingRows(recording));
    // Each case starts from a "target" folder that holds an earlier out.xlsx.
    std::string folder = dir.File("target");
    std::filesystem::create_directory(folder);
    request.path = folder + "/out.xlsx";
    dir.Write("target/out.xlsx", earlier);
    ExcelExportProgress progress;
    if (name == "targetFolderMissing") request.path = dir.File("missing/out.xlsx");
    // The target path is itself a folder, so opening it as a file fails with EISDIR.
    if (name == "targetIsAFolder") std::filesystem::create_directory(request.path = folder + "/sub");
    // The folder goes while the rows are written: the library cannot create the workbook.
    if (name == "targetFolderRemovedMeanwhile")
        progress.row = [&](uint64_t row, uint64_t) { if (row == 0) std::filesystem::remove_all(folder); };
    // Taken after each case has arranged its folder, so the comparison below sees only what the
    // export itself left.
    const std::set<std::string> before = FilesIn(folder);

    ExcelExportResult result = WriteExcelWorkbook(recording, request, progress);
    // A case with an empty reason expects success, and replacing the earlier file must give a
    // readable workbook.
    if (c.reason.empty()) {
        EXPECT_EQ(result.status, ExcelExportStatus::Written);
        EXPECT_TRUE(ReadXlsx(request.path));
        return;
    }
    EXPECT_EQ(result.status, ExcelExportStatus::Failed);
    EXPECT_EQ(result.reason, c.reason);
    // The folder is gone, so there is no listing or earlier file left to compare.
    if (name == "targetFolderRemovedMeanwhile") {
        EXPECT_FALSE(std::filesystem::exists(folder));
        return;
    }
    EXPECT_EQ(FilesIn(folder), before);
    EXPECT_EQ(test::ReadFileBytes(folder + "/out.xlsx"), earlier);
}

const FailureCase kFailureCases[] = {
    {"replacesAnEarlierFile", ""},
    {"targetFolderMissing", "No such file or directory"},
    {"targetIsAFolder", "Is a directory"},
    {"targetFolderRemovedMeanwhile", lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExcelWorkbookFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return info.param.name; });

// A file system that is full where the workbook goes, or where the library keeps its scratch
// files (whose writes it does not check): the export fails and says so, never "written"; the
// earlier file stays and nothing of the export's is left.
class ExcelWorkbookFullDisk : public ::testing::TestWithParam<bool> {};

TEST_P(ExcelWorkbookFullDisk, FailsAndKeepsTheEarlierFile) {
    const bool scratchFull = GetParam();
    // A 64 KiB file system, far smaller than the workbook. Where it cannot be mounted the test is
    // skipped, with the reason given.
    test::SmallFileSystem small(64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << small.Refusal();
    test::TempDir dir;
    Recording recording;
    test::BuildExportRecording(recording, dir, 20'000);  // some 4 MB of sheet XML
    // True puts only the scratch files on the small file system; false puts the target there.
    const std::string folder = scratchFull ? dir.path() : small.path();
    const std::vector<uint8_t> earlier{'o', 'l', 'd'};
    const std::string path = folder + "/out.xlsx";
    ASSERT_TRUE(WriteFileBytes(path, earlier));
    const std::set<std::string> before = FilesIn(folder);

    ExcelExportRequest request;
    request.rows = test::WholeRecordingRows(recording);
    request.path = path;
    // temporaryFolder sends the library's scratch files to the chosen folder.
    request.temporaryFolder = scratchFull ? small.path() : dir.path();
    const ExcelExportResult result = WriteExcelWorkbook(recording, request);
    EXPECT_EQ(result.status, ExcelExportStatus::Failed) << result.reason;
    EXPECT_FALSE(result.reason.empty());
    // Either the read-back found the workbook incomplete, or a write reported ENOSPC.
    EXPECT_TRUE(result.incomplete || result.errorNumber == ENOSPC) << result.reason;
    EXPECT_EQ(test::ReadFileBytes(path), earlier);
    EXPECT_EQ(FilesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExcelWorkbookFullDisk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "scratchFolderFull" : "targetDiskFull"; });

// The check of a written workbook finds sheets cut short or rows lost, and passes a whole one.
TEST_F(ExcelWorkbook, ReadBackFindsAWorkbookThatIsNotWhole) {
    ExcelExportRequest request = Request(test::WholeRecordingRows(recording));
    // 12 rows at 5 a sheet give 5, 5 and 2 data rows, so 6, 6 and 3 rows with headers.
    request.rowsPerSheet = 5;
    ASSERT_EQ(WriteExcelWorkbook(recording, request).status, ExcelExportStatus::Written);
    std::string problem;
    // The expected counts are per sheet and include each header row.
    EXPECT_TRUE(CheckWrittenWorkbook(request.path, {6, 6, 3}, &problem)) << problem;
    // The wrong counts cover a short last sheet, a short middle sheet, and a sheet too many.
    for (const std::vector<uint64_t>& wrong : {std::vector<uint64_t>{6, 6, 4}, {6, 7, 3}, {6, 6, 3, 1}}) {
        EXPECT_FALSE(CheckWrittenWorkbook(request.path, wrong, &problem));
        EXPECT_FALSE(problem.empty());
    }
    // A workbook cut short is no zip to read.
    std::vector<uint8_t> bytes = test::ReadFileBytes(request.path);
    // Halving the file drops the end of the zip, where its directory lies, so the file can no
    // longer be opened.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteFileBytes(request.path, bytes));
    EXPECT_FALSE(CheckWrittenWorkbook(request.path, {6, 6, 3}, &problem));
}

}  // namespace
}  // namespace qrb
