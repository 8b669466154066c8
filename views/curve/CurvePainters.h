#pragma once
// The curve's painters: each draws one kind of thing from the geometry (CurveGeometry.h) with a
// QPainter into a rectangle it is given, on any paint device, with the pens and fonts it is given.
// The curve control draws its buffers with them; the printed page draws the same things in
// millimetres with other pens and fonts. Painters read the recording and never allocate per
// sample or per column: the plot's points and record live in a PlotScratch kept between drawings.
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "ui/Colours.h"
#include "views/curve/CurveGeometry.h"
#include "views/curve/CurveValues.h"

class QPainter;

namespace qrb {

class HistorySummary;
class Recording;

// The complement of a settings colour 0x00BBGGRR (0xFFFFFF minus its low 24 bits); ColourOf is
// in Colours.h.
QColor ComplementOf(uint32_t bgr);

// The two system colours the control uses, read once: button face (scale areas, the control's
// background) and button shadow (scale ticks, the readout box's border).
struct SystemColours {
    QColor buttonFace;
    QColor buttonShadow;
};
const SystemColours& CurveSystemColours();

// A horizontal or vertical line from `from` up to, not including, `to`, as the platform's line
// drawing leaves out the last point.
void DrawLineTo(QPainter& painter, QPoint from, QPoint to);

// ---- Scales and grid --------------------------------------------------------------------------

struct ScaleStyle {
    QColor fill;  // invalid: the area is not filled
    QPen tickPen;
    QColor textColour = Qt::black;
    QFont font;
};
// The scale's ticks, labels and unit text in `area` (its geometry's coordinates put there).
void DrawScale(QPainter& painter, QRect area, const ScaleGeometry& scale, const ScaleStyle& style);

// The grid's pen: dotted for line style 0, else solid.
QPen GridPen(QColor colour, int lineStyle);

// Horizontal grid lines across `area` at the given rows (those of the scale ticks beside it).
void DrawValueGrid(QPainter& painter, QRect area, const std::vector<int>& rows, const QPen& pen);

// ---- Time axis --------------------------------------------------------------------------------

struct TimeAxisStyle {
    QPen gridPen;    // vertical grid lines over the value band
    QPen tickPen;    // the short tick under a labelled column
    TimeAxisRows rows;
    int halfLabelWidth;
    QFont font;
    QColor textColour;
    bool showTexts = true;
};
// The time grid and labels in `area` for the columns; a label shows the time of its column's
// sample (0 when the store has no run for it).
void DrawTimeAxis(QPainter& painter, QRect area, ValueBand band, const std::vector<TimeColumn>& columns,
                  const ColumnMapping& mapping, const HistoryStore& store, const TimeAxisStyle& style);

// ---- Curves -----------------------------------------------------------------------------------

// The plot's reusable memory: the records and each channel's points of one drawing.
class PlotScratch {
public:
    // Makes room for `columns` drawn columns of every channel and two records of `recordLength`
    // bytes, and with `envelope` for the envelope's points too; allocates only when a drawing
    // needs more than any before it.
    void Reserve(int columns, size_t recordLength, bool envelope = false);
    // Each drawn column's point: where its own sample (the mapping's SampleAt) lies.
    QPoint* Points(int channelIndex) { return points_.data() + Offset(channelIndex); }
    // With the envelope: where each drawn column's last sample lies, and the top and bottom of the
    // stroke over all its samples (top equal to bottom: no stroke).
    QPoint* Lasts(int channelIndex) { return lasts_.data() + Offset(channelIndex); }
    QPoint* StrokeTops(int channelIndex) { return tops_.data() + Offset(channelIndex); }
    QPoint* StrokeBottoms(int channelIndex) { return bottoms_.data() + Offset(channelIndex); }
    uint8_t* Record() { return record_.data(); }
    uint8_t* LastRecord() { return lastRecord_.data(); }
    // Room for one channel's lines as pairs of points.
    QPoint* Pairs() { return pairs_.data(); }

private:
    size_t Offset(int channelIndex) const { return size_t(channelIndex) * size_t(columns_); }

    std::vector<QPoint> points_;
    std::vector<QPoint> lasts_;
    std::vector<QPoint> tops_;
    std::vector<QPoint> bottoms_;
    std::vector<QPoint> pairs_;
    std::vector<uint8_t> record_;
    std::vector<uint8_t> lastRecord_;
    int columns_ = 0;
    int envelopeColumns_ = 0;
};

// What a plot did: the columns it took a sample for, the records it read, the points it drew of
// each channel (they stay in the scratch until the next plot) and, with the envelope, the drawn
// columns whose samples it drew whole.
struct PlotStats {
    int recordsRead = 0;
    int columns = 0;
    int points = 0;
    int summarised = 0;
};

// A channel's curve pen: solid, with square caps (see DrawCurves).
QPen CurvePen(QColor colour, int width);

// The curves of `channels` (in drawing order, each with its pen) over the mapping's window in
// `area`, one record read per drawn column for all channels. A column whose record cannot be read
// repeats the previous column's values; columns before the first record read are left out.
//
// With an `envelope` (the recording's summary), a drawn column that covers more than one sample
// (up to the next drawn column) draws a vertical stroke over the extremes of all of them (the
// rectangle the pen covers along that line) and joins the previous column's last sample to its own
// first, as a drawing of every sample would; a column of one sample, or one whose samples cannot
// all be read, is drawn as without it.
PlotStats DrawCurves(QPainter& painter, QRect area, ValueBand band, const ColumnMapping& mapping, int step,
                     const Recording& recording, const ChannelCurve* channels, const QPen* pens, int channelCount,
                     PlotScratch& scratch, const HistorySummary* envelope = nullptr);

// The overview of the whole recording in `area`: every channel's range fraction, unlimited, at
// every column, with one pen; with an `envelope`, every column's extremes as in DrawCurves.
PlotStats DrawOverview(QPainter& painter, QRect area, const Recording& recording, const ChannelCurve* channels,
                       int channelCount, const QPen& pen, PlotScratch& scratch,
                       const HistorySummary* envelope = nullptr);

// ---- View marker, cursor and readout ----------------------------------------------------------

// The view marker: its rectangle mixed with `colour` by XOR, so the overview shows through it
// inverted.
void DrawViewMarker(QPainter& painter, QRect marker, QColor colour);

struct ReadoutStyle {
    QFont font;
    QColor border;
    QColor alarmColour = QColor(255, 0, 0);
};
// The readout box (its geometry's coordinates moved by `origin`): the local time (FormatLocalTime) in
// the header row, and for each entry a square of its colour, its text, and a separator above it.
void DrawReadout(QPainter& painter, QPoint origin, const ReadoutGeometry& geometry, int64_t time,
                 const ReadoutEntry* entries, const QColor* colours, int count, const ReadoutStyle& style);

}  // namespace qrb
