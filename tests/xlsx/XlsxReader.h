#pragma once
// Reads an .xlsx workbook back for the tests: its sheets in order, their cells (text or number)
// with each cell's number format, and the column widths. A workbook is a zip of XML parts.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qrb::test {

struct XlsxCell {
    bool isNumber = false;
    double number = 0;
    std::string text;        // UTF-8, for text cells
    std::string numberFormat;  // the cell's format code; "General" when it has none
};

struct XlsxSheet {
    std::string name;
    int rowCount = 0;  // 1 + the last row index that holds a cell
    // Kept rows by row index (0-based), each with its cells by column index.
    std::map<int, std::map<int, XlsxCell>> rows;
    std::map<int, double> columnWidths;  // by 0-based column, as the sheet sets them

    const XlsxCell* Cell(int row, int column) const;
};

struct XlsxWorkbook {
    std::vector<XlsxSheet> sheets;
};

// Which rows to keep (sheet index, row index); all when empty. Rows not kept are still counted.
using XlsxRowFilter = std::function<bool(int sheet, int row)>;

// Reads the workbook at path; nothing when it is no readable workbook.
std::optional<XlsxWorkbook> ReadXlsx(const std::string& path, const XlsxRowFilter& keep = {});

}  // namespace qrb::test
