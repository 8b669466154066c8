#pragma once
// The main of a benchmark that draws: a Qt application of the given kind on the offscreen platform
// (unless QT_QPA_PLATFORM names another), with the program's font substitutions.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ui/Fonts.h"

namespace qrb::bench {

template <typename Application>
int RunWithApplication(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application application(argc, argv);
    InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qrb::bench
