/*
 * Writes a recording's rows into an xlsx workbook through libxlsxwriter. WorkbookWriter::Run
 * creates the replacement target and opens the workbook on its temporary path with one number
 * format per data column. It then adds a sheet every rowsPerSheet rows and writes each row through
 * a RowCursor. Close compresses the workbook, reads the file back against the expected rows of
 * each sheet, and only then commits it over the target. Each failure or cancel goes through
 * Finish, which discards the temporary file; result_ gathers the counts and reasons Run returns.
 */
#include "export/ExcelWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/Recording.h"
#include "model/ReplacementFile.h"
#include "model/RowCursor.h"
#include "model/TableCells.h"
#include "export/WrittenWorkbook.h"

namespace qrb {

namespace {

constexpr lxw_col_t kRowNumberColumn = 0;
constexpr lxw_col_t kTimeColumn = 1;
constexpr lxw_col_t kFirstDataColumn = 2;

// Falls back to /tmp when the system reports no temporary directory.
std::string SystemTemporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

// One workbook being written into a temporary file beside the target.
class WorkbookWriter {
public:
    WorkbookWriter(const Recording& recording, const ExcelExportRequest& request, const ExcelExportProgress& progress)
        : recording_(recording),
          request_(request),
          progress_(progress),
          target_(request.path),
          columns_(ExportColumns(recording)),
          header_(ExportHeader(recording, columns_, request.rowNumberText, request.timeText)),
          temporaryFolder_(request.temporaryFolder.empty() ? SystemTemporaryFolder() : request.temporaryFolder) {}

    ~WorkbookWriter() {
        // A workbook not closed is dropped with its scratch files; nothing is written.
        if (workbook_) lxw_workbook_free(workbook_);
    }

    ExcelExportResult Run() {
        // A negative row count counts as 0, the rows written are capped at maxRows, and a
        // rowsPerSheet of 0 is taken as 1 so the modulo below never divides by zero.
        result_.rowsTotal = uint64_t(std::max(request_.rows.rowCount, 0));
        const uint64_t rows = std::min<uint64_t>(result_.rowsTotal, request_.maxRows);
        const uint32_t perSheet = std::max<uint32_t>(request_.rowsPerSheet, 1);
        result_.temporaryFolder = temporaryFolder_;
        if (!target_.Create()) return Failed(target_.Error(), target_.ErrorNumber());
        if (!Open()) return result_;
        RowCursor cursor(recording_, request_.rows);
        for (uint64_t i = 0; i < rows; ++i) {
            if (Cancelled()) return Finish(ExcelExportStatus::Cancelled);
            // A sheet starts at rows 0, perSheet, 2 × perSheet …; with 500,000 per sheet, row
            // 500,000 opens the second sheet.
            if (i % perSheet == 0 && !AddSheet()) return result_;
            if (progress_.row) progress_.row(i, rows);
            cursor.MoveTo(int32_t(i));
            // Data rows start at sheet row 1, under the header. With 500,000 per sheet, index
            // 500,001 goes to row 2 of the second sheet, and its number cell reads 500,002.
            if (!WriteRow(cursor, lxw_row_t(i % perSheet + 1), i)) return result_;
            // Counts only rows written whole, so after a failure it tells how many rows were
            // completed.
            result_.rowsWritten = i + 1;
        }
        // A row set without rows still gives a sheet with its header.
        if (rows == 0 && !AddSheet()) return result_;
        return Close(SheetRows(rows, perSheet));
    }

private:
    bool Cancelled() const { return progress_.cancel && progress_.cancel->load(std::memory_order_relaxed); }

    ExcelExportResult Failed(const std::string& reason, int errorNumber = 0) {
        result_.reason = reason;
        result_.errorNumber = errorNumber;
        return Finish(ExcelExportStatus::Failed);
    }

    // The rows of each sheet, its header included.
    static std::vector<uint64_t> SheetRows(uint64_t rows, uint32_t perSheet) {
        // With 1,200,000 rows at 500,000 per sheet this gives 500,001, 500,001 and 200,001. With 0
        // rows it still gives one entry of 1, for the sheet with only a header.
        std::vector<uint64_t> sheets;
        for (uint64_t first = 0; first < rows || sheets.empty(); first += perSheet)
            sheets.push_back(1 + std::min<uint64_t>(perSheet, rows - std::min(first, rows)));
        return sheets;
    }

    // Records the library's words for the error and returns false, so callers can return its
    // result directly.
    bool Fail(lxw_error error) {
        Failed(lxw_strerror(error));
        return false;
    }

    ExcelExportResult Finish(ExcelExportStatus status) {
        result_.status = status;
        // Any outcome but Written discards the temporary file and leaves the target as it was.
        if (status != ExcelExportStatus::Written) target_.Discard();
        return result_;
    }

    bool Open() {
        lxw_workbook_options options{};
        // Constant-memory mode writes each row out as it goes, so rows must be written in order.
        // tmpdir points into temporaryFolder_, which lives as long as the writer.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = temporaryFolder_.data();
        options.use_zip64 = LXW_FALSE;
        workbook_ = workbook_new_opt(target_.TemporaryPath().c_str(), &options);
        // The library gives no reason for a failed open, so it is reported as a memory failure.
        if (!workbook_) return Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        // One format per number format code, shared by every column that uses that code.
        lxw_format* formats[kNumberFormatCount] = {};
        for (int i = 0; i < kNumberFormatCount; ++i) {
            formats[i] = workbook_add_format(workbook_);
            if (!formats[i]) return Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
            format_set_num_format(formats[i], kNumberFormatCodes[i]);
        }
        // A column's cells all share its number format.
        for (const TableColumn& column : columns_)
            columnFormats_.push_back(formats[int(ColumnNumberFormat(recording_, column))]);
        return true;
    }

    bool AddSheet() {
        // With a null name the library names the sheets itself, one after another.
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
        // In constant-memory mode a sheet lives in a scratch file of the temporary folder.
        if (!sheet_) {
            Failed(std::string(lxw_strerror(LXW_ERROR_CREATING_TMPFILE)) + " (" + temporaryFolder_ + ")");
            return false;
        }
        for (size_t column = 0; column < header_.size(); ++column)
            if (!Check(worksheet_write_string(sheet_, 0, lxw_col_t(column), header_[column].c_str(), nullptr))) return false;
        // Only the time column gets a width, kExcelTimeColumnWidth characters.
        return Check(worksheet_set_column(sheet_, kTimeColumn, kTimeColumn, kExcelTimeColumnWidth, nullptr));
    }

    bool WriteRow(const RowCursor& cursor, lxw_row_t row, uint64_t index) {
        if (!Check(worksheet_write_number(sheet_, row, kRowNumberColumn, double(index + 1), nullptr))) return false;
        const std::string_view time = times_.Text(cursor.Time());  // ends in the text's own '\0'
        if (!Check(worksheet_write_string(sheet_, row, kTimeColumn, time.data(), nullptr))) return false;
        for (size_t i = 0; i < columns_.size(); ++i) {
            const NumericCell cell = DataNumber(recording_, columns_[i], cursor);
            // Only the cell's value is written; the column's format decides how it shows.
            if (!Check(worksheet_write_number(sheet_, row, kFirstDataColumn + lxw_col_t(i), cell.value, columnFormats_[i])))
                return false;
        }
        return true;
    }

    // True on success; otherwise the error is recorded and the result is false.
    bool Check(lxw_error error) { return error == LXW_NO_ERROR || Fail(error); }

    ExcelExportResult Close(const std::vector<uint64_t>& sheetRows) {
        if (progress_.closing) progress_.closing();
        // errno is cleared first so that only an error set during the close is read after it.
        errno = 0;
        lxw_error error = workbook_close(workbook_);
        const int systemError = errno;
        workbook_ = nullptr;  // closed and freed, whatever the result
        if (error != LXW_NO_ERROR) {
            // The library's words do not say why a file operation failed; the system's last may.
            const bool lackOfRoom = systemError == ENOSPC || systemError == EDQUOT;
            // Only a full disk or an exceeded quota marks the result incomplete and passes the
            // system's error number on.
            result_.incomplete = lackOfRoom;
            return Failed(lxw_strerror(error), lackOfRoom ? systemError : 0);
        }
        // A cancel that came while the sheets were compressed still keeps the earlier file.
        if (Cancelled()) return Finish(ExcelExportStatus::Cancelled);
        std::string problem;
        // Reading the file back catches sheets cut short by a full disk, which the close does not
        // report.
        if (!CheckWrittenWorkbook(target_.TemporaryPath(), sheetRows, &problem)) {
            result_.incomplete = true;
            return Failed("the workbook was not written whole (" + problem + "); the temporary folder " +
                          temporaryFolder_ + " or the target's disk may be full");
        }
        // Commit puts the checked file at the target; if it fails, the target's error and number
        // are reported.
        if (!target_.Commit()) return Failed(target_.Error(), target_.ErrorNumber());
        return Finish(ExcelExportStatus::Written);
    }

    const Recording& recording_;
    const ExcelExportRequest& request_;
    const ExcelExportProgress& progress_;
    ReplacementFile target_;
    std::vector<TableColumn> columns_;
    std::vector<std::string> header_;
    std::string temporaryFolder_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<lxw_format*> columnFormats_;  // one per data column
    RowTimeTexts times_;
    ExcelExportResult result_;
};

}  // namespace

ExcelExportResult WriteExcelWorkbook(const Recording& recording, const ExcelExportRequest& request,
                                     const ExcelExportProgress& progress) {
    // One writer per call; its destructor frees a workbook that an early return left open.
    return WorkbookWriter(recording, request, progress).Run();
}

std::string ExcelDefaultFileName(const Recording& recording, const RowSet& rows) {
    // The first sample's local time with every ':' turned into '_', since colons are not allowed
    // in file names on some systems: "12:30:05" becomes "12_30_05".
    std::string name = FormatLocalTime(recording.history.TimeOfSample(SampleNumber(rows.firstSample)));
    std::replace(name.begin(), name.end(), ':', '_');
    return name;
}

}  // namespace qrb
