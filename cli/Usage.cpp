/*
 * Builds qrbtool's help texts from CommandUsage and OptionUsage records. FormsPieces splits a
 * command into usage forms made of unbreakable pieces: the name, the argument words, and bracketed
 * option heads. UsageForms joins those pieces with single spaces, UsageLines wraps them after
 * "usage: qrbtool", and WriteOverview lists them beside each summary. Wrap fills lines up to 79
 * columns, and WriteItem starts a text at a fixed column after its head. WriteCommandHelp lines up
 * a command's options and the global options at one shared column.
 */
#include "cli/Usage.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace qrb::cli {

// constinit initialises these before any dynamic initialiser runs, so a command usage built at
// start-up never copies an unset option.
constinit const OptionUsage kFromOption{"--from", "T", "start of the time span (default: the first sample)"};
constinit const OptionUsage kToOption{"--to", "T", "end of the time span (default: the last sample)"};
constinit const OptionUsage kStepOption{"--step", "N", "one row every N samples (default 1)"};
constinit const OptionUsage kDescendingOption{"--desc", nullptr, "the newest row first"};
constinit const OptionUsage kHideOption{"--hide", "LIST", "channels left out: their numbers from 1, comma-separated"};
constinit const OptionUsage kSettingsOption{"--settings", "INI",
                                  "the display and print settings and the language of this settings file "
                                  "(QRB-Config.ini) instead of the defaults"};
constinit const OptionUsage kJsonOption{"--json", nullptr, "JSON instead of text"};
constinit const OptionUsage kEnvelopeOption{"--envelope", nullptr,
                                  "the curves with their min/max envelope: each column spans every sample it "
                                  "covers (the settings file's option does not count)"};

// The trailing false, true make --link optional and repeatable, so its usage piece reads "[--link
// FILE]...".
constinit const OptionUsage kLinkOption{"--link", "FILE",
                                  "a further file of the same recorder, read with FILE as one recording "
                                  "(files in any order; where two overlap, the later one supplies the overlap); "
                                  "may be given more than once",
                                  false, true};

// The function-local static is built on the first call and returned by reference each time after.
// Its order is the order in which the help lists these options.
const std::vector<OptionUsage>& GlobalOptions() {
    static const std::vector<OptionUsage> options = {
        {"--codepage", "NAME", "8-bit code page of the texts (default GBK)"},
        {"--help", nullptr, "this help, or a command's after it"},
        {"--version", nullptr, "qrbtool's version"},
    };
    return options;
}

namespace {

// Wrap breaks before any word that would make a line longer than 79 characters.
constexpr size_t kWidth = 79;
constexpr size_t kOverviewColumn = 43;  // where the overview's summaries start

const char* const kTimeFormats = "T: seconds since 1970 UTC, or local time \"YYYY-MM-DD HH:MM:SS\" (TZ applies)";

// An option with a value, such as --from with T, gives "--from T". A flag such as --json gives
// only its name.
std::string OptionHead(const OptionUsage& option) {
    return option.value ? std::string(option.name) + ' ' + option.value : std::string(option.name);
}

// Splitting on whitespace collapses runs of spaces, and blank text gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Each usage line's pieces, the ones a line breaks between: the command's name, each argument,
// each option with its value (on the first line only).
std::vector<std::vector<std::string>> FormsPieces(const CommandUsage& command) {
    // Form 0 takes the command's arguments and every option. Each further form takes one moreForms
    // entry and no options, so i runs up to and including moreForms.size(). A command with no
    // moreForms gets exactly one form.
    std::vector<std::vector<std::string>> forms;
    for (size_t i = 0; i <= command.moreForms.size(); ++i) {
        std::vector<std::string> pieces{command.name};
        for (std::string& word : Words(i == 0 ? command.arguments : command.moreForms[i - 1]))
            pieces.push_back(std::move(word));
        if (i == 0)
            for (const OptionUsage& option : command.options)
                pieces.push_back((option.required ? OptionHead(option) : '[' + OptionHead(option) + ']') +
                                 (option.repeatable ? "..." : ""));
        forms.push_back(std::move(pieces));
    }
    return forms;
}

// Words run on after start, broken before the width; later lines start at indent.
std::string Wrap(std::string start, const std::vector<std::string>& words, size_t indent) {
    std::string text = std::move(start);
    // Lengths count only the last line of start, because UsageLines passes in text that already
    // holds earlier usage lines.
    size_t lineStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    bool first = true;
    for (const std::string& word : words) {
        // The +1 is the separating space. A 75-character line plus a 4-letter word gives 75+1+4 =
        // 80, which is over 79, so the line breaks first.
        const bool fits = text.size() - lineStart + 1 + word.size() <= kWidth;
        // The first word never breaks, so a head keeps at least one word on its line. A word wider
        // than the width stays on an overlong line.
        if (!first && !fits) {
            text += '\n';
            lineStart = text.size();
            text += std::string(indent, ' ');
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
        text += word;
        first = false;
    }
    return text;
}

// head (indented already), then text from column on (on a line of its own when the head reaches
// it), wrapped at the width.
void WriteItem(std::ostream& out, const std::string& head, const std::string& text, size_t column) {
    const size_t lastLine = head.rfind('\n') == std::string::npos ? 0 : head.rfind('\n') + 1;
    const size_t used = head.size() - lastLine;
    // The text needs at least two spaces after the head. With column 20, a 17-wide head gets a
    // 3-space gap. A 19-wide head gives 19+2 = 21, which is over 20, so the text moves to a new
    // line indented 20.
    const std::string gap = used + 2 > column ? '\n' + std::string(column, ' ') : std::string(column - used, ' ');
    out << Wrap(head + gap, Words(text), column) << '\n';
}

// Option lines start with two spaces and the option; its text follows after two spaces at least
// (the bash completion reads them so).
void WriteOptions(std::ostream& out, const char* heading, const std::vector<OptionUsage>& options, size_t column) {
    // An empty list prints neither its heading nor the blank line before it.
    if (options.empty()) return;
    out << '\n' << heading << '\n';
    for (const OptionUsage& option : options) WriteItem(out, "  " + OptionHead(option), option.text, column);
}

size_t OptionColumn(const std::vector<OptionUsage>& options) {
    size_t widest = 0;
    for (const OptionUsage& option : options) widest = std::max(widest, OptionHead(option).size());
    // For a widest head "--link FILE" of 11 characters, the column is 15.
    return widest + 4;  // two spaces before the head, two after it at least
}

bool TakesTime(const CommandUsage& command) {
    for (const std::vector<std::string>& pieces : FormsPieces(command))
        for (const std::string& piece : pieces)
            if (piece == "T" || piece.ends_with(" T") || piece.ends_with(" T]")) return true;
    return false;
}

}  // namespace

std::vector<std::string> UsageForms(const CommandUsage& command) {
    std::vector<std::string> forms;
    for (const std::vector<std::string>& pieces : FormsPieces(command)) {
        std::string form;
        // The pieces are joined without wrapping; this gives the one-line forms.
        for (const std::string& piece : pieces) form += (form.empty() ? "" : " ") + piece;
        forms.push_back(form);
    }
    return forms;
}

std::string UsageLines(const CommandUsage& command) {
    std::string text;
    for (const std::vector<std::string>& pieces : FormsPieces(command)) {
        // Continued lines start under the command's first argument.
        const size_t indent = std::string("usage: qrbtool ").size() + pieces[0].size() + 1;
        // Each later form starts on a new line with seven spaces, so its "qrbtool" sits under the
        // first. Wrap measures from that line and adds the space before the command name.
        text = Wrap(text.empty() ? "usage: qrbtool" : text + "\n       qrbtool", pieces, indent);
    }
    return text;
}

void WriteCommandHelp(std::ostream& out, const CommandUsage& command) {
    out << UsageLines(command) << "\n\n" << command.summary << '\n';
    // Details run from column 0, wrapped at the width.
    if (command.details) out << Wrap("", Words(command.details), 0) << '\n';
    // --version stands alone; the other global options go with any command.
    std::vector<OptionUsage> global;
    for (const OptionUsage& option : GlobalOptions())
        if (std::string(option.name) != "--version") global.push_back(option);
    // The wider of the two option lists sets the column, so both lists start their texts at the
    // same place.
    const size_t column = std::max(OptionColumn(command.options), OptionColumn(global));
    WriteOptions(out, "options:", command.options, column);
    WriteOptions(out, "global options:", global, column);
    // The time-format note appears only when some usage piece takes a T value.
    if (TakesTime(command)) out << '\n' << kTimeFormats << '\n';
}

void WriteOverview(std::ostream& out, const std::vector<const CommandUsage*>& commands) {
    out << "usage: qrbtool [--codepage NAME] COMMAND [ARGUMENTS]\n"
           "       qrbtool --help | --version\n\n"
           "commands:\n";
    for (const CommandUsage* command : commands) {
        const std::vector<std::vector<std::string>> forms = FormsPieces(*command);
        for (size_t i = 0; i < forms.size(); ++i) {
            // Each form starts two spaces in, and its continued lines fall under its first
            // argument.
            const std::string head = Wrap("  ", forms[i], 2 + forms[i][0].size() + 1);
            // Only the first form carries the summary, at column 43; further forms stand alone on
            // their lines.
            if (i == 0) WriteItem(out, head, command->summary, kOverviewColumn);
            else out << head << '\n';
        }
    }
    // The global options, --version included, share the commands' column 43.
    WriteOptions(out, "options:", GlobalOptions(), kOverviewColumn);
    out << '\n'
        << kTimeFormats << "\n"
        << "exit codes: 0 success, 1 a refused operation, 2 a usage error,\n"
           "            3 the file does not load far enough to show; stderr says why\n\n"
           "\"qrbtool help COMMAND\" tells what a command does and takes.\n";
}

}  // namespace qrb::cli
