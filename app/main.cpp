#include <iostream>

#include "app/CQRBApp.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    if (std::optional<int> exit = qrb::AnswerCommandLine({argv + 1, argv + argc}, std::cout)) return *exit;
    qrb::CQRBApp app(argc, argv);
    if (!app.InitInstance()) return app.ExitInstance(0);
    return app.ExitInstance(app.exec());
}
