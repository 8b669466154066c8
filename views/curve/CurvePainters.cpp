#include "views/curve/CurvePainters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <span>

#include "model/Recording.h"

namespace qrb {

QColor ComplementOf(uint32_t bgr) { return ColourOf(0xFFFFFFu - (bgr & 0xFFFFFFu)); }

const SystemColours& CurveSystemColours() {
    static const SystemColours colours = [] {
        const QPalette palette = QGuiApplication::palette();
        // As 8-bit colours: that is what the buffers hold.
        return SystemColours{QColor(palette.color(QPalette::Active, QPalette::Button).rgb()),
                             QColor(palette.color(QPalette::Active, QPalette::Dark).rgb())};
    }();
    return colours;
}

void DrawLineTo(QPainter& painter, QPoint from, QPoint to) {
    if (from == to) return;
    if (from.y() == to.y()) {
        const int step = to.x() > from.x() ? 1 : -1;
        painter.drawLine(from, QPoint(to.x() - step, to.y()));
    } else if (from.x() == to.x()) {
        const int step = to.y() > from.y() ? 1 : -1;
        painter.drawLine(from, QPoint(to.x(), to.y() - step));
    } else {
        painter.drawLine(from, to);
    }
}

namespace {

constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextDontClip;

}  // namespace

// ---- Scales and grid ----------------------------------------------------------------------------

void DrawScale(QPainter& painter, QRect area, const ScaleGeometry& scale, const ScaleStyle& style) {
    if (area.isEmpty()) return;
    if (style.fill.isValid()) painter.fillRect(area, style.fill);
    const QPoint at = area.topLeft();
    painter.setPen(style.tickPen);
    for (const ScaleTick& tick : scale.ticks)
        DrawLineTo(painter, at + QPoint(scale.TickStart(), tick.y), at + QPoint(scale.TickEnd(), tick.y));
    painter.setPen(style.textColour);
    painter.setFont(style.font);
    if (scale.fontPixels > 0) {
        for (const ScaleTick& tick : scale.ticks)
            if (!tick.text.isEmpty())
                painter.drawText(scale.LabelBox(tick.y).translated(at), scale.textAlignment | kTextFlags, tick.text);
    }
    if (!scale.unit.isEmpty()) painter.drawText(scale.unitBox.translated(at), Qt::AlignCenter | kTextFlags, scale.unit);
}

QPen GridPen(QColor colour, int lineStyle) { return QPen(colour, 1, lineStyle == 0 ? Qt::DotLine : Qt::SolidLine); }

void DrawValueGrid(QPainter& painter, QRect area, const std::vector<int>& rows, const QPen& pen) {
    painter.setPen(pen);
    for (int y : rows) DrawLineTo(painter, area.topLeft() + QPoint(0, y), area.topLeft() + QPoint(area.width(), y));
}

// ---- Time axis ----------------------------------------------------------------------------------

void DrawTimeAxis(QPainter& painter, QRect area, ValueBand band, const std::vector<TimeColumn>& columns,
                  const ColumnMapping& mapping, const HistoryStore& store, const TimeAxisStyle& style) {
    const QPoint at = area.topLeft();
    painter.setPen(style.gridPen);
    for (const TimeColumn& column : columns)
        DrawLineTo(painter, at + QPoint(column.x, band.top), at + QPoint(column.x, band.bottom));
    painter.setPen(style.tickPen);
    for (const TimeColumn& column : columns)
        if (column.labelled)
            DrawLineTo(painter, at + QPoint(column.x, band.bottom), at + QPoint(column.x, style.rows.tickBottom));
    if (!style.showTexts) return;
    painter.setPen(style.textColour);
    painter.setFont(style.font);
    const int half = style.halfLabelWidth;
    for (const TimeColumn& column : columns) {
        if (!column.labelled) continue;
        const int64_t t = store.TimeOfSample(mapping.SampleAt(column.x));
        const int x = column.x;
        painter.drawText(EdgeRect(x - half, 0, x + half, style.rows.textSplit).translated(at),
                         Qt::AlignHCenter | Qt::AlignBottom | kTextFlags, TimeAxisDateText(t));
        painter.drawText(EdgeRect(x - half, style.rows.textSplit, x + half, area.height()).translated(at),
                         Qt::AlignHCenter | Qt::AlignTop | kTextFlags, TimeAxisClockText(t));
    }
}

// ---- Curves -------------------------------------------------------------------------------------

void PlotScratch::Reserve(int columns, size_t recordLength) {
    if (columns > columns_) {
        columns_ = columns;
        points_.resize(size_t(columns_) * kMaxChannels);
        pairs_.resize(size_t(columns_) * 2);
    }
    if (record_.size() < std::max<size_t>(recordLength, 1)) record_.resize(std::max<size_t>(recordLength, 1));
}

namespace {

// Draws each channel's points joined by lines (a single point as a point). The lines go one by
// one with square caps: the rasterizer draws such wide lines directly, where a polyline of a wide
// pen would be stroked into one large, self-crossing outline first (many times slower on a busy
// curve); the caps close the joins.
void StrokeChannels(QPainter& painter, PlotScratch& scratch, const QPen* pens, int channelCount, int points) {
    QPoint* pairs = scratch.Pairs();
    for (int i = 0; i < channelCount; ++i) {
        if (pens) painter.setPen(pens[i]);
        const QPoint* p = scratch.Points(i);
        if (points == 1) {
            painter.drawPoint(p[0]);
            continue;
        }
        for (int k = 0; k + 1 < points; ++k) {
            pairs[2 * k] = p[k];
            pairs[2 * k + 1] = p[k + 1];
        }
        painter.drawLines(pairs, points - 1);
    }
}

}  // namespace

// The join is named too: a PDF page records it with the pen.
QPen CurvePen(QColor colour, int width) { return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

namespace {

// Takes the record of every column the walk reaches (from 0, then every `columnStep`-th, and the
// last) and puts each channel's point there at the fraction `fraction` gives. A column whose record
// cannot be read repeats the previous one's values; before the first record read there is nothing
// to repeat, and nothing is drawn.
template <typename Fraction>
PlotStats SampleColumns(QRect area, ValueBand band, const ColumnMapping& mapping, int columnStep, const HistoryStore& store,
                        const ChannelCurve* channels, int channelCount, PlotScratch& scratch, Fraction fraction) {
    PlotStats stats;
    const size_t length = store.RecordLength();
    scratch.Reserve(mapping.width, length);
    uint8_t* record = scratch.Record();
    std::memset(record, 0, length);
    for (int x = 0; x >= 0; x = NextPlotColumn(x, columnStep, mapping.width)) {
        ++stats.columns;
        if (store.RecordAtSample(mapping.SampleAt(x), std::span<uint8_t>(record, length))) ++stats.recordsRead;
        else if (stats.recordsRead == 0) continue;
        for (int i = 0; i < channelCount; ++i) {
            const double f = fraction(channels[i], RecordColumn(record, length, channels[i].channel));
            scratch.Points(i)[stats.points] = area.topLeft() + QPoint(x, band.YOfFraction(f));
        }
        ++stats.points;
    }
    return stats;
}

}  // namespace

PlotStats DrawCurves(QPainter& painter, QRect area, ValueBand band, const ColumnMapping& mapping, int step,
                     const Recording& recording, const ChannelCurve* channels, const QPen* pens, int channelCount,
                     PlotScratch& scratch) {
    channelCount = std::min(channelCount, kMaxChannels);
    if (mapping.width <= 0 || channelCount <= 0) return PlotStats();
    const PlotStats stats = SampleColumns(area, band, mapping, PlotColumnStep(mapping, step), recording.history, channels,
                                          channelCount, scratch, [](const ChannelCurve& curve, int16_t raw) {
                                              return curve.PlotFraction(raw);
                                          });
    if (stats.points > 0) StrokeChannels(painter, scratch, pens, channelCount, stats.points);
    return stats;
}

void DrawOverview(QPainter& painter, QRect area, const Recording& recording, const ChannelCurve* channels,
                  int channelCount, const QPen& pen, PlotScratch& scratch) {
    const HistoryStore& store = recording.history;
    channelCount = std::min(channelCount, kMaxChannels);
    if (area.width() <= 0 || channelCount <= 0 || store.FirstSample() < 0) return;
    const ColumnMapping mapping{SampleNumber(store.FirstSample()), SampleNumber(store.LastSample()), area.width()};
    // Every column, unlimited fractions.
    const PlotStats stats = SampleColumns(area, ValueBand{0, area.height()}, mapping, 1, store, channels, channelCount,
                                          scratch, [](const ChannelCurve& curve, int16_t raw) {
                                              return curve.RangeFraction(raw);
                                          });
    painter.setPen(pen);
    if (stats.points > 0) StrokeChannels(painter, scratch, nullptr, channelCount, stats.points);
}

// ---- View marker, cursor and readout ------------------------------------------------------------

void DrawViewMarker(QPainter& painter, QRect marker, QColor colour) {
    if (marker.isEmpty()) return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(marker, colour);
    painter.setCompositionMode(mode);
}

void DrawReadout(QPainter& painter, QPoint origin, const ReadoutGeometry& g, int64_t time, const ReadoutEntry* entries,
                 const QColor* colours, int count, const ReadoutStyle& style) {
    if (g.box.width() <= 0) return;
    const QRect box = g.box.translated(origin);
    const QPen border(style.border, 1);
    painter.fillRect(box, Qt::white);
    painter.setPen(border);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(style.font);
    painter.setPen(Qt::black);
    painter.drawText(g.HeaderRow().translated(origin), Qt::AlignCenter | kTextFlags, QString::fromStdString(FormatLocalTime(time)));
    for (int k = 0; k < count; ++k) {
        const QRect cell = g.Cell(k).translated(origin);
        painter.fillRect(QRect(cell.left(), cell.top(), kReadoutRowHeight, kReadoutRowHeight).adjusted(3, 3, -3, -3),
                         colours[k]);
        painter.setPen(border);
        DrawLineTo(painter, QPoint(cell.left() + kReadoutRowHeight, cell.top()), QPoint(cell.right() + 1, cell.top()));
        painter.setPen(entries[k].alarm ? style.alarmColour : QColor(Qt::black));
        painter.drawText(EdgeRect(cell.left() + kReadoutRowHeight, cell.top(), cell.right() + 1, cell.bottom() + 1),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entries[k].text);
    }
}

}  // namespace qrb
