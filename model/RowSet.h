#pragma once
// Which samples the history data table shows: a time range, a row step and an order give the
// first and last sample and the number of rows. The table control, the Excel export and qrbtool
// all take their rows from here.
#include <cstdint>

#include "model/HistoryStore.h"

namespace qrb {

struct RowSet {
    int64_t rangeStart = 0;
    int64_t rangeEnd = 0;
    uint32_t rowStep = 1;  // a step of 0 counts as 1
    bool descending = false;
    // Sample numbers of the first and last row in time order; -1 when the set has no row.
    int32_t firstSample = -1;
    int32_t lastSample = -1;
    int32_t rowCount = 0;

    // Stores the range with its ends swapped when start > end, then clamped into the store's
    // time range. Compute() must follow.
    void SetTimeRange(const HistoryStore& store, int64_t start, int64_t end);
    // Finds the samples of the range and the rows. The set starts at the end its order starts
    // from; a remainder of fewer than rowStep samples at the other end is dropped. A range that
    // holds no sample (or fewer than rowStep) has no row.
    void Compute(const HistoryStore& store);
    // Sample number of table row `row` (0 <= row < rowCount): ascending from firstSample or
    // descending from lastSample, rowStep apart.
    SampleNumber SampleOfRow(int32_t row) const;
};

}  // namespace qrb
