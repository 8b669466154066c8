#include "cli/Tool.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <ostream>
#include <string_view>

#include "resources/BuiltinStrings.h"

namespace qrb::cli {

bool Arguments::Parse(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                      const std::vector<std::string>& flags, std::string& error) {
    auto contains = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (contains(valueOptions, a)) {
                if (i + 1 >= args.size()) {
                    error = "option " + a + " needs a value";
                    return false;
                }
                values_.emplace_back(a, args[++i]);
            } else if (contains(flags, a)) {
                flags_.push_back(a);
            } else {
                error = "unknown option " + a;
                return false;
            }
        } else {
            positionals_.push_back(a);
        }
    }
    return true;
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->first == option) return it->second;
    return std::nullopt;
}

bool Arguments::Flag(const std::string& flag) const {
    return std::find(flags_.begin(), flags_.end(), flag) != flags_.end();
}

std::optional<int64_t> ParseTimeArgument(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t digits = (text[0] == '-') ? 1 : 0;
    if (digits < text.size() && std::all_of(text.begin() + long(digits), text.end(), ::isdigit)) {
        try {
            return std::stoll(text);
        } catch (...) {
            return std::nullopt;
        }
    }
    struct tm local{};
    char rest = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                        &local.tm_hour, &local.tm_min, &local.tm_sec, &rest);
    if (n != 6) return std::nullopt;
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60 || local.tm_hour < 0 || local.tm_min < 0 || local.tm_sec < 0)
        return std::nullopt;
    const struct tm asked = local;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    time_t t = std::mktime(&local);
    // mktime moves an impossible date (30 February) to a real one: refuse it instead.
    if (t == time_t(-1) || local.tm_year + 1900 != asked.tm_year || local.tm_mon + 1 != asked.tm_mon ||
        local.tm_mday != asked.tm_mday)
        return std::nullopt;
    return int64_t(t);
}

bool ReadTimeSpan(const Arguments& args, std::optional<int64_t>& from, std::optional<int64_t>& to, std::string& error,
                  BadTimeText wording) {
    for (const char* name : {"--from", "--to"}) {
        std::optional<std::string> text = args.Value(name);
        if (!text) continue;
        std::optional<int64_t> time = ParseTimeArgument(*text);
        if (!time) {
            error = (wording == BadTimeText::NamingOption ? std::string("bad time for ") + name + ": " : "not a time: ") +
                    *text;
            return false;
        }
        (std::string_view(name) == "--from" ? from : to) = time;
    }
    return true;
}

int UsageError(std::ostream& err, const std::string& error, const char* usage) {
    if (!error.empty()) err << error << '\n';
    err << usage << '\n';
    return kExitUsage;
}

std::string LoadMessage(LoadResult result) { return BuiltinString(LoadResultMessageId(result)); }

bool LoadForTool(Recording& recording, const std::string& path, std::ostream& err, LoadResult* result,
                 FileAccess access) {
    LoadResult r = LoadRecording(recording, path, access);
    if (result) *result = r;
    if (LoadResultIsFatal(r)) {
        if (r == LoadResult::NotOpened && recording.container.lastError == EWOULDBLOCK)
            err << path << ": the file is open in the program; close it there first\n";
        else
            err << LoadMessage(r) << '\n';
        return false;
    }
    return true;
}

namespace {

void Usage(std::ostream& err) {
    err << "usage: qrbtool [--codepage NAME] COMMAND ...\n"
           "  info FILE [--json]                       what the history file holds\n"
           "  rows FILE [--from T] [--to T] [--step N] [--desc] [--limit N] [--format text|csv|json]\n"
           "                                           the rows of the history data table\n"
           "  labels FILE list [--json]                the time labels kept in the file\n"
           "  labels FILE add T TEXT | remove INDEX | clear\n"
           "                                           change them (written into the file at once)\n"
           "  segment FILE OUT [--from T] [--to T]     export a time span to a new history file\n"
           "  demo OUT.QRB                             write a demo recording\n"
           "  stats FILE [--from T] [--to T] [--json]  peak, valley and average of every channel\n"
           "  render FILE OUT.png [--width W] [--height H] [--from T] [--to T] [--settings INI]\n"
           "                                           the curve page's picture (default 1200 x 700)\n"
           "  xlsx FILE OUT.xlsx [--from T] [--to T] [--step N] [--desc] [--hide LIST]\n"
           "                                           the Excel export of the table's rows; LIST: channels\n"
           "                                           (from 1, comma-separated) left out\n"
           "  print FILE OUT.pdf --page curve|table [--from T] [--to T] [--step N] [--desc] [--hide LIST]\n"
           "        [--settings INI]                   the printed curve page or table pages as a PDF\n"
           "T: seconds since 1970 UTC, or local time \"YYYY-MM-DD HH:MM:SS\"\n";
}

using Command = std::function<int(const std::vector<std::string>&, ToolStreams)>;

const std::vector<std::pair<std::string, Command>>& Commands() {
    static const std::vector<std::pair<std::string, Command>> commands = {
        {"info", RunInfo},
        {"rows", RunRows},
        {"labels", RunLabels},
        {"segment", RunSegment},
        {"demo", RunDemo},
        {"stats", RunStats},
        {"render", RunRender},
        {"xlsx", RunXlsx},
        {"print", RunPrint},
    };
    return commands;
}

}  // namespace

int RunTool(const std::vector<std::string>& argsIn, ToolStreams io) {
    std::vector<std::string> args;
    // --codepage applies to every command, wherever it stands.
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--codepage") {
            if (i + 1 >= argsIn.size()) {
                Usage(io.err);
                return kExitUsage;
            }
            const std::string& name = argsIn[++i];
            if (!IsKnownCodePage(name)) {
                io.err << "unknown code page " << name << '\n';
                return kExitUsage;
            }
            SetCodePage(name);
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) {
        Usage(io.err);
        return kExitUsage;
    }
    for (const auto& [name, run] : Commands()) {
        if (name == args[0]) return run(std::vector<std::string>(args.begin() + 1, args.end()), io);
    }
    io.err << "unknown command " << args[0] << '\n';
    Usage(io.err);
    return kExitUsage;
}

}  // namespace qrb::cli
