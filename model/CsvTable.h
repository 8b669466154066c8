#pragma once
// The data table's rows as CSV (RFC 4180: comma-separated, a field quoted when it holds a comma, a
// quote or a line break, lines ended by CR LF), in UTF-8, optionally after a byte-order mark so
// that spreadsheets read the Chinese texts. A header line, then per row its number, its time and
// one cell per column with the table's texts. Rows are written as they are walked, in chunks, so
// the memory does not grow with the row count. The curve's "export view as CSV" and qrbtool rows
// --format csv write through here, so the same rows give the same bytes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/RowSet.h"
#include "model/TableCells.h"

namespace qrb {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A CSV field quoted as RFC 4180 asks: in quotes, with quotes doubled, when it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);

struct CsvTable {
    RowSet rows;
    std::vector<TableColumn> columns;
    std::vector<std::string> header;  // the row-number and time texts, then one per column
    bool byteOrderMark = false;
    uint64_t rowLimit = UINT64_MAX;   // rows written at most
};

struct CsvProgress {
    std::function<void(uint64_t row, uint64_t rows)> row;  // now and then, before writing row `row`
    const std::atomic<bool>* cancel = nullptr;             // polled as often
};

enum class CsvStatus { Written, Cancelled, Failed };

// Writes the table to `write`, which takes the bytes in order and answers false when it could not
// (the writing then stops: Failed).
using CsvSink = std::function<bool(std::string_view bytes)>;
CsvStatus WriteCsv(const Recording& recording, const CsvTable& table, const CsvSink& write,
                   const CsvProgress& progress = {});

struct CsvFileResult {
    CsvStatus status = CsvStatus::Failed;
    uint64_t rows = 0;   // rows written
    std::string reason;  // why it failed: the system's words
};

// Writes the table into a file beside `path` and renames it over `path` only when it is complete:
// a cancelled or failed export leaves an earlier file at `path` as it was.
CsvFileResult WriteCsvFile(const Recording& recording, const CsvTable& table, const std::string& path,
                           const CsvProgress& progress = {});

}  // namespace qrb
