#pragma once
// Walks the rows of a row set through the history store. The cursor keeps the run and segment of
// the row it stands on, so moving to a row whose sample lies in the same segment costs no search;
// every answer is the one the per-sample lookups (TimeOfSample, DecodeAtSample, DecodeLogAtSample,
// DecodeF0AtSample) give for the row's sample.
#include <cstdint>

#include "model/Recording.h"
#include "model/RowSet.h"

namespace qrb {

class RowCursor {
public:
    RowCursor(const Recording& recording, const RowSet& rows) : recording_(recording), rows_(rows) {}

    // Stands on table row `row` (0 <= row < rowCount of the row set).
    void MoveTo(int32_t row);

    SampleNumber Sample() const { return sample_; }
    int64_t Time() const;
    // Out arguments may be null; on failure the given ones are 0.
    bool Decode(int channel, double* value) const;
    bool DecodeLog(int channel, double* value, double* exponent) const;
    bool DecodeF0(int id, double* value) const;

private:
    bool WithinPlace(SampleNumber n) const;
    bool InStore(SampleNumber n) const;

    const Recording& recording_;
    RowSet rows_;
    SampleNumber sample_ = 0;
    SamplePlace place_;
    bool placed_ = false;  // place_ is where the lookups read sample_
    // The lookup found sample_ itself (nothing clamped it) within its place: only then do the
    // samples around it share the place.
    bool exact_ = false;
};

}  // namespace qrb
