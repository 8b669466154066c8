// Event parts are not read yet: each is reported unreadable.
#include <iterator>

#include "Recording.h"

namespace qrb {

bool ReadAlarms(Recording&, const CQRBXDocPart&) { return false; }
bool ReadPowerRecords(Recording&, const CQRBXDocPart&) { return false; }
bool ReadSystemLog(Recording&, const CQRBXDocPart&) { return false; }
bool ReadAccumReport(Recording&, const CQRBXDocPart&) { return false; }

int LogEventTextId(const EventList<LogEntry>& log, int index, LogEntry* entry) {
    static const int kTextIds[] = {121, 122, 123, 124, 125, 126, 127, 130, 106, 118, 139, 140, 141, 142};
    if (index < 0 || index >= log.count || index >= kMaxEvents) return 0;
    if (entry) *entry = log.entries[index];
    uint32_t code = log.entries[index].code;
    return code < std::size(kTextIds) ? kTextIds[code] : 0;
}

}  // namespace qrb
