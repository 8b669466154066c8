#pragma once
// The rows of the four event lists, cell by cell, as the dialogs show them. The texts come from
// the current language's resources.
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qrb {

class Recording;

using ReportRows = std::vector<QStringList>;

// Row number, channel tag, alarm kind, alarm state, time. An unknown kind or state shows an
// empty cell; so does the tag of a channel number beyond the channel table.
ReportRows AlarmRows(const Recording& recording);
// Row number, power-off time, power-on time, outage duration.
ReportRows PowerRows(const Recording& recording);
// Row number, time, event text; the list ends at the first entry whose text is empty.
ReportRows LogRows(const Recording& recording);
// Row number, tag, total with three decimals: one row per configured channel, none without a report.
ReportRows AccumulationRows(const Recording& recording);

// Text 61250 with the days, hours, minutes and seconds from power-off to power-on, counted in
// signed 32 bits with every division truncated toward zero (a power-on before the power-off
// gives negative parts).
QString OutageText(int64_t offTime, int64_t onTime);

}  // namespace qrb
