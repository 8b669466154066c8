#pragma once
// qrb's command line: a history file to open (other options are ignored, as the recorder software
// ignores them), and the two answers a program gives without starting: --help and --version.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qrb {

struct ProgramOption {
    const char* name;
    const char* text;
};

// The options qrb answers before it starts.
const std::vector<ProgramOption>& ProgramOptions();

// When the arguments (the program's name left out) ask for the help or the version: the answer
// written to out, and the exit code. None when the program is to start.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out);

}  // namespace qrb
