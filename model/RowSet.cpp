/*
 * Chooses the samples a table shows: SetTimeRange clamps the range into the store, Compute finds
 * the range's first and last sample and counts rows rowStep apart, and SampleOfRow turns a row
 * back into its sample. Compute reads rowStep and descending, so it must run again after either
 * changes.
 */
#include "model/RowSet.h"

#include <algorithm>
#include <utility>

namespace qrb {

void RowSet::SetTimeRange(const HistoryStore& store, int64_t start, int64_t end) {
    if (start > end) std::swap(start, end);
    rangeStart = std::max(start, store.FirstTime());
    rangeEnd = std::min(end, store.LastTime());
}

void RowSet::Compute(const HistoryStore& store) {
    rowStep = std::max<uint32_t>(rowStep, 1);
    const HistoryRun* first = store.FindRunByTime(rangeStart, LookupMode::Next);
    const HistoryRun* last = store.FindRunByTime(rangeEnd, LookupMode::Previous);
    int64_t firstFound = first ? store.SampleAtTime(first, rangeStart) : -1;
    int64_t lastFound = last ? store.SampleAtTime(last, rangeEnd) : -1;
    // No sample in the range: before the data, after it, inside a gap, or an empty store.
    int64_t rows = firstFound < 0 || lastFound < firstFound ? 0 : (lastFound - firstFound + 1) / rowStep;
    if (rows == 0) {
        firstSample = lastSample = -1;
        rowCount = 0;
        return;
    }
    rowCount = int32_t(rows);
    // With found samples 10 to 19 and rowStep 3, rows is 3: ascending gives 10, 13, 16; descending
    // gives 19, 16, 13.
    if (descending) {
        lastSample = int32_t(lastFound);
        firstSample = int32_t(lastFound - (rows - 1) * rowStep);
    } else {
        firstSample = int32_t(firstFound);
        lastSample = int32_t(firstFound + (rows - 1) * rowStep);
    }
}

SampleNumber RowSet::SampleOfRow(int32_t row) const {
    uint32_t offset = uint32_t(row) * rowStep;
    return descending ? SampleNumber(lastSample) - offset : SampleNumber(firstSample) + offset;
}

}  // namespace qrb
