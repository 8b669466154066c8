#pragma once
// Runs qrbtool in the test process and keeps its exit code and both streams.
#include <sstream>
#include <string>
#include <vector>

#include "cli/Tool.h"

namespace qrb::test {

struct ToolRun {
    int exit;
    std::string out;
    std::string err;
};

inline ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int exit = cli::RunTool(args, {out, err});
    return {exit, out.str(), err.str()};
}

}  // namespace qrb::test
