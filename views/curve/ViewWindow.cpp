/*
 * Keeps the view window's fractions, marker edges, samples and times in step. Each setter takes
 * one of these forms and derives the others from the store. TakeFractions derives everything from
 * fractions, and SetFractions and SetMarker clamp their input before calling it. SetTimes starts
 * from times and derives samples and then fractions. Pan, MoveMarker and Zoom compute new
 * fractions or marker edges and pass them to SetFractions or SetMarker, while Relayout only
 * rescales the marker edges.
 */
#include "views/curve/ViewWindow.h"

#include <algorithm>

namespace qrb {

namespace {

// Returned by SampleForTime when the store has no first or last sample to fall back on.
constexpr SampleNumber kNoSample = 0xFFFFFFFF;

// The sample a window end at time t starts from: the run holding t or the next one. A time no run
// answers for takes the nearer end of the recording (t is already held to [FirstTime, LastTime]
// at its own end, so only the other end can lie outside).
SampleNumber SampleForTime(const HistoryStore& store, int64_t t) {
    const HistoryRun* run = store.FindRunByTime(t, LookupMode::Next);
    // -1 when no run is found or the run cannot give a sample for t.
    const int32_t n = run ? store.SampleAtTime(run, t) : -1;
    if (n >= 0) return SampleNumber(n);
    // A t past the last time takes the last sample; any other unanswered t takes the first sample.
    const int32_t end = t > store.LastTime() ? store.LastSample() : store.FirstSample();
    return end >= 0 ? SampleNumber(end) : kNoSample;
}

}  // namespace

// E.g. samples 100 to 600 give a span of 500.
uint32_t SampleSpan(const HistoryStore& store) { return uint32_t(store.LastSample() - store.FirstSample()); }

bool HoldQueryToRecording(const HistoryStore& store, int64_t& start, int64_t& end) {
    start = std::max(start, store.FirstTime());
    end = std::min(end, store.LastTime());
    return end >= start;
}

void ViewWindow::TakeFractions(const HistoryStore& store, float start, float end, int bandWidth) {
    startFraction = start;
    endFraction = end;
    // E.g. fraction 0.25 on a 400-pixel band puts the marker's left edge at 100.
    markerLeft = start * float(bandWidth);
    markerRight = end * float(bandWidth);
    const float span = float(SampleSpan(store));
    const SampleNumber first = SampleNumber(store.FirstSample());
    // The float product is truncated; e.g. first sample 100, span 500 and fraction 0.25 give
    // sample 225.
    firstSample = first + SampleNumber(span * start);
    lastSample = first + SampleNumber(span * end);
    startTime = store.TimeOfSample(firstSample);
    endTime = store.TimeOfSample(lastSample);
}

void ViewWindow::SetFractions(const HistoryStore& store, float start, float end, int bandWidth) {
    // The negated comparison also rejects NaN input.
    if (!(start < end)) return;
    // Held to [0, 1] at both ends, so no request can put the window outside the recording.
    TakeFractions(store, std::clamp(start, 0.0f, 1.0f), std::clamp(end, 0.0f, 1.0f), bandWidth);
}

void ViewWindow::SetMarker(const HistoryStore& store, float left, float right, int bandWidth) {
    if (!(left < right) || bandWidth <= 0) return;
    const float width = float(bandWidth);
    left = std::clamp(left, 0.0f, width);
    right = std::clamp(right, 0.0f, width);
    TakeFractions(store, left / width, right / width, bandWidth);
    // The clamped pixel edges are stored as given rather than recomputed from the fractions, so
    // they keep their exact values.
    markerLeft = left;
    markerRight = right;
}

void ViewWindow::SetTimes(const HistoryStore& store, int64_t t1, int64_t t2, int bandWidth) {
    if (!(t1 < t2)) return;
    // The stored times are the clamped requests, not the times of the chosen samples.
    startTime = std::max(t1, store.FirstTime());
    endTime = std::min(t2, store.LastTime());
    firstSample = SampleForTime(store, startTime);
    lastSample = SampleForTime(store, endTime);
    const uint32_t span = SampleSpan(store);
    const SampleNumber first = SampleNumber(store.FirstSample());
    // A zero span would divide by zero below.
    if (span == 0) {
        // One sample: the window is all of it.
        startFraction = 0;
        endFraction = 1;
    } else {
        // E.g. first sample 100, window sample 350 and span 500 give fraction 0.5.
        startFraction = float(firstSample - first) / float(span);
        endFraction = float(lastSample - first) / float(span);
    }
    markerLeft = startFraction * float(bandWidth);
    markerRight = endFraction * float(bandWidth);
}

void ViewWindow::Relayout(const HistoryStore& store, int bandWidth) {
    // Only a window never set has both fractions at -1.
    if (startFraction < 0 && endFraction < 0) SetFractions(store, 0.0f, 0.5f, bandWidth);
    markerLeft = startFraction * float(bandWidth);
    markerRight = endFraction * float(bandWidth);
}

void ViewWindow::Pan(const HistoryStore& store, float delta, int bandWidth) {
    const float length = Length();
    float s = startFraction + delta, e = endFraction + delta;
    // E.g. a window at 0.9–1.0 panned by 0.2 goes to 1.1–1.2, so the second check pulls it back to
    // 0.9–1.0.
    if (s < 0) {
        s = 0;
        e = length;
    }
    if (e > 1) {
        e = 1;
        s = 1 - length;
    }
    SetFractions(store, s, e, bandWidth);
}

void ViewWindow::MoveMarker(const HistoryStore& store, float x, bool jump, int bandWidth) {
    const float width = float(bandWidth);
    // The upper bound is kept at zero or more because std::clamp needs its low bound not above its
    // high one.
    x = std::clamp(x, 0.0f, std::max(width, 0.0f));
    const float length = markerRight - markerLeft;
    float left = markerLeft, right = markerRight;
    if (!jump) {
        left = x;
        right = x + length;
    } else if (x <= markerLeft) {
        left = x;
        right = x + length;
    } else if (x >= markerRight) {
        right = x;
        left = x - length;
    }
    if (left < 0) {
        left = 0;
        right = length;
    }
    // E.g. width 400, length 100 and right 430 give edges 300–400.
    if (right >= width) {
        right = width;
        left = width - length;
    }
    SetMarker(store, left, right, bandWidth);
}

void ViewWindow::Zoom(const HistoryStore& store, float f, int bandWidth) {
    float d = Length() * f;
    // Only growth is floored: e.g. length 0.000001 and f 0.1 give 0.0000001, raised to 0.000001 so
    // the zoom still moves the edges; a negative d passes through unchanged.
    if (d > 0 && d <= 0.000001f) d = 0.000001f;
    // A shrink that makes start reach end is rejected by SetFractions; e.g. length 0.1 and f -0.6
    // would cross the edges, so nothing changes.
    SetFractions(store, startFraction - d, endFraction + d, bandWidth);
}

}  // namespace qrb
