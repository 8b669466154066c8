#include "views/curve/CurvePainters.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "model/HistorySummary.h"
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
    // A recording without samples has no times to write under its columns.
    if (!style.showTexts || !store.HasSamples()) return;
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

void PlotScratch::Reserve(int columns, size_t recordLength, bool envelope) {
    if (columns > columns_) {
        columns_ = columns;
        points_.resize(size_t(columns_) * kMaxChannels);
        pairs_.resize(size_t(columns_) * 2);
    }
    if (envelope && envelopeColumns_ < columns_) {
        envelopeColumns_ = columns_;
        for (std::vector<QPoint>* points : {&lasts_, &tops_, &bottoms_}) points->resize(size_t(columns_) * kMaxChannels);
    }
    const size_t bytes = std::max<size_t>(recordLength, 1);
    if (record_.size() < bytes) {
        record_.resize(bytes);
        lastRecord_.resize(bytes);
    }
}

namespace {

// The rectangle a vertical line from `top` to `bottom` covers with a square-capped pen `width`
// pixels wide: width / 2 pixels left of it and above its top, (width - 1) / 2 right of it and below
// its bottom, as the rasterizer fills such a line.
QRect VerticalStrokeRect(QPoint top, QPoint bottom, int width) {
    width = std::max(width, 1);
    return QRect(QPoint(top.x() - width / 2, top.y() - width / 2),
                 QPoint(bottom.x() + (width - 1) / 2, bottom.y() + (width - 1) / 2));
}

// The image a painter draws on pixel for pixel: a 32-bit image without transform, clip, blending
// or smoothing, under an opaque pen; null for any other painter (a printer, a PDF page).
QImage* PlainImageOf(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool plain = (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied) &&
                       painter.transform().type() == QTransform::TxNone && !painter.hasClipping() &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       !painter.testRenderHint(QPainter::Antialiasing) && painter.pen().color().alpha() == 255;
    return plain ? image : nullptr;
}

// A column's strokes. Each is a few pixels of one column, so on a plain image they are written
// straight into its pixels: through the painter a rectangle costs as much as a line, many times
// more than the pixels it fills. Elsewhere the painter fills them.
void FillStrokes(QPainter& painter, const QPoint* tops, const QPoint* bottoms, int points) {
    const QPen pen = painter.pen();
    const int width = pen.width();
    QImage* image = PlainImageOf(painter);
    const QRgb colour = pen.color().rgba();
    uchar* bits = image ? image->bits() : nullptr;
    const qsizetype stride = image ? image->bytesPerLine() : 0;
    for (int k = 0; k < points; ++k) {
        if (tops[k] == bottoms[k]) continue;
        const QRect stroke = VerticalStrokeRect(tops[k], bottoms[k], width);
        if (!image) {
            painter.fillRect(stroke, pen.color());
            continue;
        }
        const QRect pixels = stroke & image->rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(row + pixels.left(), row + pixels.right() + 1, colour);
        }
    }
}

// Draws each channel's points joined by lines (a single point as a point). The lines go one by
// one with square caps: the rasterizer draws such wide lines directly, where a polyline of a wide
// pen would be stroked into one large, self-crossing outline first (many times slower on a busy
// curve); the caps close the joins. With the envelope, a line joins each column's last sample to
// the next column's first, and each column's stroke is filled after them.
void StrokeChannels(QPainter& painter, PlotScratch& scratch, const QPen* pens, int channelCount, int points,
                    bool envelope) {
    QPoint* pairs = scratch.Pairs();
    for (int i = 0; i < channelCount; ++i) {
        if (pens) painter.setPen(pens[i]);
        const QPoint* p = scratch.Points(i);
        const QPoint* from = envelope ? scratch.Lasts(i) : p;
        for (int k = 0; k + 1 < points; ++k) {
            pairs[2 * k] = from[k];
            pairs[2 * k + 1] = p[k + 1];
        }
        if (points > 1) painter.drawLines(pairs, points - 1);
        else if (!envelope || scratch.StrokeTops(i)[0] == scratch.StrokeBottoms(i)[0]) painter.drawPoint(p[0]);
        if (envelope) FillStrokes(painter, scratch.StrokeTops(i), scratch.StrokeBottoms(i), points);
    }
}

}  // namespace

// The join is named too: a PDF page records it with the pen.
QPen CurvePen(QColor colour, int width) { return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

namespace {

// The channels' extremes over a drawn column's samples [first, last] and its last sample's record,
// when it covers more than one sample and every one of them can be read; else nothing (0): the
// column is drawn point-sampled. Answers how many channels (from channel 0) the extremes cover.
int SummariseColumn(const HistorySummary& summary, const HistoryStore& store, SampleNumber first, SampleNumber last,
                    std::span<uint8_t> lastRecord, std::span<RawExtremes> extremes) {
    if (last <= first || summary.Extremes(first, last, extremes) != RangeStatus::Complete) return 0;
    return store.RecordAtSample(last, lastRecord) ? summary.Channels() : 0;
}

// Takes the record of every column the walk reaches (from 0, then every `columnStep`-th, and the
// last) and puts each channel's point there at the fraction `fraction` gives. A column whose record
// cannot be read repeats the previous one's values; before the first record read there is nothing
// to repeat, and nothing is drawn. With an envelope, each column's last point and stroke as well.
template <typename Fraction>
PlotStats SampleColumns(QRect area, ValueBand band, const ColumnMapping& mapping, int columnStep, const HistoryStore& store,
                        const HistorySummary* envelope, const ChannelCurve* channels, int channelCount,
                        PlotScratch& scratch, Fraction fraction) {
    PlotStats stats;
    const size_t length = store.RecordLength();
    scratch.Reserve(mapping.width, length, envelope != nullptr);
    const std::span<uint8_t> record(scratch.Record(), length), lastRecord(scratch.LastRecord(), length);
    std::memset(record.data(), 0, length);
    std::array<RawExtremes, kMaxChannels> extremes;
    for (int x = 0, next; x >= 0; x = next) {
        next = NextPlotColumn(x, columnStep, mapping.width);
        ++stats.columns;
        const SampleNumber own = mapping.SampleAt(x);
        if (store.RecordAtSample(own, record)) ++stats.recordsRead;
        else if (stats.recordsRead == 0) continue;
        const QPoint column = area.topLeft() + QPoint(x, 0);
        auto pointOf = [&](const ChannelCurve& curve, int16_t raw) {
            return column + QPoint(0, band.YOfFraction(fraction(curve, raw)));
        };
        for (int i = 0; i < channelCount; ++i)
            scratch.Points(i)[stats.points] = pointOf(channels[i], RecordColumn(record.data(), length, channels[i].channel));
        if (envelope) {
            const int covered =
                SummariseColumn(*envelope, store, own, mapping.LastSampleCovered(x, next), lastRecord, extremes);
            stats.summarised += covered > 0;
            for (int i = 0; i < channelCount; ++i) {
                const ChannelCurve& curve = channels[i];
                const QPoint first = scratch.Points(i)[stats.points];
                QPoint& last = scratch.Lasts(i)[stats.points];
                QPoint& top = scratch.StrokeTops(i)[stats.points];
                QPoint& bottom = scratch.StrokeBottoms(i)[stats.points];
                last = top = bottom = first;
                if (curve.channel >= covered) continue;
                last = pointOf(curve, RecordColumn(lastRecord.data(), length, curve.channel));
                // Both ends of the channel's extremes: the drawing order of an inverted range or scale.
                const RawExtremes& e = extremes[size_t(curve.channel)];
                const int rows[] = {first.y(), last.y(), pointOf(curve, e.low).y(), pointOf(curve, e.high).y()};
                top.setY(*std::min_element(std::begin(rows), std::end(rows)));
                bottom.setY(*std::max_element(std::begin(rows), std::end(rows)));
            }
        }
        ++stats.points;
    }
    return stats;
}

}  // namespace

PlotStats DrawCurves(QPainter& painter, QRect area, ValueBand band, const ColumnMapping& mapping, int step,
                     const Recording& recording, const ChannelCurve* channels, const QPen* pens, int channelCount,
                     PlotScratch& scratch, const HistorySummary* envelope) {
    channelCount = std::min(channelCount, kMaxChannels);
    if (mapping.width <= 0 || channelCount <= 0) return PlotStats();
    const PlotStats stats = SampleColumns(area, band, mapping, PlotColumnStep(mapping, step), recording.history, envelope,
                                          channels, channelCount, scratch, [](const ChannelCurve& curve, int16_t raw) {
                                              return curve.PlotFraction(raw);
                                          });
    if (stats.points > 0) StrokeChannels(painter, scratch, pens, channelCount, stats.points, envelope != nullptr);
    return stats;
}

PlotStats DrawOverview(QPainter& painter, QRect area, const Recording& recording, const ChannelCurve* channels,
                       int channelCount, const QPen& pen, PlotScratch& scratch, const HistorySummary* envelope) {
    const HistoryStore& store = recording.history;
    channelCount = std::min(channelCount, kMaxChannels);
    if (area.width() <= 0 || channelCount <= 0 || store.FirstSample() < 0) return PlotStats();
    const ColumnMapping mapping{SampleNumber(store.FirstSample()), SampleNumber(store.LastSample()), area.width()};
    // Every column, unlimited fractions.
    const PlotStats stats = SampleColumns(area, ValueBand{0, area.height()}, mapping, 1, store, envelope, channels,
                                          channelCount, scratch, [](const ChannelCurve& curve, int16_t raw) {
                                              return curve.RangeFraction(raw);
                                          });
    painter.setPen(pen);
    if (stats.points > 0) StrokeChannels(painter, scratch, nullptr, channelCount, stats.points, envelope != nullptr);
    return stats;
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
