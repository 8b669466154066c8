#pragma once
// The Excel export's workbook: the rows of the data table (the same samples, step and order)
// written with libxlsxwriter in its constant-memory mode. Widget-free: the export dialog runs it
// on a worker thread, qrbtool xlsx runs it directly.
//
// Layout: sheets of a header row and at most 500,000 data rows, 5,000,000 data rows in all. Row i
// holds the number i + 1 (counting on across sheets), the sample's local time as text and one
// number per shown channel (with its F0 column after it when it has one, and the total F0 column
// last when the last channel is shown), each with the number format of its column.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "model/RowSet.h"

namespace qrb {

class Recording;

inline constexpr uint32_t kExcelRowsPerSheet = 500'000;
inline constexpr uint32_t kExcelMaxRows = 5'000'000;
inline constexpr double kExcelTimeColumnWidth = 20;  // characters

struct ExcelExportRequest {
    RowSet rows;                  // descending, rowStep, firstSample, lastSample, rowCount
    std::string path;             // the workbook; an earlier file there is replaced only when complete
    std::string rowNumberText;    // header of column 0 (text 101 of the interface language)
    std::string timeText;         // header of column 1 (text 104)
    std::string temporaryFolder;  // the library's scratch files; the system's temporary folder when empty
    uint32_t rowsPerSheet = kExcelRowsPerSheet;
    uint32_t maxRows = kExcelMaxRows;
};

// What the writer reports while it works, from the thread it runs on.
struct ExcelExportProgress {
    std::function<void(uint64_t row, uint64_t rows)> row;  // before writing row `row` of `rows`
    std::function<void()> closing;  // the sheets are being compressed into the file (no progress of its own)
    const std::atomic<bool>* cancel = nullptr;  // polled before every row and after the compression
};

enum class ExcelExportStatus { Written, Cancelled, Failed };

struct ExcelExportResult {
    ExcelExportStatus status = ExcelExportStatus::Failed;
    uint64_t rowsWritten = 0;
    uint64_t rowsTotal = 0;  // the row set's rows; more than rowsWritten when the cap cut them
    std::string reason;      // why it failed: the library's or the system's words
    int errorNumber = 0;     // the system's error code behind a failure, when one is known
    bool incomplete = false;  // the workbook read back was not whole (a full disk or temporary folder)
    std::string temporaryFolder;  // the library's scratch folder
};

// Writes the workbook. Only a complete workbook replaces the file at request.path: the written
// file is read back before (see WrittenWorkbook.h), so that a full disk or temporary folder, which
// the library does not notice, fails the export. A cancelled or failed export leaves no file of its
// own behind. The recording is only read.
ExcelExportResult WriteExcelWorkbook(const Recording& recording, const ExcelExportRequest& request,
                                     const ExcelExportProgress& progress = {});

// The export's default file name: the time of the row set's first sample as local time
// "%Y-%m-%d %H_%M_%S" (the first in time order, whatever the order of the rows).
std::string ExcelDefaultFileName(const Recording& recording, const RowSet& rows);

}  // namespace qrb
