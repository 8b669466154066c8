/*
 * Lays out and draws the single printed curve page. LayoutPrintedCurvePage cuts the device into
 * header, scale, curve, legend and footer rectangles inside a 10 mm margin, using fixed millimetre
 * bands. PrintSourceOf takes a snapshot of the canvas as a PrintedCurveSource.
 * DrawPrintedCurvePage lays the page out from that source and runs PageDrawing, which paints in a
 * fixed order: scales before curves, because the channel number marks reuse scale 1's label font,
 * time labels after the curves so they lie over them, and frames last.
 */
#include "views/curve/PrintedCurvePage.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"
#include "views/curve/CurveCanvas.h"
#include "views/curve/CurvePainters.h"
#include "views/curve/CurveValues.h"
#include "views/curve/TimeLabels.h"
#include "views/curve/ViewWindow.h"

namespace qrb {

namespace {

// Six legend cells per row and eight footer slots in two rows of four; footer slot i lies in row i
// / 4 and column i % 4.
constexpr int kLegendColumns = 6;
constexpr int kFooterColumns = 4;
constexpr int kFooterTexts = 8;
// The configured line width is clamped to 1..5 first, so curve pens are 4 to 20 device pixels
// wide.
constexpr int kCurvePenPerLineWidth = 4;
constexpr int kLeftText = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
constexpr int kCentredText = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
const QColor kPaperGrid(64, 64, 64);

// Exclusive edges (x + width), one past QRect::right() and QRect::bottom().
int RightOf(const QRect& r) { return r.x() + r.width(); }
int BottomOf(const QRect& r) { return r.y() + r.height(); }

// The page's face at a height in device pixels, in the lightest weight it has.
QFont PageFont(int pixels) { return PixelFont(QStringLiteral("Microsoft Yahei"), pixels, QFont::Thin); }

// A footer row has text when any of its four slots has a non-zero first character.
bool RowHasText(const PrintSettings& print, int row) {
    for (int i = row * kFooterColumns; i < (row + 1) * kFooterColumns; ++i)
        if (print.footer[i][0] != 0) return true;
    return false;
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

bool PrintsLegend(const PrintSettings& print) { return print.colourMode == 0 && print.printChannelColourAndTag == 1; }

// Gives 0, 1 or 2; each row with text takes one 8 mm band row.
int FooterRowsWithText(const PrintSettings& print) { return int(RowHasText(print, 0)) + int(RowHasText(print, 1)); }

// Example: with row 0 empty and text in slot 5, 5 / 4 = 1 moves up to band row 0; with text in row
// 0 it stays in band row 1. An out-of-range or empty slot gives -1, which Footers skips.
int FooterBandRow(const PrintSettings& print, int i) {
    if (i < 0 || i >= kFooterTexts || print.footer[i][0] == 0) return -1;
    const int row = i / kFooterColumns;
    return row == 1 && !RowHasText(print, 0) ? 0 : row;
}

// Bands are stacked from the bottom up: footer rows above the bottom margin, legend rows above
// them, and the space between the 16 mm header and legendTop is shared by the scales and the
// curve. Example at 10 px per mm on a 2100×2970 page with one footer row and 8 shown channels:
// bottom 2870, footerTop 2790, two legend rows put legendTop at 2630.
PrintedCurveLayout LayoutPrintedCurvePage(QSize size, PageScale page, const PrintSettings& print, int shownChannels,
                                          bool secondScale) {
    PrintedCurveLayout l;
    l.page = page;
    const int m = page.Mm(10);
    l.paper = EdgeRect(m, m, size.width() - m, size.height() - m);
    const int left = m, top = m, right = size.width() - m, bottom = size.height() - m;
    const int left16 = left + page.Mm(16), top16 = top + page.Mm(16);
    const int row = page.Mm(8);
    l.footerRows = FooterRowsWithText(print);
    const int footerTop = bottom - row * l.footerRows;
    l.legendShown = PrintsLegend(print);
    // Ceiling division: 1 to 6 channels take one row, 7 take two; a negative count counts as none.
    l.legendRows = l.legendShown ? (std::max(shownChannels, 0) + kLegendColumns - 1) / kLegendColumns : 0;
    const int legendTop = footerTop - row * l.legendRows;
    const int curveRight = secondScale ? right - page.Mm(16) : right;

    l.header = EdgeRect(left16, top, right, top16);
    l.scale1 = EdgeRect(left, top16, left16, legendTop);
    l.curve = EdgeRect(left16, top16, curveRight, legendTop);
    if (secondScale) l.scale2 = EdgeRect(curveRight, top16, right, legendTop);
    l.legend = EdgeRect(left16, legendTop, curveRight, footerTop);
    l.footer = EdgeRect(left16, footerTop, right, bottom);
    // The legend's columns are those of the curve area less another 16 mm with the second scale.
    l.legendColumnWidth = ((secondScale ? curveRight - page.Mm(16) : curveRight) - left16) / kLegendColumns;
    l.footerColumnWidth = (right - left16) / kFooterColumns;
    return l;
}

// The title fills the first 8 mm row of the 16 mm header; InformationBox is the second row.
QRect PrintedCurveLayout::TitleBox() const {
    return EdgeRect(header.left(), header.top(), RightOf(header), header.top() + HeaderRowHeight());
}

QRect PrintedCurveLayout::InformationBox(int x) const {
    return EdgeRect(x, header.top() + HeaderRowHeight(), RightOf(header), BottomOf(header));
}

// Cell j lies in column j % 6 and row j / 6, each row 8 mm tall; e.g. j = 7 is column 1, row 1.
QRect PrintedCurveLayout::LegendCell(int j) const {
    const int x = legend.left() + (j % kLegendColumns) * legendColumnWidth;
    const int y = legend.top() + (j / kLegendColumns) * HeaderRowHeight();
    return QRect(x, y, legendColumnWidth, HeaderRowHeight());
}

// Each footer text starts 8 mm into its column and its box runs to the footer's right edge, across
// the columns to its right.
QRect PrintedCurveLayout::FooterBox(int i, int row) const {
    const int x = footer.left() + (i % kFooterColumns) * footerColumnWidth + page.Mm(8);
    const int y = footer.top() + row * HeaderRowHeight();
    return EdgeRect(x, y, RightOf(footer), y + HeaderRowHeight());
}

// ---- Texts --------------------------------------------------------------------------------------

void PrintedCurveSource::SetLabels(std::span<const TimeLabel> from) { labels.assign(from.begin(), from.end()); }

// Without a recording the source keeps a null recording and no channels or labels, and DrawPage
// then draws nothing. The envelope is built only with a recording and the envelope option on;
// otherwise it stays null.
PrintedCurveSource PrintSourceOf(const CurveCanvas& canvas) {
    PrintedCurveSource source;
    const Recording* recording = canvas.GetRecording();
    source.recording = recording;
    source.curve = canvas.DisplaySettings();
    source.print = canvas.PagePrintSettings();
    source.view = canvas.View();
    if (recording) {
        source.shown = recording->ShownChannels();
        source.SetLabels(RecordingLabels(*recording));
    }
    source.interval = canvas.Interval();
    if (recording && canvas.EnvelopeOn()) source.envelope = recording->summary.BuildNow();
    return source;
}

// The page index and count are not used: there is only one page.
void PrintedCurvePages::DrawPage(QPainter& painter, const PageSurface& surface, int, int) const {
    if (source_.recording) DrawPrintedCurvePage(painter, surface, source_);
}

// Boxes sit at fixed offsets from the header's left: start time at 0, end time at 70 mm, interval
// at 140 mm and device 60 mm after that. With the time hidden the interval stands at 70 mm and the
// device at 130 mm. Requires a non-null recording.
std::vector<PlacedText> InformationLine(const PrintedCurveLayout& layout, const PrintedCurveSource& source) {
    const HistoryStore& store = source.recording->history;
    // A recording without samples has no times: the labels stand alone.
    auto timeText = [&store](SampleNumber n) {
        return store.HasSamples() ? QString::fromStdString(FormatLocalTime(store.TimeOfSample(n))) : QString();
    };
    const int left = layout.header.left();
    std::vector<PlacedText> line;
    int x = left + layout.page.Mm(70);
    if (!source.print.hideTime) {
        line.push_back({layout.InformationBox(left), LoadText(text::PrintStartTime) + timeText(source.view.firstSample)});
        line.push_back({layout.InformationBox(x), LoadText(text::PrintEndTime) + timeText(source.view.lastSample)});
        x = left + layout.page.Mm(140);
    }
    line.push_back({layout.InformationBox(x),
                    LoadText(text::PrintInterval) + FormatText(LoadText(text::IntervalSeconds), {source.interval})});
    x += layout.page.Mm(60);
    line.push_back({layout.InformationBox(x), LoadText(text::PrintDevice) +
                                                  QString::fromStdU16String(FieldText(source.recording->config.deviceName))});
    return line;
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {

// Holds references to the layout and source for one Draw call and must not outlive them;
// scaleFont_ is set by Scales and read by ChannelNumbers, so Scales must run before CurveArea.
class PageDrawing {
public:
    PageDrawing(QPainter& painter, const PrintedCurveLayout& layout, const PrintedCurveSource& source)
        : painter_(painter),
          layout_(layout),
          source_(source),
          recording_(*source.recording),
          curve_(source.curve),
          print_(source.print),
          page_(layout.page) {}

    // The order matters: white paper first, scales before the curve area for the shared font,
    // frames last so they lie over the curves' edges.
    void Draw() {
        painter_.fillRect(layout_.paper, Qt::white);
        painter_.setBrush(Qt::NoBrush);
        painter_.setBackgroundMode(Qt::TransparentMode);
        Header();
        if (layout_.legendShown) Legend();
        Footers();
        Scales();
        CurveArea();
        Frames();
    }

private:
    // An empty text draws nothing and leaves the pen unchanged.
    void Text(const QRect& box, int flags, const QString& text, const QColor& colour = Qt::black) {
        if (text.isEmpty()) return;
        painter_.setPen(colour);
        painter_.drawText(box, flags, text);
    }

    void Header() {
        // The title's pixel size is the full 8 mm row height; the information line uses half of
        // it.
        painter_.setFont(PageFont(layout_.HeaderRowHeight()));
        Text(layout_.TitleBox(), kCentredText, QString::fromStdU16String(FieldText(print_.title)));
        painter_.setFont(PageFont(layout_.SmallFontPixels()));
        for (const PlacedText& placed : InformationLine(layout_, source_)) Text(placed.box, kLeftText, placed.text);
    }

    // Entries follow one another in the order of the shown channels, so none falls below the band.
    void Legend() {
        painter_.setFont(PageFont(layout_.SmallFontPixels()));
        const int cell = layout_.HeaderRowHeight(), inset = page_.Mm(2);
        const int right = RightOf(layout_.legend);
        int j = 0;
        for (int c : source_.shown) {
            const QRect at = layout_.LegendCell(j++);
            // The colour square is one row tall, inset 2 mm on each side; the tag starts right
            // after it and its box runs to the legend's right edge.
            painter_.fillRect(QRect(at.left(), at.top(), cell, cell).adjusted(inset, inset, -inset, -inset),
                              ColourOf(curve_.channelColour[c]));
            Text(EdgeRect(at.left() + cell, at.top(), right, at.top() + cell), kLeftText,
                 QString::asprintf("%d:", c + 1) + QString::fromStdU16String(FieldText(recording_.channels[c].tag)));
        }
    }

    void Footers() {
        painter_.setFont(PageFont(layout_.SmallFontPixels()));
        for (int i = 0; i < kFooterTexts; ++i) {
            const int row = FooterBandRow(print_, i);
            if (row >= 0) Text(layout_.FooterBox(i, row), kLeftText, QString::fromStdU16String(FieldText(print_.footer[i])));
        }
    }

    // The channel numbers are written in the scales' font: scale 1 gives it even without room.
    void Scales() {
        // Scale 1 is always drawn, so scaleFont_ is always set; scale 2 only when its area is not
        // empty.
        scaleFont_ = Scale(ScaleSide::Left, layout_.scale1);
        if (!layout_.scale2.isEmpty()) Scale(ScaleSide::Right, layout_.scale2);
    }

    // Draws a value scale into its area; returns the font of its labels.
    QFont Scale(ScaleSide side, const QRect& area) {
        const ScaleGeometry scale = LayoutPaperScale(side, area.size(), area.left(), curve_, page_);
        const QFont font = PixelFont(scale.fontFace, scale.fontPixels, QFont::Thin);
        DrawScale(painter_, area, scale, ScaleStyle{QColor(), QPen(Qt::black, 1), Qt::black, font});
        return font;
    }

    void CurveArea() {
        const QRect area = layout_.curve;
        if (area.isEmpty()) return;
        const int w = area.width(), h = area.height();
        const ValueBand band = ValueBand::OnPaper(h, page_);
        const ColumnMapping mapping{source_.view.firstSample, source_.view.lastSample, w};
        const QPen gridPen = GridPen(kPaperGrid, curve_.gridLineStyle);
        // Fill and grid are one pixel narrower than the area.
        painter_.fillRect(QRect(area.left(), area.top(), w - 1, h), Qt::white);
        if (curve_.showGrid)
            DrawValueGrid(painter_, QRect(area.left(), area.top(), w - 1, h), DivisionRows(band, curve_.valueGridCount),
                          gridPen);
        // The time font is 6 mm / 2.5 tall, e.g. 60 / 2.5 = 24 pixels at 10 px per mm, and
        // halfLabel is twice that, 48, passed as a time label's half width.
        const int timePixels = int(double(page_.Mm(6)) / 2.5);
        const int halfLabel = 4 * timePixels / 2;
        DrawTimeAxis(painter_, area, band, PaperTimeColumns(w, curve_.timeGridCount, halfLabel), mapping,
                     recording_.history,
                     TimeAxisStyle{gridPen, QPen(kPaperGrid, 1), TimeAxisRows::OnPaper(h, page_), halfLabel,
                                   PageFont(timePixels), Qt::black, print_.hideTime == 0});
        Curves(area, band, mapping);
        // Over the curves: the labels' lines and texts, and the values beside the curves.
        DrawTimeLabels(painter_, area, band, source_.view, mapping, recording_, source_.Labels(), source_.shown, curve_,
                       PaperTimeLabelStyle(curve_, print_.colourMode != 0, band, PlotColumnStep(mapping, 1)));
    }

    void Curves(const QRect& area, ValueBand band, const ColumnMapping& mapping) {
        // Entries 0..count-1 follow the shown channels' order, so index i of channels, pens and
        // scratch.Points(i) all refer to the same channel; the shown count must not exceed
        // kMaxChannels.
        std::array<ChannelCurve, kMaxChannels> channels;
        std::array<QPen, kMaxChannels> pens;
        const int width = kCurvePenPerLineWidth * std::clamp(curve_.lineWidth, 1, 5);
        int count = 0;
        for (int c : source_.shown) {
            channels[size_t(count)] = ChannelCurve(recording_, curve_, c);
            // colourMode 0 prints each channel in its colour; any other mode prints every curve
            // black.
            const QColor colour = print_.colourMode == 0 ? ColourOf(curve_.channelColour[c]) : QColor(Qt::black);
            pens[size_t(count)] = CurvePen(colour, width);
            ++count;
        }
        PlotScratch scratch;
        const PlotStats plot =
            DrawCurves(painter_, area, band, mapping, 1, recording_, channels.data(), pens.data(), count, scratch,
                       source_.envelope);
        // The number marks read the points DrawCurves left in scratch, plot.points per channel.
        if (print_.printChannelNumbers) ChannelNumbers(area, band, channels.data(), count, scratch, plot.points);
    }

    // Each channel's number in a black box on its curve, at the first drawn column at least
    // c × width / divisions from the left: above the curve, or below it where the box would
    // leave the value band; in the scales' font.
    void ChannelNumbers(const QRect& area, ValueBand band, const ChannelCurve* channels, int count, PlotScratch& scratch,
                        int points) {
        // At least one division, so the division below never divides by zero.
        const int64_t divisions = std::max(curve_.timeGridCount, 1);
        const int boxHeight = page_.Mm(6);
        const int bandTop = area.top() + band.top;
        const QFontMetrics metrics(scaleFont_, painter_.device());
        painter_.setFont(scaleFont_);
        for (int i = 0; i < count; ++i) {
            // 3 mm, or as wide as a number of two digits needs.
            const QString number = QString::number(channels[i].channel + 1);
            const int boxWidth = std::max(page_.Mm(3), metrics.horizontalAdvance(number) + page_.Mm(0.5));
            // Example: channel index 2, area width 1800, 6 divisions: the search starts 2 × 1800 /
            // 6 = 600 pixels from the left.
            const int64_t from = int64_t(channels[i].channel) * area.width() / divisions;
            const QPoint* p = scratch.Points(i);
            const QPoint* mark = std::find_if(p, p + points, [&](QPoint q) { return q.x() - area.left() >= from; });
            // A channel with no drawn point that far right gets no mark.
            if (mark == p + points) continue;
            const int x = mark->x(), y = mark->y();
            // The box goes below the point when placing it above would cross the band's top.
            const QRect box = y - boxHeight < bandTop ? EdgeRect(x, y, x + boxWidth, y + boxHeight)
                                                      : EdgeRect(x, y - boxHeight, x + boxWidth, y);
            painter_.fillRect(box, Qt::black);
            Text(box, kCentredText, number, Qt::white);
        }
    }

    // Draws a 3-pixel square-cornered frame round the curve area; the legend gets a full frame
    // only when shown, otherwise one line along its top, which is the curve area's bottom edge.
    void Frames() {
        painter_.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        auto frame = [this](const QRect& r) {
            if (r.width() > 1 && r.height() > 1) painter_.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
        };
        frame(layout_.curve);
        const QRect& legend = layout_.legend;
        if (layout_.legendShown) frame(legend);
        else if (legend.width() > 1) painter_.drawLine(legend.left(), legend.top(), RightOf(legend) - 1, legend.top());
    }

    QPainter& painter_;
    const PrintedCurveLayout& layout_;
    const PrintedCurveSource& source_;
    const Recording& recording_;
    const CurveDisplaySettings& curve_;
    const PrintSettings& print_;
    PageScale page_;
    QFont scaleFont_;  // the value scales' labels
};

}  // namespace

// save and restore keep the caller's painter state, which PageDrawing changes (pen, brush, font,
// background mode); the layout used is returned. source.recording must not be null.
PrintedCurveLayout DrawPrintedCurvePage(QPainter& painter, const PageSurface& surface, const PrintedCurveSource& source) {
    const PrintedCurveLayout layout =
        LayoutPrintedCurvePage(surface.pixels, surface.Scale(), source.print, source.shown.count,
                               source.curve.scale2Enabled != 0);
    painter.save();
    PageDrawing(painter, layout, source).Draw();
    painter.restore();
    return layout;
}

}  // namespace qrb
