#pragma once
// The program's settings for the drawing commands (render, print): the defaults, or those of the
// settings file --settings names, read as the program reads its own.
#include <iosfwd>
#include <string>

#include "cli/Tool.h"
#include "ui/AppSettings.h"

namespace qrb::cli {

// Without --settings: the curve and print defaults and language 0. With it: the curve, print and
// miscellaneous records of that file (each one's defaults where the file lacks it). The min/max
// envelope is on with --envelope alone. False, with the message written, when the file cannot be
// read.
bool ReadToolSettings(const Arguments& args, const std::string& command, AppSettings& settings, std::ostream& err);

}  // namespace qrb::cli
