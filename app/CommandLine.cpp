/*
 * Answers --help and --version by writing to a stream and giving an exit code; any other arguments
 * leave the program to start.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

namespace qrb {

const std::vector<ProgramOption>& ProgramOptions() {
    static const std::vector<ProgramOption> options = {
        {"--help", "this help"},
        {"--version", "qrb's version"},
    };
    return options;
}

namespace {

void WriteHelp(std::ostream& out) {
    out << "usage: qrb [FILE]\n"
           "       qrb --help | --version\n\n"
           "Shows FILE, a recorder's history file (.QRB or .DTD), in the running program, and\n"
           "starts the program when none runs. Other options are ignored.\n\n"
           "options:\n";
    // std::left stays set on out afterwards; setw(11) pads each name to 11 columns, so "--help"
    // gets five spaces before its text.
    for (const ProgramOption& option : ProgramOptions())
        out << "  " << std::left << std::setw(11) << option.name << option.text << '\n';
}

bool Asks(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out) {
    // Only whole arguments match, and --help wins when both options are given.
    if (Asks(args, "--help")) WriteHelp(out);
    else if (Asks(args, "--version")) out << "qrb " << QRB_VERSION << '\n';
    else return std::nullopt;
    return 0;
}

}  // namespace qrb
