#include <sys/resource.h>

#include <iostream>

#include "app/CQRBApp.h"
#include "app/CommandLine.h"

namespace {

// A window's file stays open (its lock is held by its descriptor), and a linked recording holds
// every one of its files: the soft limit of open files rises to what the system allows.
void RaiseOpenFileLimit() {
    struct rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    if (std::optional<int> exit = qrb::AnswerCommandLine({argv + 1, argv + argc}, std::cout)) return *exit;
    RaiseOpenFileLimit();
    qrb::CQRBApp app(argc, argv);
    if (!app.InitInstance()) return app.ExitInstance(0);
    return app.ExitInstance(app.exec());
}
