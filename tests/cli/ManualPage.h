#pragma once
// Reads a manual page's source (man(7) macros) as far as the tests hold it to a program's own
// usage: its sections and subsections, the usage lines of their synopses (.SY ... .YS) and the
// heads of their items (.TP), as the reader sees them without fonts and escapes.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qrb::test {

class ManualPage {
public:
    explicit ManualPage(const std::string& path) {
        std::ifstream in(path);
        std::string line, section, subsection;
        for (std::string* synopsis = nullptr; std::getline(in, line);) {
            if (line.starts_with(".\\\"")) continue;
            if (line.starts_with(".SH ")) {
                section = Unquoted(line.substr(4));
                subsection.clear();
                sectionOrder_.push_back(section);
            } else if (line.starts_with(".SS ")) {
                subsection = Unquoted(line.substr(4));
                subsections_[section].push_back(subsection);
            } else if (line.starts_with(".SY")) {
                Part& part = parts_[{section, subsection}];
                part.synopses.push_back(Text(line));
                synopsis = &part.synopses.back();
            } else if (line == ".YS") {
                synopsis = nullptr;
            } else if (synopsis) {
                *synopsis += ' ' + Text(line);
            } else if (takeHead_) {
                parts_[{section, subsection}].itemHeads.push_back(Text(line));
            } else {
                parts_[{section, subsection}].lines.push_back(line);
            }
            takeHead_ = line == ".TP";
        }
    }

    const std::vector<std::string>& Sections() const { return sectionOrder_; }
    std::vector<std::string> Subsections(const std::string& section) const { return Find(subsections_, section); }
    // "qrbtool rows FILE [--from T] ...": each synopsis of the (sub)section.
    std::vector<std::string> Synopses(const std::string& section, const std::string& subsection = "") const {
        return PartOf(section, subsection).synopses;
    }
    // "--from T", "0": the heads of the (sub)section's items.
    std::vector<std::string> ItemHeads(const std::string& section, const std::string& subsection = "") const {
        return PartOf(section, subsection).itemHeads;
    }
    // The (sub)section's other lines, macros and all.
    std::vector<std::string> Lines(const std::string& section, const std::string& subsection = "") const {
        return PartOf(section, subsection).lines;
    }

    // A line as the reader sees it: "-" for "\-", no font changes; a macro's arguments joined with
    // spaces (.B, .I, .SY), run together (.BI, .IR and the like) or in brackets (.OP).
    static std::string Text(const std::string& line) {
        std::string text;
        if (!line.starts_with(".")) {
            text = line;
        } else {
            const std::string macro = line.substr(1, line.find(' ') == std::string::npos ? line.npos : line.find(' ') - 1);
            const std::vector<std::string> args = Arguments(line);
            const bool alternating = macro.size() == 2 && macro != "SY" && macro != "OP";
            for (const std::string& a : args) text += (text.empty() || alternating ? "" : " ") + a;
            if (macro == "OP") text = '[' + text + ']';
        }
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\\-") == 0) plain += '-', ++i;
            else if (text.compare(i, 2, "\\f") == 0) i += 2;
            else if (text.compare(i, 4, "\\(dq") == 0) plain += '"', i += 3;
            else if (text.compare(i, 2, "\\ ") == 0) plain += ' ', ++i;
            else if (text.compare(i, 2, "\\&") == 0) ++i;
            else plain += text[i];
        }
        return plain;
    }

private:
    struct Part {
        std::vector<std::string> synopses, itemHeads, lines;
    };

    static std::string Unquoted(const std::string& text) {
        return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
    }
    // A macro line's arguments, split at spaces outside double quotes.
    static std::vector<std::string> Arguments(const std::string& line) {
        std::vector<std::string> args;
        std::string current;
        bool quoted = false, any = false;
        for (char c : line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' ') + 1)) {
            if (c == '"') quoted = !quoted, any = true;
            else if (c == ' ' && !quoted) {
                if (any) args.push_back(current);
                current.clear();
                any = false;
            } else current += c, any = true;
        }
        if (any) args.push_back(current);
        return args;
    }
    template <typename Map>
    static std::vector<std::string> Find(const Map& map, const std::string& key) {
        auto it = map.find(key);
        return it == map.end() ? std::vector<std::string>{} : it->second;
    }
    const Part& PartOf(const std::string& section, const std::string& subsection) const {
        static const Part none;
        auto it = parts_.find({section, subsection});
        return it == parts_.end() ? none : it->second;
    }

    std::vector<std::string> sectionOrder_;
    std::map<std::string, std::vector<std::string>> subsections_;
    std::map<std::pair<std::string, std::string>, Part> parts_;
    bool takeHead_ = false;
};

}  // namespace qrb::test
