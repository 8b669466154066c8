#pragma once
// qrbtool rows: the rows of the history data table of a file, as the data page would show them
// over a time range with a row step and an order (every channel counts as shown).
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/Tool.h"
#include "model/RowSet.h"

namespace qrb::cli {

enum class RowsFormat { Text, Csv, Json };

struct RowsOptions {
    std::optional<int64_t> from;   // the store's first time when absent
    std::optional<int64_t> to;     // the store's last time when absent
    uint32_t step = 1;
    bool descending = false;
    std::optional<uint64_t> limit; // rows printed; the row count stays the whole count
    RowsFormat format = RowsFormat::Text;
    bool byteOrderMark = false;    // CSV only: the UTF-8 byte-order mark first
};

// Reads the options of a parsed command line; false with a message on a usage error.
bool ReadRowsOptions(const Arguments& args, RowsOptions& options, std::string& error);

// The data table's rows for the options' range, step and order.
RowSet TableRows(const HistoryStore& store, const RowsOptions& options);

// Writes the rows of a loaded recording in the chosen format.
void WriteRows(const Recording& recording, const RowsOptions& options, std::ostream& out);

}  // namespace qrb::cli
