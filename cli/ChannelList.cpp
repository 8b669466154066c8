#include "ChannelList.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace qrb::cli {

bool ParseChannelList(const std::string& text, std::set<int>& channels) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        int number = 0;
        auto [stop, error] = std::from_chars(text.data() + at, text.data() + comma, number);
        if (error != std::errc() || stop != text.data() + comma || number < 1) return false;
        channels.insert(number);
        at = comma + 1;
    }
    return true;
}

bool ShowChannels(Recording& recording, const std::set<int>& hidden, std::ostream& err) {
    const int count = recording.UsedChannels();
    for (int number : hidden) {
        if (number > count) {
            err << "no channel " << number << ": the file has " << count << " channels\n";
            return false;
        }
    }
    for (int i = 0; i < kMaxChannels; ++i) recording.channels[i].shown = hidden.count(i + 1) ? 0 : 1;
    return true;
}

}  // namespace qrb::cli
