#include "views/curve/CurveGeometry.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "ui/Language.h"

namespace qrb {

namespace {

constexpr int kBandHeight = 50;
constexpr int kScaleWidth = 50;
constexpr int kMargin = 2;
constexpr int kPlotRightMargin = 4;  // without the second scale
// Up to this many divisions every tick is kept; beyond, one per row (see ScaleTicks).
constexpr int64_t kExactTickLimit = 4096;

}  // namespace

QRect EdgeRect(int left, int top, int right, int bottom) {
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

CurveAreas LayoutCurveAreas(QSize client, bool secondScale) {
    const int w = client.width(), h = client.height();
    const int top = kMargin + kBandHeight + kMargin;  // 54
    CurveAreas a;
    a.client = QRect(QPoint(0, 0), client);
    a.band = EdgeRect(kMargin, kMargin, w - kMargin, kMargin + kBandHeight);
    a.scale1 = EdgeRect(kMargin, top, kMargin + kScaleWidth, h - kMargin);
    if (secondScale) {
        a.plot = EdgeRect(top, top, w - top, h - kMargin);
        a.scale2 = EdgeRect(w - kMargin - kScaleWidth, top, w - kMargin, h - kMargin);
    } else {
        a.plot = EdgeRect(top, top, w - kPlotRightMargin, h - kMargin);
    }
    return a;
}

// ---- Value band ---------------------------------------------------------------------------------

int ValueBand::YOfFraction(double f) const {
    if (std::isnan(f)) f = 0;
    // Four band heights either way are off the band on any device; the row stays an int.
    f = std::clamp(f, -4.0, 5.0);
    return int(double(bottom) - f * double(bottom - top));
}

int ValueBand::YOfDivision(int64_t i, int64_t n) const {
    if (n <= 0) return bottom;
    return int(double(bottom) - double(i) * double(bottom - top) / double(n));
}

// ---- Scales -------------------------------------------------------------------------------------

int ScaleLabelStep(int64_t divisions) { return divisions <= 25 ? 1 : divisions <= 50 ? 2 : 4; }

QString ScaleLabelText(double v, bool percent, bool vacuum) {
    if (percent) return QString::asprintf("%.0f%%", v);
    if (vacuum) return QString::fromStdString(FormatExponential(std::pow(10.0, v)));
    return QString::asprintf("%.2f", v);
}

namespace {

// With many more divisions than rows, the first division past i that lands on another row.
int64_t NextTickOnAnotherRow(ValueBand band, int64_t i, int64_t n) {
    const int y = band.YOfDivision(i, n);
    const int64_t height = band.bottom - band.top;
    if (height <= 0) return n;
    // Division j lies above row y once j × height / n > bottom - y.
    int64_t j = int64_t(double(band.bottom - y) * double(n) / double(height)) + 1;
    j = std::clamp<int64_t>(j, i + 1, n);
    while (j - 1 > i && band.YOfDivision(j - 1, n) < y) --j;  // floating-point slack either way
    while (j < n && band.YOfDivision(j, n) >= y) ++j;
    return j;
}

}  // namespace

std::vector<int64_t> DivisionsDrawn(ValueBand band, int64_t divisions) {
    const int64_t n = std::max<int64_t>(divisions, 1);  // a scale has at least one division
    std::vector<int64_t> drawn;
    drawn.reserve(size_t(std::min<int64_t>(n, kExactTickLimit) + 1));
    for (int64_t i = 0; i <= n;) {
        drawn.push_back(i);
        i = n <= kExactTickLimit || i == n ? i + 1 : NextTickOnAnotherRow(band, i, n);
    }
    return drawn;
}

std::vector<int> DivisionRows(ValueBand band, int64_t divisions) {
    const int64_t n = std::max<int64_t>(divisions, 1);
    std::vector<int> rows;
    for (int64_t i : DivisionsDrawn(band, n)) rows.push_back(band.YOfDivision(i, n));
    return rows;
}

std::vector<ScaleTick> ScaleTicks(ValueBand band, int64_t divisions, double low, double high, bool percent,
                                  bool vacuum) {
    const int64_t n = std::max<int64_t>(divisions, 1);
    const double step = (high - low) / double(n);
    const int k = ScaleLabelStep(n);
    std::vector<ScaleTick> ticks;
    for (int64_t i : DivisionsDrawn(band, n)) {
        ScaleTick tick;
        tick.y = band.YOfDivision(i, n);
        if (i == 0 || i == n || i % k == 0) tick.text = ScaleLabelText(low + double(i) * step, percent, vacuum);
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

int ScaleGeometry::TickStart() const { return side == ScaleSide::Left ? size.width() - tickLength : 0; }

int ScaleGeometry::TickEnd() const { return side == ScaleSide::Left ? size.width() : tickLength; }

QRect ScaleGeometry::LabelBox(int y) const {
    const int half = fontPixels / 2;
    return EdgeRect(labelLeft, y - half, labelRight, y + half);
}

namespace {

// What screen and paper share: the side, the tick length, the unit and the ticks in `band`.
ScaleGeometry ScaleBasics(ScaleSide side, QSize area, const CurveDisplaySettings& s, ValueBand band) {
    ScaleGeometry g;
    g.side = side;
    g.size = area;
    g.tickLength = area.width() / 6;
    g.textAlignment = (side == ScaleSide::Left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const bool left = side == ScaleSide::Left;
    g.unit = QString::fromStdU16String(FieldText(left ? s.scale1Unit : s.scale2Unit));
    const double low = left ? s.scale1Low : s.scale2Low;
    const double high = left ? s.scale1High : s.scale2High;
    const bool percent = left && s.scale1Mode == 0;
    const bool vacuum = (left ? s.scale1Vacuum : s.scale2Vacuum) != 0;
    g.ticks = ScaleTicks(band, s.valueGridCount, low, high, percent, vacuum);
    return g;
}

}  // namespace

ScaleGeometry LayoutScale(ScaleSide side, QSize area, const CurveDisplaySettings& s, int language) {
    const int w = area.width(), h = area.height();
    ScaleGeometry g = ScaleBasics(side, area, s, ValueBand::OnScreen(h));
    g.fontPixels = w / 4;
    g.fontFace = QStringLiteral("simsun");
    if (language == kRussian) {
        g.fontPixels = int(g.fontPixels * 1.2);
        g.fontFace = QStringLiteral("Arial");
    }
    g.labelLeft = side == ScaleSide::Left ? 0 : g.tickLength;
    g.labelRight = side == ScaleSide::Left ? w - g.tickLength : w;
    g.unitBox = EdgeRect(0, TimeAxisRows::OnScreen(h).tickBottom, w, h);
    return g;
}

ScaleGeometry LayoutPaperScale(ScaleSide side, QSize area, int areaLeft, const CurveDisplaySettings& s,
                               PageScale page) {
    const int w = area.width(), h = area.height();
    ScaleGeometry g = ScaleBasics(side, area, s, ValueBand::OnPaper(h, page));
    g.fontPixels = (h - page.Mm(12)) / 40;
    g.fontFace = QStringLiteral("Microsoft Yahei");
    g.labelLeft = side == ScaleSide::Left ? -areaLeft : g.tickLength + g.fontPixels / 2;
    g.labelRight = side == ScaleSide::Left ? w - g.tickLength : w;
    g.unitBox = EdgeRect(0, TimeAxisRows::OnPaper(h, page).tickBottom, w, h);
    return g;
}

// ---- Time axis ----------------------------------------------------------------------------------

namespace {

// Adds the column at x with the label thinning of half label width `half`; false past the width.
bool AddTimeColumn(std::vector<TimeColumn>& columns, int x, int width, int half, int& lastLabelEnd) {
    if (x >= width) return false;
    if (width - x < half) return true;  // too near the right edge: no line, no label
    TimeColumn column{x, x - lastLabelEnd > half};
    if (column.labelled) lastLabelEnd = x + half;
    columns.push_back(column);
    return true;
}

}  // namespace

std::vector<TimeColumn> ScreenTimeColumns(int width, int count) {
    std::vector<TimeColumn> columns;
    if (count <= 0 || width <= 0) return columns;
    const int64_t s = int64_t(double(width) / double(count) + 0.5);
    int lastLabelEnd = 0;
    // A step of 0 (more divisions than half the pixels) puts every column on x = 0: one line.
    for (int64_t k = 1; k <= count && k * s < width; ++k) {
        AddTimeColumn(columns, int(k * s), width, kScreenTimeLabelHalfWidth, lastLabelEnd);
        if (s == 0) break;
    }
    return columns;
}

std::vector<TimeColumn> PaperTimeColumns(int width, int count, int halfLabelWidth) {
    std::vector<TimeColumn> columns;
    if (count <= 0 || width <= 0) return columns;
    int lastLabelEnd = 0;
    for (int64_t k = 1; k < count;) {
        const int64_t x = k * width / count;
        if (!AddTimeColumn(columns, int(x), width, halfLabelWidth, lastLabelEnd)) break;
        // Columns on one pixel are one line (and only the first could take a label): go on with
        // the first division on the next pixel.
        k = std::max(k + 1, ((x + 1) * count + width - 1) / width);
    }
    return columns;
}

QString TimeAxisDateText(int64_t t) {
    QDate d = QDateTime::fromSecsSinceEpoch(t).date();
    return QString::asprintf("%02d-%02d-%02d", d.year() - 2000, d.month(), d.day());
}

QString TimeAxisClockText(int64_t t) {
    QTime c = QDateTime::fromSecsSinceEpoch(t).time();
    return QString::asprintf("%02d:%02d:%02d", c.hour(), c.minute(), c.second());
}

// ---- Time labels --------------------------------------------------------------------------------

QRect BelowTakenBoxes(QRect box, const std::vector<QRect>& taken) {
    if (box.isEmpty()) return box;
    // Every move goes below a box the text overlapped, so the top only grows and the walk ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : taken) {
            if (!box.intersects(other)) continue;
            box.moveTop(other.top() + other.height());
            moved = true;
        }
    }
    return box;
}

// ---- Columns and samples ------------------------------------------------------------------------

namespace {

// Where column k starts, unclamped: the last column starts (and ends) past the last sample.
double ColumnStart(const ColumnMapping& mapping, int64_t k) {
    const double column = k >= mapping.width - 1 ? double(mapping.width) : double(k);
    return double(mapping.first) + std::trunc((double(mapping.Span()) + 1.0) * column / double(mapping.width));
}

}  // namespace

SampleNumber ColumnMapping::SampleAt(int x) const {
    if (width <= 0) return first;
    return SampleNumber(std::clamp(ColumnStart(*this, x), double(first), double(std::max(first, last))));
}

SampleNumber ColumnMapping::LastSampleCovered(int x, int next) const {
    const SampleNumber own = SampleAt(x);
    if (next < 0) return own;
    if (next >= width - 1) return std::max(own, last);
    const SampleNumber nextOwn = SampleAt(next);
    return nextOwn > own ? nextOwn - 1 : own;
}

int ColumnMapping::ColumnReaching(SampleNumber n, LabelColumnRule rule) const {
    // A sample outside the window stands at no column (the last column's range ends past it).
    if (width < 2 || last < first || n > last) return -1;
    const int64_t step = std::max(rule.step, 1);
    const int64_t count = (width - 2) / step + 1;  // the columns 0, step, … up to width - 2
    const double sample = double(n);
    // Whether the k-th column's samples end at or after n; starts never decrease, so once true it
    // stays true, and the first such column is the only one that can hold n.
    auto endsAtOrAfter = [&](int64_t k) {
        const double next = ColumnStart(*this, (k + 1) * step);
        return rule.includeNextStart ? sample <= next : sample < next;
    };
    int64_t low = 0, high = count;
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (endsAtOrAfter(middle)) high = middle;
        else low = middle + 1;
    }
    if (low == count || ColumnStart(*this, low * step) > sample) return -1;
    return int(low * step);
}

int LabelColumn(const HistoryStore& store, const ColumnMapping& mapping, int64_t labelTime, LabelColumnRule rule) {
    const HistoryRun* run = store.FindRunByTime(labelTime, LookupMode::Next);
    if (!run) return -1;
    const int32_t sample = store.SampleAtTime(run, labelTime);
    return sample < 0 ? -1 : mapping.ColumnReaching(SampleNumber(sample), rule);
}

int PlotColumnStep(const ColumnMapping& mapping, int step) {
    const uint32_t span = mapping.Span();
    if (span < uint32_t(std::max(mapping.width, 0))) return span ? int(uint32_t(mapping.width) / span) : mapping.width;
    return std::max(step, 1);
}

int NextPlotColumn(int x, int step, int width) {
    if (x >= width - 1) return -1;
    return std::min(x + std::max(step, 1), width - 1);
}

// ---- Measuring cursors ---------------------------------------------------------------------------

int MeasuringCursorAt(int plotX, const int* columns, int count) {
    int grabbed = -1, nearest = kMeasuringCursorGrab + 1;
    for (int i = 0; i < count; ++i) {
        if (columns[i] < 0) continue;
        const int distance = std::abs(plotX - columns[i]);
        if (distance < nearest) {
            nearest = distance;
            grabbed = i;
        }
    }
    return grabbed;
}

QRect MeasuringCursorFlag(int column) {
    constexpr int kFlagWidth = 11, kFlagHeight = 13;
    return QRect(column - kFlagWidth / 2, 0, kFlagWidth, kFlagHeight);
}

// ---- View marker and hit zones ------------------------------------------------------------------

QRect MarkerRect(float markerLeft, float markerRight, int bandHeight) {
    const int inset = bandHeight / 13;
    return EdgeRect(int(markerLeft), inset, int(markerRight), bandHeight - inset);
}

HitZone HitTest(const CurveAreas& areas, float markerLeft, float markerRight, QPoint point) {
    if (areas.band.contains(point)) {
        const int x = point.x() - areas.band.left();
        return x >= int(markerLeft) && x < int(markerRight) ? ZoneMarker : ZoneOverview;
    }
    if (areas.scale1.contains(point)) return ZoneScale;
    if (areas.plot.contains(point)) return ZonePlot;
    return ZoneNone;
}

// ---- Data readout -------------------------------------------------------------------------------

QRect ReadoutGeometry::Cell(int k) const {
    return QRect(box.left() + (k / kReadoutRowsPerColumn) * columnWidth,
                 box.top() + kReadoutRowHeight + (k % kReadoutRowsPerColumn) * kReadoutRowHeight, columnWidth,
                 kReadoutRowHeight);
}

namespace {

// Where a readout box the flip rule placed at `box` goes so that it lies wholly inside the plot:
// where it fits, there; past a side edge, on the other side of the cursor line, or else as far
// inside as the plot allows; past the bottom or the top, raised or lowered just enough (beside
// the line, so it covers no part of it). A box larger than the plot keeps its top-left corner in.
QPoint KeptInside(const QRect& box, int rightOfCursor, int leftOfCursor, QSize plot) {
    const int maxLeft = std::max(plot.width() - box.width(), 0);
    const int maxTop = std::max(plot.height() - box.height(), 0);
    auto fits = [&](int left) { return left >= 0 && left <= maxLeft; };
    int left = box.left();
    if (!fits(left)) left = fits(rightOfCursor) ? rightOfCursor : fits(leftOfCursor) ? leftOfCursor : left;
    return QPoint(std::clamp(left, 0, maxLeft), std::clamp(box.top(), 0, maxTop));
}

}  // namespace

ReadoutGeometry PlaceReadout(QPoint point, int shownChannels, QSize plotSize, ReadoutFlip& flip) {
    ReadoutGeometry g;
    const int v = std::max(shownChannels, 0);
    g.rows = std::min(v, kReadoutRowsPerColumn);
    g.columns = (v + kReadoutRowsPerColumn - 1) / kReadoutRowsPerColumn;
    g.columnWidth = g.columns * 100 < 190 ? 190 : 100;
    const int width = g.columnWidth * g.columns;
    const int height = kReadoutRowHeight * (g.rows + 1);
    const int rightOfCursor = point.x() + 1, leftOfCursor = point.x() - 1 - width;
    const int left = flip.left ? leftOfCursor : rightOfCursor;
    const int top = flip.above ? point.y() - height : point.y();
    g.box = QRect(left, top, width, height);
    // The next box's placement follows the flip rule's box.
    const int right = left + width, bottom = top + height;
    if (right >= plotSize.width()) flip.left = true;
    if (left <= 0) flip.left = false;
    const ValueBand band = ValueBand::OnScreen(plotSize.height());
    if (top >= band.bottom) flip.above = true;
    if (bottom <= band.top) flip.above = false;
    g.box.moveTo(KeptInside(g.box, rightOfCursor, leftOfCursor, plotSize));
    return g;
}

}  // namespace qrb
