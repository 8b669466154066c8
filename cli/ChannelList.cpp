/*
 * Turns the --hide list into a set of channel numbers and applies it to a recording's shown flags:
 * ReadHiddenChannels parses with ParseChannelList, and ShowChannels, run on the loaded file,
 * rejects numbers past its used channels before changing anything.
 */
#include "cli/ChannelList.h"

#include <algorithm>
#include <climits>
#include <ostream>

namespace qrb::cli {

bool ParseChannelList(const std::string& text, std::set<int>& channels) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        unsigned number = 0;
        // An empty item, as in "2,,5" or a trailing comma, reaches ParseUnsigned as an empty
        // string; numbers inserted before a failure stay in the set.
        if (!ParseUnsigned(text.substr(at, comma - at), number) || number < 1 || number > INT_MAX) return false;
        channels.insert(int(number));
        at = comma + 1;
    }
    return true;
}

bool ReadHiddenChannels(const Arguments& args, std::set<int>& hidden, std::string& error) {
    const std::optional<std::string> list = args.Value("--hide");
    if (!list || ParseChannelList(*list, hidden)) return true;
    error = "--hide needs channel numbers from 1, separated by commas: " + *list;
    return false;
}

bool ShowChannels(Recording& recording, const std::set<int>& hidden, std::ostream& err) {
    const int count = recording.UsedChannels();
    for (int number : hidden) {
        if (number > count) {
            err << "no channel " << number << ": the file has " << count << " channels\n";
            return false;
        }
    }
    // Index i is channel i + 1, so hidden {2} clears only channels[1].shown.
    for (int i = 0; i < kMaxChannels; ++i) recording.channels[i].shown = hidden.count(i + 1) ? 0 : 1;
    return true;
}

}  // namespace qrb::cli
