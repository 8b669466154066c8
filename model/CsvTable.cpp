/*
 * Writes a recording's table as CSV: a header line, then one line per row holding the 1-based row
 * number, the row's time text and one cell per column. Fields with a comma, quote or line break
 * are quoted, and lines end in CRLF. LineBuffer gathers lines into chunks of about 64 KiB for the
 * sink. WriteCsv checks for cancellation and reports progress every 1,024 rows. WriteCsvFile
 * writes to a ReplacementFile's temporary path and commits only when every byte was written,
 * flushed and closed.
 */
#include "model/CsvTable.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "model/ReplacementFile.h"
#include "model/RowCursor.h"

namespace qrb {

namespace {

constexpr size_t kChunkBytes = size_t(1) << 16;
constexpr uint64_t kRowsBetweenChecks = 1024;

bool NeedsQuotes(std::string_view text) {
    // One pass over the text (find_first_of looks the set up once per character).
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

// Inner quotes are doubled inside the added quotes, so a"b,c becomes "a""b,c".
void AppendField(std::string& out, std::string_view text) {
    if (!NeedsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Lines gathered into chunks of about kChunkBytes before they go to the sink.
class LineBuffer {
public:
    // Room for half a chunk more, so the line that crosses kChunkBytes usually fits without a
    // reallocation.
    explicit LineBuffer(const CsvSink& write) : write_(write) { bytes_.reserve(kChunkBytes + kChunkBytes / 2); }

    void Append(std::string_view raw) { bytes_ += raw; }
    void Field(std::string_view text) {
        if (!lineStart_) bytes_ += ',';
        lineStart_ = false;
        AppendField(bytes_, text);
    }
    // The row number, as RowNumberText writes it, without a text of its own.
    void NumberField(uint64_t number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        Field(std::string_view(digits, size_t(end - digits)));
    }
    // The sink is called only once the buffer reaches kChunkBytes; false means the sink failed.
    bool EndLine() {
        bytes_ += "\r\n";
        lineStart_ = true;
        return bytes_.size() < kChunkBytes || Flush();
    }
    // An empty buffer never reaches the sink. The buffer is cleared even when the write fails.
    bool Flush() {
        const bool written = bytes_.empty() || write_(bytes_);
        bytes_.clear();
        return written;
    }

private:
    const CsvSink& write_;
    std::string bytes_;
    bool lineStart_ = true;
};

bool Cancelled(const CsvProgress& progress) {
    return progress.cancel && progress.cancel->load(std::memory_order_relaxed);
}

std::string SystemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

std::string CsvField(const std::string& text) {
    std::string field;
    AppendField(field, text);
    return field;
}

CsvStatus WriteCsv(const Recording& recording, const CsvTable& table, const CsvSink& write, const CsvProgress& progress) {
    LineBuffer out(write);
    if (table.byteOrderMark) out.Append(kUtf8ByteOrderMark);
    for (const std::string& text : table.header) out.Field(text);
    if (!out.EndLine()) return CsvStatus::Failed;
    // A negative rowCount gives no rows, and rowLimit caps the rest: a rowCount of 5,000 with a
    // limit of 1,000 writes 1,000 rows.
    const uint64_t rows = std::min<uint64_t>(uint64_t(std::max(table.rows.rowCount, 0)), table.rowLimit);
    RowCursor cursor(recording, table.rows);
    RowTimeTexts times;
    for (uint64_t row = 0; row < rows; ++row) {
        // This runs at rows 0, 1,024, 2,048 and so on, so a cancel is noticed within 1,024 rows.
        if (row % kRowsBetweenChecks == 0) {
            if (Cancelled(progress)) return CsvStatus::Cancelled;
            if (progress.row) progress.row(row, rows);
        }
        cursor.MoveTo(int32_t(row));
        out.NumberField(row + 1);
        out.Field(times.Text(cursor.Time()));
        for (const TableColumn& column : table.columns) out.Field(DataCell(recording, column, cursor).text);
        if (!out.EndLine()) return CsvStatus::Failed;
    }
    // A cancel that lands after the last row still returns Cancelled, and the buffered tail is
    // then never flushed.
    if (Cancelled(progress)) return CsvStatus::Cancelled;
    if (progress.row) progress.row(rows, rows);
    return out.Flush() ? CsvStatus::Written : CsvStatus::Failed;
}

CsvFileResult WriteCsvFile(const Recording& recording, const CsvTable& table, const std::string& path,
                           const CsvProgress& progress) {
    CsvFileResult result;
    ReplacementFile target(path);
    if (!target.Create()) {
        result.reason = target.Error();
        return result;
    }
    std::FILE* file = std::fopen(target.TemporaryPath().c_str(), "wb");
    if (!file) {
        result.reason = SystemMessage(errno);
        return result;
    }
    int error = 0;
    // The sink keeps fwrite's errno, so the failure can be described after WriteCsv returns.
    auto write = [&](std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
        error = errno;
        return false;
    };
    result.status = WriteCsv(recording, table, write, progress);
    // Flush and close always run, but their errno is kept only when no write error came first.
    if (std::fflush(file) != 0 && !error) error = errno;
    if (std::fclose(file) != 0 && !error) error = errno;
    if (result.status == CsvStatus::Written && error) result.status = CsvStatus::Failed;
    // The real path is replaced only after a complete, error-free write, never on cancel or
    // failure.
    if (result.status == CsvStatus::Written && !target.Commit()) {
        result.status = CsvStatus::Failed;
        result.reason = target.Error();
        return result;
    }
    // EIO stands in for a failure that left no errno, such as a short fwrite. A cancelled write
    // gets no reason.
    if (result.status == CsvStatus::Failed && result.reason.empty()) result.reason = SystemMessage(error ? error : EIO);
    // The same clamped count WriteCsv wrote.
    if (result.status == CsvStatus::Written) result.rows = std::min<uint64_t>(uint64_t(std::max(table.rows.rowCount, 0)), table.rowLimit);
    return result;
}

}  // namespace qrb
