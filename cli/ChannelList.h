#pragma once
// --hide LIST of the commands that print or export the table: channels (from 1, separated by
// commas) that count as hidden, every other channel as shown.
#include <iosfwd>
#include <set>
#include <string>

#include "cli/Tool.h"
#include "model/Recording.h"

namespace qrb::cli {

// "2,5,7": channel numbers from 1; false on anything else.
bool ParseChannelList(const std::string& text, std::set<int>& channels);

// --hide LIST where given; false with the message in error when LIST is no such list.
bool ReadHiddenChannels(const Arguments& args, std::set<int>& hidden, std::string& error);

// Every channel counts as shown but the listed ones; false when the file has no such channel.
bool ShowChannels(Recording& recording, const std::set<int>& hidden, std::ostream& err);

}  // namespace qrb::cli
