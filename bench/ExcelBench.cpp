// The Excel export of 1,000,000 rows × 16 channels against a bare loop that writes the same cells
// (the same texts, numbers and formats, from arrays filled beforehand) with libxlsxwriter alone:
// what the export adds to the library's own work, and the memory the export takes. And the share
// of the export that reading the written workbook back takes (the check that it is whole).
//
// Each side runs three times, alternating, and the fastest run of each counts, so other work on
// the machine disturbs the ratio as little as possible. Counters: seconds of CPU and wall time of
// each side, their ratios, and the export's peak memory above what the process held before it.
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ProcessStatus.h"
#include "export/ExcelWorkbook.h"
#include "export/WrittenWorkbook.h"
#include "model/Recording.h"
#include "model/RowCursor.h"
#include "model/TableCells.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"

namespace qrb {
namespace {

constexpr uint32_t kT0 = 1'700'000'000;
constexpr uint32_t kRows = 1'000'000;
constexpr int kChannels = 16;
constexpr int kRuns = 3;

// The folder of the benchmarks' files, removed at the end of the run.
const test::TempDir& Folder() {
    static const test::TempDir folder;
    return folder;
}

// kRows records of 16 channels, 1 s apart, written once for both benchmarks.
const std::string& HistoryFile() {
    static const std::string path = [] {
        std::string file = Folder().File("excel.QRB");
        test::WriteLinearHistoryFile(file, {kT0, kRows, kChannels},
                                     [](uint32_t k, int c) { return uint16_t(k * 7 + uint32_t(c) * 4099); });
        return file;
    }();
    return path;
}


RowSet AllRows(const Recording& recording) {
    RowSet rows;
    rows.SetTimeRange(recording.history, recording.history.FirstTime(), recording.history.LastTime());
    rows.Compute(recording.history);
    return rows;
}

// The cells of every row, made before the bare loop runs: its rows cost the library's work only.
struct PreparedCells {
    std::vector<std::string> header;
    std::vector<std::string> times;
    std::vector<double> values;  // row after row, one per data column
    std::vector<NumberFormat> formats;  // per data column
};

PreparedCells Prepare(const Recording& recording, const RowSet& rows) {
    PreparedCells cells;
    std::vector<TableColumn> columns = ExportColumns(recording);
    cells.header = ExportHeader(recording, columns, "序号", "时间");
    for (const TableColumn& column : columns) cells.formats.push_back(ColumnNumberFormat(recording, column));
    cells.times.reserve(size_t(rows.rowCount));
    cells.values.reserve(size_t(rows.rowCount) * columns.size());
    RowCursor cursor(recording, rows);
    for (int32_t r = 0; r < rows.rowCount; ++r) {
        cursor.MoveTo(r);
        cells.times.push_back(FormatLocalTime(cursor.Time()));
        for (const TableColumn& column : columns) cells.values.push_back(DataNumber(recording, column, cursor).value);
    }
    return cells;
}

// The same workbook with libxlsxwriter alone.
bool WriteBare(const PreparedCells& cells, const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::string temporary = std::filesystem::temp_directory_path().string();
    options.tmpdir = temporary.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook) return false;
    lxw_format* formats[kNumberFormatCount];
    for (int i = 0; i < kNumberFormatCount; ++i) {
        formats[i] = workbook_add_format(workbook);
        format_set_num_format(formats[i], kNumberFormatCodes[i]);
    }
    const size_t columns = cells.formats.size();
    lxw_worksheet* sheet = nullptr;
    for (size_t i = 0; i < cells.times.size(); ++i) {
        if (i % kExcelRowsPerSheet == 0) {
            sheet = workbook_add_worksheet(workbook, nullptr);
            for (size_t c = 0; c < cells.header.size(); ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), cells.header[c].c_str(), nullptr);
            worksheet_set_column(sheet, 1, 1, kExcelTimeColumnWidth, nullptr);
        }
        lxw_row_t row = lxw_row_t(i % kExcelRowsPerSheet + 1);
        worksheet_write_number(sheet, row, 0, double(i + 1), nullptr);
        worksheet_write_string(sheet, row, 1, cells.times[i].c_str(), nullptr);
        const double* values = &cells.values[i * columns];
        for (size_t c = 0; c < columns; ++c)
            worksheet_write_number(sheet, row, lxw_col_t(c + 2), values[c], formats[int(cells.formats[c])]);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

struct Times {
    double cpu = 1e300;
    double wall = 1e300;
};

template <typename Work>
void Measure(Times& best, Work work) {
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    auto wallStart = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    best.cpu = std::min(best.cpu, double(cpuEnd.tv_sec - cpuStart.tv_sec) + 1e-9 * double(cpuEnd.tv_nsec - cpuStart.tv_nsec));
    best.wall = std::min(best.wall, wall.count());
}

// Lets the peak resident size start again from the present one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ExcelExportAgainstBareLoop(benchmark::State& state) {
    Recording recording;
    if (!test::OpenLargeRecording(recording, HistoryFile(), kChannels)) {
        state.SkipWithError("the recording did not open");
        return;
    }
    const RowSet rows = AllRows(recording);
    const PreparedCells cells = Prepare(recording, rows);
    ExcelExportRequest request;
    request.rows = rows;
    request.path = Folder().File("export.xlsx");
    request.rowNumberText = "序号";
    request.timeText = "时间";

    Times exported, bare;
    double peakMegabytes = 0;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::filesystem::remove(request.path);
            double before = bench::StatusKilobytes("VmRSS");
            ResetPeakMemory();
            Measure(exported, [&] {
                if (WriteExcelWorkbook(recording, request).status != ExcelExportStatus::Written)
                    state.SkipWithError("the export failed");
            });
            peakMegabytes = std::max(peakMegabytes, (bench::StatusKilobytes("VmHWM") - before) / 1024);
            Measure(bare, [&] {
                if (!WriteBare(cells, Folder().File("bare.xlsx"))) state.SkipWithError("the bare loop failed");
            });
        }
    }
    state.counters["rows"] = rows.rowCount;
    state.counters["export_cpu_s"] = exported.cpu;
    state.counters["bare_cpu_s"] = bare.cpu;
    state.counters["ratio_cpu"] = exported.cpu / bare.cpu;
    state.counters["export_wall_s"] = exported.wall;
    state.counters["bare_wall_s"] = bare.wall;
    state.counters["ratio_wall"] = exported.wall / bare.wall;
    state.counters["export_peak_MB"] = peakMegabytes;
    state.counters["xlsx_MB"] = double(std::filesystem::file_size(request.path)) / (1 << 20);
    std::filesystem::remove(request.path);
    std::filesystem::remove(Folder().File("bare.xlsx"));
}
BENCHMARK(BM_ExcelExportAgainstBareLoop)->Iterations(1)->Unit(benchmark::kSecond);

// The read-back of the written workbook against the whole export (which includes it), run after
// run: the median of the runs' ratios, and their spread.
void BM_ReadBackShareOfTheExport(benchmark::State& state) {
    Recording recording;
    if (!test::OpenLargeRecording(recording, HistoryFile(), kChannels)) {
        state.SkipWithError("the recording did not open");
        return;
    }
    ExcelExportRequest request;
    request.rows = AllRows(recording);
    request.path = Folder().File("readback.xlsx");
    const std::vector<uint64_t> sheetRows = {kExcelRowsPerSheet + 1, kRows - kExcelRowsPerSheet + 1};
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            Times exported, readBack;
            Measure(exported, [&] {
                if (WriteExcelWorkbook(recording, request).status != ExcelExportStatus::Written)
                    state.SkipWithError("the export failed");
            });
            Measure(readBack, [&] {
                if (!CheckWrittenWorkbook(request.path, sheetRows, nullptr)) state.SkipWithError("the read-back failed");
            });
            ratios.push_back(readBack.wall / exported.wall);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["readback_share_median"] = ratios[ratios.size() / 2];
    state.counters["readback_share_spread"] = ratios.back() - ratios.front();
    std::filesystem::remove(request.path);
}
BENCHMARK(BM_ReadBackShareOfTheExport)->Iterations(1)->Unit(benchmark::kSecond);

// The export's own share of a row: the cursor, the time text and the numbers, without the writing.
void BM_ExportRowsWithoutWriting(benchmark::State& state) {
    Recording recording;
    if (!test::OpenLargeRecording(recording, HistoryFile(), kChannels)) {
        state.SkipWithError("the recording did not open");
        return;
    }
    const RowSet rows = AllRows(recording);
    const std::vector<TableColumn> columns = ExportColumns(recording);
    for (auto _ : state) {
        RowCursor cursor(recording, rows);
        for (int32_t r = 0; r < rows.rowCount; ++r) {
            cursor.MoveTo(r);
            benchmark::DoNotOptimize(FormatLocalTime(cursor.Time()));
            for (const TableColumn& column : columns) benchmark::DoNotOptimize(DataNumber(recording, column, cursor));
        }
    }
    state.counters["rows"] = rows.rowCount;
}
BENCHMARK(BM_ExportRowsWithoutWriting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrb
