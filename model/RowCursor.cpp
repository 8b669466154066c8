#include "model/RowCursor.h"

namespace qrb {

bool RowCursor::InStore(SampleNumber n) const {
    const HistoryStore& store = recording_.history;
    return store.FirstSample() >= 0 && store.LastSample() >= 0 && SampleNumber(store.FirstSample()) <= n &&
           n <= SampleNumber(store.LastSample());
}

// Sample n lies in the kept place's run (among its visible samples), in its segment and in the
// store. The lookups of all such samples take the same path through the runs and the segments,
// with one exception: the run search compares with each probed run's first visible sample, which
// is 1 for a run outside the store's time range, so sample 0 is always looked up.
bool RowCursor::WithinPlace(SampleNumber n) const {
    const HistoryRun& run = *place_.run;
    const HistorySegment& segment = *place_.segment;
    return n != 0 && InStore(n) && run.visibleFirst <= n && n <= run.visibleLast && segment.firstSample <= n &&
           n <= segment.lastSample;
}

void RowCursor::MoveTo(int32_t row) {
    SampleNumber n = rows_.SampleOfRow(row);
    sample_ = n;
    if (placed_ && exact_ && WithinPlace(n)) {
        place_.sample = n;
        return;
    }
    placed_ = recording_.history.PlaceOfSample(n, place_);
    // An empty place reads nothing: the decoders then fail and give 0 like the per-sample lookups.
    if (!placed_) place_ = {};
    exact_ = placed_ && place_.sample == n && WithinPlace(n);
}

int64_t RowCursor::Time() const {
    // The time lookup does not clamp into the store first: outside it the place is not its answer.
    if (placed_ && InStore(sample_)) return recording_.history.TimeAtPlace(place_);
    return recording_.history.TimeOfSample(sample_);
}

bool RowCursor::Decode(int channel, double* value) const {
    return recording_.DecodeAtPlace(channel, place_, value, nullptr);
}

bool RowCursor::DecodeLog(int channel, double* value, double* exponent) const {
    return recording_.DecodeLogAtPlace(channel, place_, value, exponent, nullptr);
}

bool RowCursor::DecodeF0(int id, double* value) const {
    return recording_.DecodeF0AtPlace(id, place_, value, nullptr);
}

}  // namespace qrb
