#pragma once
// The curve's view window: the part of the recording the plot shows, kept as fractions of the
// recording's sample span, as the view marker's edges in overview-band pixels, as samples and as
// times, always in step. The operations are the control's arithmetic (float, as the recorder
// software computes it) without any drawing: the control redraws after each of them.
#include <cstdint>

#include "model/HistoryStore.h"

namespace qrb {

class ViewWindow {
public:
    float startFraction = -1;  // -1: not set yet
    float endFraction = -1;
    float markerLeft = 0;  // band pixels: fraction × band width
    float markerRight = 0;
    SampleNumber firstSample = 0;
    SampleNumber lastSample = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;

    // Each does nothing unless start < end. Fractions are held to [0, 1], marker edges to
    // [0, band width], times to the recording's [FirstTime, LastTime].
    void SetFractions(const HistoryStore& store, float start, float end, int bandWidth);
    void SetMarker(const HistoryStore& store, float left, float right, int bandWidth);
    // The stored times are the requested (clamped) ones. A time that no run holds even with the
    // next run's help (one past the recording's end, or an empty recording) takes the nearer end
    // of the recording's samples, so neither the marker nor the columns leave the recording.
    void SetTimes(const HistoryStore& store, int64_t t1, int64_t t2, int bandWidth);

    // After a layout: the marker edges for the new band width; a window never set becomes the
    // first half of the recording.
    void Relayout(const HistoryStore& store, int bandWidth);

    // The window moved by delta (a fraction of the recording), kept inside the recording at its
    // length.
    void Pan(const HistoryStore& store, float delta, int bandWidth);
    // The marker dragged to start at x (band pixels), or, for a click outside it (jump), moved so
    // that its start (click left of it) or its end (click right of it) is at x; its length stays
    // and it stays inside the band.
    void MoveMarker(const HistoryStore& store, float x, bool jump, int bandWidth);
    // The window grown by f of its length on each side (shrunk for a negative f).
    void Zoom(const HistoryStore& store, float f, int bandWidth);

    bool IsSet() const { return startFraction >= 0 && endFraction >= 0; }
    float Length() const { return endFraction - startFraction; }

private:
    void TakeFractions(const HistoryStore& store, float start, float end, int bandWidth);
};

// The recording's sample span S = LastSample - FirstSample as an unsigned count.
uint32_t SampleSpan(const HistoryStore& store);

// A query's span held to the recording: a start before its first time becomes that time, an end
// after its last time becomes that one. False when the end lies before the start: such a query
// changes nothing.
bool HoldQueryToRecording(const HistoryStore& store, int64_t& start, int64_t& end);

}  // namespace qrb
