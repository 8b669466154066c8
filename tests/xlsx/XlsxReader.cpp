/*
 * Reads an .xlsx workbook back for tests. A zip wrapper streams each part through a Qt XML reader
 * in 64 KiB chunks, so every handler keeps its parse state outside the per-chunk callback because
 * an element may be split across two chunks. Styles and shared strings are read first. The
 * relationship list then maps each sheet's id to its part, and one SheetParser per sheet fills its
 * cells, with number formats resolved through the styles. A row filter drops cell contents while
 * rows are still counted, and a failed sheet part or an empty sheet list gives no workbook.
 */
#include "tests/xlsx/XlsxReader.h"

#include <unzip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace qrb::test {

namespace {

// The built-in number formats a workbook names by number only (those a writer may use).
std::string BuiltinFormat(int id) {
    switch (id) {
        case 0: return "General";
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 11: return "0.00E+00";
        case 49: return "@";
        // Ids not listed come back as a labelled placeholder, so id 14 gives "builtin 14" instead
        // of a format code.
        default: return "builtin " + std::to_string(id);
    }
}

// The parts of one open zip file, each read whole or streamed into an XML reader.
class ZipParts {
public:
    // unzOpen64 gives null when the file cannot be opened; IsOpen reports that, and the destructor
    // then has nothing to close.
    explicit ZipParts(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
    ~ZipParts() {
        if (zip_) unzClose(zip_);
    }
    bool IsOpen() const { return zip_ != nullptr; }

    // Feeds part `name` to `parse` chunk by chunk; false when the zip has no such part or the
    // part cannot be read. `parse` sees the reader after every chunk.
    bool Stream(const std::string& name, const std::function<void(QXmlStreamReader&)>& parse) {
        // If the part is missing or cannot be opened, parse is never called.
        if (unzLocateFile(zip_, name.c_str(), 0) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) return false;
        QXmlStreamReader xml;
        // One buffer is reused for every read; each read's byte count decides how much of it is
        // handed to the reader.
        std::vector<char> chunk(1 << 16);
        int got = 0;
        // unzReadCurrentFile returns the byte count, 0 at the end of the part and a negative value
        // on a read error, so the loop stops on either.
        while ((got = unzReadCurrentFile(zip_, chunk.data(), unsigned(chunk.size()))) > 0) {
            xml.addData(QByteArray(chunk.data(), got));
            parse(xml);
        }
        // got is 0 only when the loop reached the part's end, so a failed read counts as broken
        // even if closing succeeds.
        bool intact = unzCloseCurrentFile(zip_) == UNZ_OK && got == 0;
        return intact && !xml.hasError();
    }

private:
    unzFile zip_;
};

// Calls `element` for every start element the reader has; stops quietly at the end of the data
// fed so far (the rest follows with the next chunk).
template <typename OnElement>
void Elements(QXmlStreamReader& xml, OnElement element) {
    // When the data fed so far runs out, readNext reports a premature end and atEnd turns true;
    // adding the next chunk lets the reader resume where it stopped.
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) element(xml);
    }
}

// A missing attribute gives an empty string.
std::string Attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

// "BC12" → column 54, row 11 (both 0-based).
bool ParseReference(const std::string& reference, int& row, int& column) {
    size_t i = 0;
    column = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') column = column * 26 + (reference[i++] - 'A' + 1);
    // A reference with no capital letters, or with letters only, is rejected.
    if (i == 0 || i == reference.size()) return false;
    row = std::stoi(reference.substr(i)) - 1;
    column -= 1;
    // "A0" gives row -1 and is rejected.
    return row >= 0;
}

struct Styles {
    std::map<int, std::string> customFormats;  // numFmtId → code
    std::vector<int> cellFormats;              // cellXfs index → numFmtId

    std::string FormatOf(int style) const {
        // A style index outside cellXfs, or an empty cellXfs table, falls back to General.
        if (style < 0 || style >= int(cellFormats.size())) return "General";
        int id = cellFormats[size_t(style)];
        auto custom = customFormats.find(id);
        // A custom numFmt code wins over a built-in id of the same number.
        return custom != customFormats.end() ? custom->second : BuiltinFormat(id);
    }
};

Styles ReadStyles(ZipParts& zip) {
    Styles styles;
    bool inCellFormats = false;
    // The result is ignored, so a missing styles part leaves both tables empty and every cell's
    // format is General.
    zip.Stream("xl/styles.xml", [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            QXmlStreamReader::TokenType token = xml.readNext();
            // The flag lives outside the callback so it survives chunk boundaries, and it confines
            // xf elements to cellXfs (cellStyleXfs holds xf elements too).
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) inCellFormats = false;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("numFmt"))
                styles.customFormats[std::stoi(Attribute(xml, "numFmtId"))] = Attribute(xml, "formatCode");
            else if (xml.name() == QLatin1String("cellXfs")) inCellFormats = true;
            else if (inCellFormats && xml.name() == QLatin1String("xf"))
                styles.cellFormats.push_back(std::stoi(Attribute(xml, "numFmtId")));
        }
    });
    return styles;
}

std::vector<std::string> ReadSharedStrings(ZipParts& zip) {
    std::vector<std::string> strings;
    // Each si starts a new entry so the indexes match the cells' s values; several t runs in one
    // si are joined into one string.
    bool inText = false;
    zip.Stream("xl/sharedStrings.xml", [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) strings.emplace_back();
            else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t")) inText = true;
            else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("t")) inText = false;
            else if (token == QXmlStreamReader::Characters && inText && !strings.empty())
                strings.back() += xml.text().toString().toStdString();
        }
    });
    return strings;
}

// The sheets' names and parts, in workbook order.
std::vector<std::pair<std::string, std::string>> ReadSheetList(ZipParts& zip) {
    std::map<std::string, std::string> targets;  // relationship id → part
    zip.Stream("xl/_rels/workbook.xml.rels", [&](QXmlStreamReader& xml) {
        Elements(xml, [&](QXmlStreamReader& x) {
            if (x.name() == QLatin1String("Relationship")) {
                std::string target = Attribute(x, "Target");
                // Targets starting with "/" are package paths, others are relative to xl/:
                // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
                // "/xl/worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
                targets[Attribute(x, "Id")] = target.rfind("/", 0) == 0 ? target.substr(1) : "xl/" + target;
            }
        });
    });
    std::vector<std::pair<std::string, std::string>> sheets;
    zip.Stream("xl/workbook.xml", [&](QXmlStreamReader& xml) {
        Elements(xml, [&](QXmlStreamReader& x) {
            if (x.name() == QLatin1String("sheet")) {
                // The id attribute is looked up by namespace URI, so any prefix works; an id with
                // no relationship yields an empty part name.
                QString id = x.attributes().value(QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                                  QLatin1String("id")).toString();
                sheets.emplace_back(Attribute(x, "name"), targets[id.toStdString()]);
            }
        });
    });
    return sheets;
}

// Reads one sheet part: its cells (of the kept rows) and its column widths.
class SheetParser {
public:
    // References to the sheet, styles, shared strings and filter are kept, so all of them must
    // outlive the parser; ReadXlsx holds them for the whole stream.
    SheetParser(XlsxSheet& sheet, int index, const Styles& styles, const std::vector<std::string>& shared,
                const XlsxRowFilter& keep)
        : sheet_(sheet), index_(index), styles_(styles), shared_(shared), keep_(keep) {}

    void operator()(QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            QXmlStreamReader::TokenType token = xml.readNext();
            // While skipping, every token up to the row's end tag is dropped, cells included.
            if (skippingRow_) {
                skippingRow_ = !(token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row"));
                continue;
            }
            if (token == QXmlStreamReader::StartElement) Start(xml);
            else if (token == QXmlStreamReader::EndElement) End(xml);
            else if (token == QXmlStreamReader::Characters && inValue_) value_ += xml.text().toString().toStdString();
        }
    }

private:
    void Start(QXmlStreamReader& xml) {
        auto name = xml.name();
        if (name == QLatin1String("row")) {
            // A row not kept is only counted.
            int row = xml.attributes().value(QLatin1String("r")).toInt() - 1;
            // The row count grows even for skipped rows, so it gives the sheet's extent rather
            // than the kept rows.
            sheet_.rowCount = std::max(sheet_.rowCount, row + 1);
            // An empty filter keeps every row.
            skippingRow_ = keep_ && !keep_(index_, row);
        } else if (name == QLatin1String("col")) {
            int first = std::stoi(Attribute(xml, "min")), last = std::stoi(Attribute(xml, "max"));
            // col ranges are 1-based and inclusive: min 2, max 4 sets the widths of 0-based
            // columns 1, 2 and 3.
            for (int c = first; c <= last; ++c) sheet_.columnWidths[c - 1] = std::stod(Attribute(xml, "width"));
        } else if (name == QLatin1String("c")) {
            // A reference that does not parse leaves inCell_ false, so no value is collected and
            // End stores nothing.
            inCell_ = ParseReference(Attribute(xml, "r"), row_, column_);
            type_ = Attribute(xml, "t");
            std::string style = Attribute(xml, "s");
            cell_ = XlsxCell();
            // A cell without an s attribute uses style 0.
            cell_.numberFormat = styles_.FormatOf(style.empty() ? 0 : std::stoi(style));
            value_.clear();
        } else if (inCell_ && (name == QLatin1String("v") || name == QLatin1String("t"))) {
            // A v element and an inline string's t element both collect into value_.
            inValue_ = true;
        }
    }

    void End(QXmlStreamReader& xml) {
        auto name = xml.name();
        if (name == QLatin1String("v") || name == QLatin1String("t")) inValue_ = false;
        if (name != QLatin1String("c") || !inCell_) return;
        inCell_ = false;
        sheet_.rowCount = std::max(sheet_.rowCount, row_ + 1);
        // inlineStr and str keep the text as is, s is an index into the shared strings (out of
        // range gives empty text), and every other type is read as a number.
        if (type_ == "inlineStr" || type_ == "str") {
            cell_.text = value_;
        } else if (type_ == "s") {
            size_t i = std::stoul(value_);
            cell_.text = i < shared_.size() ? shared_[i] : std::string();
        } else {
            cell_.isNumber = true;
            cell_.number = std::stod(value_);
        }
        // A later cell with the same reference replaces the earlier one.
        sheet_.rows[row_][column_] = cell_;
    }

    XlsxSheet& sheet_;
    int index_;
    const Styles& styles_;
    const std::vector<std::string>& shared_;
    const XlsxRowFilter& keep_;
    bool inCell_ = false, inValue_ = false, skippingRow_ = false;
    int row_ = 0, column_ = 0;
    std::string type_, value_;
    XlsxCell cell_;
};

}  // namespace

// Null when the row or column has no stored cell, which includes every cell of a row the filter
// dropped.
const XlsxCell* XlsxSheet::Cell(int row, int column) const {
    auto r = rows.find(row);
    if (r == rows.end()) return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

std::optional<XlsxWorkbook> ReadXlsx(const std::string& path, const XlsxRowFilter& keep) {
    ZipParts zip(path);
    if (!zip.IsOpen()) return std::nullopt;
    Styles styles = ReadStyles(zip);
    std::vector<std::string> shared = ReadSharedStrings(zip);
    XlsxWorkbook workbook;
    // Sheets are added in workbook order, and each parser gets its sheet's index for the filter.
    for (const auto& [name, part] : ReadSheetList(zip)) {
        XlsxSheet& sheet = workbook.sheets.emplace_back();
        sheet.name = name;
        SheetParser parser(sheet, int(workbook.sheets.size()) - 1, styles, shared, keep);
        // std::ref hands over the parser itself rather than a copy, so its state carries from
        // chunk to chunk; any failed sheet discards the whole workbook.
        if (!zip.Stream(part, std::ref(parser))) return std::nullopt;
    }
    // A missing or empty sheet list gives no workbook.
    if (workbook.sheets.empty()) return std::nullopt;
    return workbook;
}

}  // namespace qrb::test
