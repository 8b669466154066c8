/*
 * Reads a finished xlsx back through minizip's unzip interface to confirm it reached the disk
 * whole. Zip owns the open archive and decompresses one named part at a time in 256 KiB pieces,
 * handing each piece to a callback while KeepEnd keeps the part's last 64 bytes.
 * CheckWrittenWorkbook first reads every part outside xl/worksheets/ and requires its XML and
 * .rels parts to end in '>', then reads sheet1.xml, sheet2.xml … in order, feeding each through a
 * RowCounter that accepts only row numbers running 1, 2, 3 …. Every failure goes through Fail,
 * which fills the caller's optional problem text and returns false.
 */
#include "export/WrittenWorkbook.h"

#include <unzip.h>

#include <array>
#include <functional>
#include <string_view>

namespace qrb {

namespace {

constexpr std::string_view kRowStart = "<row r=\"";
constexpr size_t kChunkBytes = 256 * 1024;

// The rows of a sheet's XML, fed in pieces as it is decompressed: their numbers must run 1, 2, 3 …
class RowCounter {
public:
    bool Feed(std::string_view piece) {
        carry_.append(piece);
        std::string_view text = carry_;
        // `kept` is how much of carry_ may be dropped after this piece; starting it at the size
        // minus the marker's length keeps the last few bytes, so a marker split across two pieces
        // is found once the next piece is appended.
        size_t at = 0, kept = text.size() > kRowStart.size() ? text.size() - kRowStart.size() : 0;
        while ((at = text.find(kRowStart, at)) != std::string_view::npos) {
            const size_t digits = at + kRowStart.size();
            const size_t quote = text.find('"', digits);
            if (quote == std::string_view::npos) {  // the number goes on in the next piece
                // Example: carry ends in `<row r="12` with no quote yet, so everything from `<row`
                // on stays in carry_ and is parsed again, whole, with the next piece.
                kept = at;
                break;
            }
            uint64_t number = 0;
            for (size_t i = digits; i < quote; ++i) {
                // A sign, space or any other non-digit between the quotes fails the whole sheet;
                // an empty number gives 0, which the next check rejects.
                if (text[i] < '0' || text[i] > '9') return false;
                number = number * 10 + uint64_t(text[i] - '0');
            }
            // Example: rows 1, 2, 4 fail at 4, because rows_ is 2 and only 3 is accepted.
            if (number != rows_ + 1) return false;
            ++rows_;
            // Resuming at the quote and moving `kept` past it means a counted row is neither
            // counted again in this piece nor kept for the next.
            at = quote;
            kept = std::max(kept, quote + 1);
        }
        carry_.erase(0, std::min(kept, carry_.size()));
        return true;
    }
    uint64_t Rows() const { return rows_; }

private:
    std::string carry_;
    uint64_t rows_ = 0;
};

// The last bytes of a part, kept as its pieces pass.
void KeepEnd(std::string& end, std::string_view piece) {
    constexpr size_t kKept = 64;
    // A piece of 64 bytes or more replaces the kept end outright; a shorter one is appended and
    // the front trimmed, e.g. 40 kept plus 30 new is 70, so the first 6 go.
    if (piece.size() >= kKept) {
        end.assign(piece.substr(piece.size() - kKept));
        return;
    }
    end.append(piece);
    if (end.size() > kKept) end.erase(0, end.size() - kKept);
}

class Zip {
public:
    // unzOpen64 gives null when the file is no readable zip; callers test IsOpen before Read or
    // Names, which use the handle unchecked.
    explicit Zip(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
    ~Zip() {
        if (zip_) unzClose(zip_);
    }
    bool IsOpen() const { return zip_ != nullptr; }

    // Decompresses part `name` piece by piece into `take`; false when the part is missing or
    // damaged (its checksum is checked at the end), or when `take` refuses a piece. `end` gets the
    // part's last bytes.
    bool Read(const std::string& name, const std::function<bool(std::string_view)>& take, std::string& end) {
        if (unzLocateFile(zip_, name.c_str(), 0) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) return false;
        std::string buffer(kChunkBytes, '\0');
        int got = 0;
        bool taken = true;
        end.clear();
        // The loop ends when `take` refuses a piece, when the read returns 0 at the part's end, or
        // when it returns a negative error.
        while (taken && (got = unzReadCurrentFile(zip_, buffer.data(), unsigned(buffer.size()))) > 0) {
            const std::string_view piece(buffer.data(), size_t(got));
            taken = take(piece);
            KeepEnd(end, piece);
        }
        // got is 0 only when reading reached the end normally; closing the part is where minizip
        // reports a checksum mismatch.
        const bool intact = unzCloseCurrentFile(zip_) == UNZ_OK && got == 0;
        return taken && intact;
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int at = unzGoToFirstFile(zip_); at == UNZ_OK; at = unzGoToNextFile(zip_)) {
            std::array<char, 512> name{};
            // A name whose file info cannot be read is left out of the list.
            if (unzGetCurrentFileInfo64(zip_, nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK)
                names.emplace_back(name.data());
        }
        return names;
    }

private:
    unzFile zip_;
};

bool EndsWith(std::string_view text, std::string_view tail) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool Fail(std::string* problem, std::string what) {
    if (problem) *problem = std::move(what);
    return false;
}

}  // namespace

bool CheckWrittenWorkbook(const std::string& path, const std::vector<uint64_t>& sheetRows, std::string* problem) {
    Zip zip(path);
    if (!zip.IsOpen()) return Fail(problem, "the workbook is no readable zip file");
    std::string end;
    for (const std::string& name : zip.Names()) {
        // A prefix test: sheet parts are read in the second loop instead, under the names the
        // expected row counts give them.
        if (name.rfind("xl/worksheets/", 0) == 0) continue;  // below, row by row
        // The callback accepts every piece, so only decompression and the checksum decide here;
        // `end` is refilled for each part.
        if (!zip.Read(name, [](std::string_view) { return true; }, end)) return Fail(problem, name + " is damaged");
        if (name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels")) && !EndsWith(end, ">"))
            return Fail(problem, name + " is cut short");
    }
    for (size_t i = 0; i < sheetRows.size(); ++i) {
        const std::string name = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        RowCounter rows;
        if (!zip.Read(name, [&rows](std::string_view piece) { return rows.Feed(piece); }, end))
            return Fail(problem, name + " is missing, damaged or has rows out of order");
        // The count and the closing tag must both hold: a sheet cut inside a row keeps its earlier
        // rows in order but misses the tag or some rows.
        if (rows.Rows() != sheetRows[i] || !EndsWith(end, "</worksheet>"))
            return Fail(problem, name + " holds " + std::to_string(rows.Rows()) + " of its " +
                                     std::to_string(sheetRows[i]) + " rows");
    }
    return true;
}

}  // namespace qrb
