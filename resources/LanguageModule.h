#pragma once
// A language resource file (lang_eng.qrbres, ...): the texts of one interface language under the
// same numbers as the built-in Simplified Chinese set.
//
// The file is UTF-8 text in sections:
//   [Version]     FileDescription=..., FileVersion=...
//   [Strings]     <string number>=<text>
//   [Menu 128]    <command number>=<item text>, popup.<name>=<popup text>
//   [Dialog 100]  caption=<title>, font=<family>,<points>, <control number>=<text>
// Lines starting with '#' or ';' are comments. A value may be put in double quotes to keep
// leading or trailing spaces; "\t", "\n" and "\\" are escapes.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qrb {

class LanguageModule {
public:
    // Reads the file; false (and nothing loaded) when it is missing, unreadable or too large.
    bool Load(const std::string& path);
    void Parse(std::string_view text);
    void Clear() { sections_.clear(); loaded_ = false; }
    bool IsLoaded() const { return loaded_; }

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::optional<std::string> String(int id) const { return Value("strings", std::to_string(id)); }
    std::optional<std::string> MenuText(int menuId, std::string_view key) const {
        return Value("menu " + std::to_string(menuId), key);
    }
    std::optional<std::string> DialogText(int dialogId, std::string_view key) const {
        return Value("dialog " + std::to_string(dialogId), key);
    }
    // "FileDescription" or "FileVersion"; empty when the file has none.
    std::string VersionValue(std::string_view name) const { return Value("version", name).value_or(""); }

    // Section names are kept in lower case.
    const std::map<std::string, std::map<std::string, std::string>>& Sections() const { return sections_; }

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
    bool loaded_ = false;
};

}  // namespace qrb
