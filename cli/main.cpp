/*
 * Runs qrbtool on the arguments after the program name, telling it whether stderr is a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "cli/HeadlessApplication.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
    qrb::cli::KeepQtDiagnosticsOffStderr();
    std::vector<std::string> args(argv + 1, argv + argc);
    return qrb::cli::RunTool(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
