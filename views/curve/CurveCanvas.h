#pragma once
// The curve control's picture without a window: its seven buffers, the view window and the
// drawing sequence that composes them. Every area is drawn into its own buffer and presented
// (copied) into its parent:
//
//   whole ── band ── overview image          (overview of the whole recording, view marker)
//         ├─ plot ── plot image              (background, grid, time axis, labels, curves;
//         │                                   the cursor and readout on the plot buffer only)
//         ├─ scale 1
//         └─ scale 2 (only with the second scale)
//
// The widget (CHistCurveCtrl) owns one and copies the whole buffer to the screen; qrbtool render
// runs the same sequence headless and saves the whole buffer.
#include <QImage>
#include <array>
#include <functional>

#include "views/curve/CurveGeometry.h"
#include "views/curve/CurvePainters.h"
#include "views/curve/ViewWindow.h"

namespace qrb {

class AppSettings;
class HistorySummary;
struct CurveDisplaySettings;
struct PrintSettings;
class Recording;

enum class CurveBuffer { Whole, Band, OverviewImage, Plot, PlotImage, Scale1, Scale2 };

class CurveCanvas {
public:
    CurveCanvas();

    void SetRecording(const Recording* recording);
    const Recording* GetRecording() const { return recording_; }
    // The settings drawing reads at the moment it draws: the run's settings unless set here.
    void SetSettings(const AppSettings* settings) { settings_ = settings; }
    const CurveDisplaySettings& DisplaySettings() const;
    const PrintSettings& PagePrintSettings() const;
    int Language() const;

    // Areas for a client of this size, made for the settings' second scale as they stand now;
    // the buffers made anew; the view marker fitted to the new band.
    void Layout(QSize client);
    bool IsLaidOut() const { return laidOut_; }
    bool SecondScaleShown() const { return secondScaleShown_; }
    // The recording's interval as the last layout took it.
    double Interval() const { return interval_; }

    // Everything drawn anew (laid out again first when the second scale was switched).
    void FullRedraw();
    // The marker, the plot at `step`, the cursor erased, the picture presented, the view reported.
    void RedrawView(int step);
    void DrawMarker(bool highlighted);
    void PlotView(int step);
    // The plot image presented again into the plot buffer (erasing the last cursor), then with a
    // point (client coordinates) and the cursor enabled the cursor line and the data readout.
    void DrawCursor(const QPoint* point);

    // The view window; these only change state, the caller redraws.
    void SetViewFractions(float start, float end);
    void SetViewMarker(float left, float right);
    void SetViewTimes(int64_t t1, int64_t t2);
    // Interaction: change the window and redraw (pan every 5th column, marker drag every 10th,
    // zoom every column).
    void Pan(float delta);
    void MoveMarker(float x, bool jump);
    void Zoom(float f);

    // The measuring cursors A and B, each anchored to a time: drawn over the plot image with the
    // cursor line, so moving one never plots the curves again; hidden while their time lies
    // outside the view window, back when it returns. A is the earlier of the two.
    static constexpr int kMeasuringCursors = 2;
    bool MeasuringCursorsShown() const { return measuringShown_; }
    // Shown at one third and two thirds of the plot, or hidden.
    void ShowMeasuringCursors(bool shown);
    int64_t MeasuringCursorTime(int i) const { return measuringTimes_[size_t(i)]; }
    void SetMeasuringCursorTime(int i, int64_t t);
    // The plot column cursor i stands at; -1 while the cursors are hidden or its time lies outside
    // the view window.
    int MeasuringCursorColumn(int i) const;
    // Cursor i to the sample of plot column x (held to the columns a cursor can stand at).
    void MoveMeasuringCursor(int i, int plotX);
    // Whether cursor i is A (the earlier; the first of two at one time).
    bool IsCursorA(int i) const;

    const ViewWindow& View() const { return view_; }
    const CurveAreas& Areas() const { return areas_; }
    int BandWidth() const { return areas_.band.width(); }
    // The plot's columns over the view window.
    ColumnMapping PlotMapping() const;
    const QImage& Picture() const { return buffers_[size_t(CurveBuffer::Whole)]; }
    const QImage& Buffer(CurveBuffer which) const { return buffers_[size_t(which)]; }
    PlotStats LastPlot() const { return lastPlot_; }
    PlotStats LastOverview() const { return lastOverview_; }

    // The min/max envelope, while the settings' option is on: drawing asks the recording for its
    // summary and draws with it once built; until then point-sampled, as with the option off.
    bool EnvelopeOn() const;
    // Whether the last drawing wanted the envelope and drew without it, the summary still being built.
    bool EnvelopePending() const { return envelopePending_; }
    // Called on the summary's build thread when the build the canvas waits for has ended (the
    // control hands it to its own thread and draws everything again).
    std::function<void()> envelopeEnded;
    const ReadoutGeometry& LastReadout() const { return lastReadout_; }

    // Mouse state the drawing depends on (the control sets it).
    HitZone hitZone = ZoneNone;
    bool cursorEnabled = true;
    int64_t cursorTime = 0;  // time under the cursor at the last readout, 0 when none
    // Placement of the readout box; the control shares one among all curves.
    ReadoutFlip* readoutFlip = &ownFlip_;

    // The part of the whole picture that changed (client coordinates).
    std::function<void(const QRect&)> presented;
    // The view window changed (the page copies its times into the pickers).
    std::function<void()> viewChanged;
    // The measuring cursors were shown, hidden or moved.
    std::function<void()> measuringChanged;

private:
    QImage& Image(CurveBuffer which) { return buffers_[size_t(which)]; }
    void Present(CurveBuffer from, CurveBuffer to, QPoint at, QRect part);
    void Presented(const QRect& part);
    void DrawScales();
    void DrawOverviewImage();
    // The shown channels, in order, with their pens.
    int CollectChannels(int lineWidth);
    void DrawReadoutAt(QPainter& painter, QPoint plotPoint);
    // The summary a drawing draws the envelope with, asked for (and waited for) as the option says.
    const HistorySummary* EnvelopeForDrawing();
    void DrawMeasuringCursors(QPainter& painter, int lineBottom);
    void MeasuringChanged();

    const Recording* recording_ = nullptr;
    const AppSettings* settings_ = nullptr;
    bool laidOut_ = false;
    bool secondScaleShown_ = false;
    double interval_ = 0;
    CurveAreas areas_;
    ViewWindow view_;
    std::array<QImage, 7> buffers_;
    PlotScratch scratch_;
    std::array<ChannelCurve, 32> channels_;
    std::array<QPen, 32> pens_;
    PlotStats lastPlot_;
    PlotStats lastOverview_;
    bool envelopeAsked_ = false;  // the recording knows whom to tell when its summary is built
    bool envelopePending_ = false;
    ReadoutGeometry lastReadout_;
    std::array<ReadoutEntry, 32> entries_;
    std::array<QColor, 32> entryColours_;
    // What is drawn over the plot image on the plot buffer (plot coordinates): the measuring
    // cursors, the cursor line and the readout box; kept apart, so erasing them copies no more.
    struct Overlay {
        std::array<QRect, 4> parts;
        size_t count = 0;
        void Add(const QRect& part) {
            if (count < parts.size() && !part.isEmpty()) parts[count++] = part;
        }
        const QRect* begin() const { return parts.data(); }
        const QRect* end() const { return parts.data() + count; }
    };
    Overlay overlay_;
    bool plotFresh_ = false;  // the plot buffer holds a new plot image not yet in the whole
    ReadoutFlip ownFlip_;
    bool measuringShown_ = false;
    std::array<int64_t, kMeasuringCursors> measuringTimes_{};
};

}  // namespace qrb
