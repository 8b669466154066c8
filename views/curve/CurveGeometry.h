#pragma once
// The history curve's geometry as data: the control's areas for a client size, the value band
// that maps fractions and scale divisions to rows, the scale ticks with their label thinning and
// texts, the time-grid columns with the ones that carry a label, the column-to-sample mapping and
// the plot's column steps, the view marker's rectangle, the hit zones, the data readout's box and
// where a time label's texts go beside earlier ones.
// Painting, hit-testing, the readout, the time labels and the printed page all ask these, so they
// agree column by column. Nothing here draws or knows a widget.
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/HistoryStore.h"
#include "ui/PageMetrics.h"

namespace qrb {

struct CurveDisplaySettings;

// A rectangle given by its edges (right and bottom excluded); an inverted one is empty.
QRect EdgeRect(int left, int top, int right, int bottom);

// ---- Areas ------------------------------------------------------------------------------------

// The control's areas in client coordinates. The scale-2 area is empty without the second scale.
struct CurveAreas {
    QRect client;
    QRect band;    // overview band with the view marker
    QRect scale1;
    QRect plot;
    QRect scale2;
};
CurveAreas LayoutCurveAreas(QSize client, bool secondScale);

// ---- Value band -------------------------------------------------------------------------------

// Rows of an area for value fractions: fraction 0 lies at `bottom`, 1 at `top`. On screen an
// area h pixels high keeps its top 7 rows free and its bottom 37 rows for the time axis.
struct ValueBand {
    int top = 0;
    int bottom = 0;

    static ValueBand OnScreen(int height) { return {7, height - 37}; }
    // On paper an area keeps 3 mm free at its top and 9 mm at its bottom for the time axis, so
    // fraction f lies at trunc((h - 9 mm) - f × (h - 12 mm)).
    static ValueBand OnPaper(int height, PageScale page) {
        const int bottom = height - page.Mm(9);
        return {bottom - (height - page.Mm(12)), bottom};
    }
    // trunc(bottom - f × (bottom - top)). Fractions far outside [0, 1] are held a few band
    // heights away (still off the band), and a NaN counts as 0.
    int YOfFraction(double f) const;
    // Row of scale division i of n: trunc(bottom - i × (bottom - top) / n).
    int YOfDivision(int64_t i, int64_t n) const;
};

// The time axis under the value band, in an area `height` high: its ticks run from the band's
// bottom to tickBottom, where the cursor line stops and the scales' unit boxes begin; the date
// stands above textSplit and the time of day below it.
struct TimeAxisRows {
    int tickBottom = 0;
    int textSplit = 0;

    static TimeAxisRows OnScreen(int height) { return {height - 30, height - 15}; }
    static TimeAxisRows OnPaper(int height, PageScale page) { return {height - page.Mm(6), height - page.Mm(3)}; }
};

// ---- Scales -----------------------------------------------------------------------------------

enum class ScaleSide { Left, Right };

struct ScaleTick {
    int y = 0;
    QString text;  // empty: the tick has no label
};

// Label thinning: every tick for up to 25 divisions, every 2nd up to 50, every 4th above.
int ScaleLabelStep(int64_t divisions);

// Label text of value v: "%.0f%%" for a percent scale, FormatExponential of 10^v for a vacuum
// scale, else "%.2f".
QString ScaleLabelText(double v, bool percent, bool vacuum);

// The scale divisions 0 … n that get a tick (and a grid line): all of them, or with more
// divisions than the band has rows (beyond a few thousand) the first of each row and n, so the
// work stays bounded.
std::vector<int64_t> DivisionsDrawn(ValueBand band, int64_t divisions);
// Their rows.
std::vector<int> DivisionRows(ValueBand band, int64_t divisions);

// The drawn ticks of a scale from low to high in the band. Ticks 0 and n are always labelled,
// others when their index is a multiple of the thinning step.
std::vector<ScaleTick> ScaleTicks(ValueBand band, int64_t divisions, double low, double high, bool percent,
                                  bool vacuum);

// One value scale, in its own area's coordinates.
struct ScaleGeometry {
    ScaleSide side = ScaleSide::Left;
    QSize size;
    int tickLength = 0;  // w / 6
    int fontPixels = 0;  // screen: w / 4, × 1.2 for the Russian interface; paper: (h - 12 mm) / 40
    QString fontFace;    // "simsun", "Arial" for the Russian interface; "Microsoft Yahei" on paper
    int textAlignment = 0;  // Qt alignment flags of the label boxes
    int labelLeft = 0;      // the label boxes' left and right edges
    int labelRight = 0;
    QRect unitBox;
    QString unit;
    std::vector<ScaleTick> ticks;

    int TickStart() const;  // x of the tick's first pixel
    int TickEnd() const;    // x past the tick's last pixel
    QRect LabelBox(int y) const;
};
ScaleGeometry LayoutScale(ScaleSide side, QSize area, const CurveDisplaySettings& settings, int language);
// The same scale on a printed page, in the page's value band. Scale 1's labels reach from the
// page's left edge (`areaLeft` pixels left of the area) to the tick; scale 2's start half a font
// height past the tick. The unit stands in the bottom 6 mm.
ScaleGeometry LayoutPaperScale(ScaleSide side, QSize area, int areaLeft, const CurveDisplaySettings& settings,
                               PageScale page);

// ---- Time axis --------------------------------------------------------------------------------

struct TimeColumn {
    int x = 0;
    bool labelled = false;
};

// The screen's time grid for a plot `width` pixels wide: a column every trunc(width / count + 0.5)
// pixels (at most `count` of them), none within 24 pixels of the right edge, labels more than 24
// pixels past the previous label's end (48 pixels wide each).
std::vector<TimeColumn> ScreenTimeColumns(int width, int count);
// The printed page's time grid: x = trunc(k × width / count) for k = 1 … count - 1, none within
// half a label of the right edge, labels more than half a label past the previous one's end.
std::vector<TimeColumn> PaperTimeColumns(int width, int count, int halfLabelWidth);

constexpr int kScreenTimeLabelHalfWidth = 24;
// The screen's time texts, those of the time axis and of the time labels, are "simsun" this high.
constexpr int kScreenTimeFontPixels = 12;

// "yy-mm-dd" and "hh:mm:ss" of t in local time, as the time axis writes them.
QString TimeAxisDateText(int64_t t);
QString TimeAxisClockText(int64_t t);

// ---- Time labels ------------------------------------------------------------------------------

// Where a time label's text box goes among the boxes earlier labels' texts took: where it stands
// when it overlaps none of them, else moved down, below each one it would overlap, until it
// overlaps none.
QRect BelowTakenBoxes(QRect box, const std::vector<QRect>& taken);

// ---- Columns and samples ----------------------------------------------------------------------

// Which columns a time label may stand at. On screen any column, each holding the samples from
// its own up to (not including) the next column's first; the printed page looks only at the
// columns its curves are drawn at (every `step`-th) and also lets a column take the next drawn
// column's first sample.
struct LabelColumnRule {
    int step = 1;
    bool includeNextStart = false;
};

// The sample shown at each column of a drawing `width` pixels wide over [first, last]: column x
// shows first + trunc((span + 1) × x / width), the last column the last sample, always within
// [first, last]. A window whose last sample lies before its first shows its first sample.
struct ColumnMapping {
    SampleNumber first = 0;
    SampleNumber last = 0;
    int width = 0;

    SampleNumber SampleAt(int x) const;
    uint32_t Span() const { return last >= first ? last - first : 0; }
    // The first of the columns 0, step, 2 × step, … below width - 1 whose samples reach n:
    // SampleAt(x) <= n < the start of column x + step (<= with includeNextStart), where a column
    // at or past width - 1 starts past the last sample; -1 when none does or n lies outside the
    // window. With the screen's rule (every column, the next start excluded) that is the column
    // whose samples hold n.
    int ColumnReaching(SampleNumber n, LabelColumnRule rule) const;
    // The last sample drawn column x covers when the next drawn column is `next` (-1: none): the
    // one before the next column's sample, the window's last when the next is the last column (as
    // the screen's rule of ColumnReaching counts), never one before x's own sample.
    SampleNumber LastSampleCovered(int x, int next) const;
};

// The column a time label stands at: that of the sample the label's time gives (the run found
// with Next, so a time in a gap takes the next sample); -1 when no run or no column holds it.
int LabelColumn(const HistoryStore& store, const ColumnMapping& mapping, int64_t labelTime,
                LabelColumnRule rule = {});

// The step between drawn columns: a window with fewer samples than columns spreads them
// (width / span, or the whole width for a single sample); otherwise `step` (1, or 5 / 10 while
// dragging).
int PlotColumnStep(const ColumnMapping& mapping, int step);
// The column drawn after x, or -1 after the last one; the last column (width - 1) is always drawn.
int NextPlotColumn(int x, int step, int width);

// ---- Measuring cursors ------------------------------------------------------------------------

// A measuring cursor is grabbed within this many pixels either side of its column.
constexpr int kMeasuringCursorGrab = 3;
// Which of the measuring cursors at plot columns `columns` (-1: outside the view) a press at plot x
// grabs: the nearer within the grab band, the first of two as near; -1 when none.
int MeasuringCursorAt(int plotX, const int* columns, int count);
// The columns a measuring cursor can be dragged to: every column but the last, which shows the
// window's last sample and holds no sample's start.
inline int MeasuringCursorDragColumn(int plotX, int plotWidth) { return std::clamp(plotX, 0, std::max(plotWidth - 2, 0)); }
// The box of a measuring cursor's letter at the top of its line.
QRect MeasuringCursorFlag(int column);

// ---- View marker and hit zones ----------------------------------------------------------------

// The marker's rectangle in band coordinates: from trunc(left) to trunc(right), rows bh/13 to
// bh - bh/13.
QRect MarkerRect(float markerLeft, float markerRight, int bandHeight);

enum HitZone { ZoneNone = 0, ZoneOverview = 1, ZoneMarker = 2, ZonePlot = 3, ZoneScale = 4 };
// The zone under a client point: the band first (inside the marker when the band-relative x lies
// in [trunc(left), trunc(right))), then the scale-1 area, then the plot.
HitZone HitTest(const CurveAreas& areas, float markerLeft, float markerRight, QPoint point);

// ---- Data readout -----------------------------------------------------------------------------

// Where the readout box goes relative to the cursor; shared by every curve control, and flipped
// with hysteresis so the box does not jump back and forth at an edge.
struct ReadoutFlip {
    bool left = false;   // the box stands left of the cursor
    bool above = false;  // the box stands above the cursor
};

constexpr int kReadoutRowHeight = 18;
constexpr int kReadoutRowsPerColumn = 16;

// The readout box of `shownChannels` channels for a cursor at `point` (plot coordinates) in a
// plot of `plotSize`: one 190-pixel column, or columns of 100 pixels of up to 16 rows, below a
// header row. The box takes the placement `flip` gives, and `flip` is then updated for the next
// box. A box that would reach past the plot's edges goes to the other side of the cursor line
// and is raised (or lowered) so that it lies wholly inside the plot.
struct ReadoutGeometry {
    int columns = 0;
    int rows = 0;
    int columnWidth = 0;
    QRect box;

    QRect HeaderRow() const { return QRect(box.left(), box.top(), box.width(), kReadoutRowHeight); }
    // Cell of the k-th shown channel.
    QRect Cell(int k) const;
};
ReadoutGeometry PlaceReadout(QPoint point, int shownChannels, QSize plotSize, ReadoutFlip& flip);

// The readout stops over the time axis's texts: below its ticks' bottom.
inline bool OverTimeLabels(int plotY, int plotHeight) { return plotY > TimeAxisRows::OnScreen(plotHeight).tickBottom; }

}  // namespace qrb
