/*
 * Splits the seconds into whole days, hours, minutes and seconds and fills the language's duration
 * template; for example, 90061 gives 1, 1, 1, 1.
 */
#include "ui/DurationText.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

QString DurationText(uint64_t seconds) {
    return FormatText(LoadText(text::DurationDayHourMinuteSecond),
                      {qulonglong(seconds / 86400), qulonglong(seconds % 86400 / 3600), qulonglong(seconds % 3600 / 60),
                       qulonglong(seconds % 60)});
}

}  // namespace qrb
