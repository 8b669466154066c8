/*
 * Builds the screen's and the printed page's time-label styles, and draws the labels with
 * whichever style the caller passes. DrawTimeLabels walks the labels in order and keeps a list of
 * the text boxes already written. Each later label's texts and values are pushed below those boxes
 * by BelowTakenBoxes, while its line stays at its column. The style fixes font, colours and
 * offsets; the value band and the column mapping fix where each line and value stands.
 */
#include "views/curve/TimeLabels.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"
#include "views/curve/CurvePainters.h"
#include "views/curve/CurveValues.h"
#include "views/curve/ViewWindow.h"

namespace qrb {

namespace {

constexpr int kPaperFontPixels = 72;

// Text whose cell's top-left corner is at `topLeft`, as the recorder software places its texts.
void DrawTextAt(QPainter& painter, const QFontMetrics& metrics, QPoint topLeft, const QString& text) {
    // drawText takes a baseline point, so the font's ascent is added to turn the cell's top-left
    // corner into the baseline.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

}  // namespace

TimeLabelStyle ScreenTimeLabelStyle(const CurveDisplaySettings& s, int plotHeight) {
    TimeLabelStyle style;
    style.font = PixelFont(QStringLiteral("simsun"), kScreenTimeFontPixels);
    style.lineColour = ComplementOf(s.backgroundColour);
    style.lineTop = 0;
    // The screen line runs from the plot's top row down to the value band's bottom for a plot of
    // this height.
    style.lineBottom = ValueBand::OnScreen(plotHeight).bottom;
    return style;
}

TimeLabelStyle PaperTimeLabelStyle(const CurveDisplaySettings& s, bool blackAndWhite, ValueBand band, int curveStep) {
    TimeLabelStyle style;
    style.font = PixelFont(QStringLiteral("Microsoft Yahei"), kPaperFontPixels, QFont::Thin);
    style.lineColour = blackAndWhite ? QColor(Qt::black) : ComplementOf(s.backgroundColour);
    if (blackAndWhite) style.valueColour = Qt::black;
    style.lineTop = band.top;
    style.lineBottom = band.bottom;
    style.textLeft = 12;
    style.textTop = 11;
    style.textSpacing = 80;
    style.lowerHalfLift = 72;
    style.columns = LabelColumnRule{curveStep, true};
    return style;
}

void DrawTimeLabels(QPainter& painter, QRect area, ValueBand band, const ViewWindow& view, const ColumnMapping& mapping,
                    const Recording& recording, std::span<const TimeLabel> labels, const ShownChannelList& shown,
                    const CurveDisplaySettings& s, const TimeLabelStyle& style) {
    // No labels or a zero-width area: nothing is drawn and the painter is left untouched.
    if (labels.empty() || area.width() <= 0) return;
    // Middle row of the value band, used to pick values to lift; e.g. top 10 and bottom 110 give
    // 60.
    const int middle = band.top + (band.bottom - band.top) / 2;
    // Saved here and restored at the end, so the caller's pen and font come back unchanged.
    painter.save();
    painter.setFont(style.font);
    // Metrics are taken for the painter's device, so widths and heights match that device's
    // resolution.
    const QFontMetrics metrics(style.font, painter.device());
    // The boxes the texts of the labels drawn so far cover: a label whose texts would overlap
    // them writes them lower down, its line staying at its column.
    std::vector<QRect> taken, own;
    for (const TimeLabel& label : labels) {
        // Both ends of the view window are inclusive.
        if (label.time < view.startTime || label.time > view.endTime) continue;
        const int column = LabelColumn(recording.history, mapping, label.time, style.columns);
        // A negative column means no column holds the label's sample, so neither its line nor its
        // texts are drawn.
        if (column < 0) continue;
        const int x = area.left() + column;
        painter.setPen(QPen(style.lineColour, 1));
        DrawLineTo(painter, QPoint(x, area.top() + style.lineTop), QPoint(x, area.top() + style.lineBottom));
        const QDateTime time = QDateTime::fromSecsSinceEpoch(label.time);
        const QString texts[] = {QString::fromStdU16String(LabelText(label)), time.toString(QStringLiteral("yyyy-MM-dd")),
                                 time.toString(QStringLiteral("HH:mm:ss"))};
        int textsWidth = 0;
        for (const QString& text : texts) textsWidth = std::max(textsWidth, metrics.horizontalAdvance(text));
        // The texts' box is as wide as the widest of the three texts and as high as two spacings
        // plus one line; e.g. screen spacing 16 and a 14-pixel line height give 46.
        const QRect standing(x + style.textLeft, area.top() + band.top + style.textTop, textsWidth,
                             int(std::size(texts) - 1) * style.textSpacing + metrics.height());
        const QRect textsBox = BelowTakenBoxes(standing, taken);
        // own collects this label's boxes, restarting with its texts' box.
        own.assign(1, textsBox);
        // Texts moved down keep clear of the label's own values too, which go below them likewise.
        const bool moved = textsBox != standing;
        if (moved) taken.push_back(textsBox);
        int textY = textsBox.top();
        for (const QString& text : texts) {
            DrawTextAt(painter, metrics, QPoint(textsBox.left(), textY), text);
            textY += style.textSpacing;
        }
        const SamplePlace place = PlaceAtTime(recording, label.time);
        for (int c : shown) {
            const LabelValue value = LabelValueAt(recording, s, c, place);
            int y = band.YOfFraction(value.fraction);
            // A value below the band's middle is lifted; e.g. middle 60, y 90 and lift 12 give 78.
            if (y > middle) y -= style.lowerHalfLift;
            const QRect valueBox = BelowTakenBoxes(
                QRect(x + style.valueLeft, area.top() + y, metrics.horizontalAdvance(value.text), metrics.height()), taken);
            own.push_back(valueBox);
            painter.setPen(style.valueColour.isValid() ? style.valueColour : ColourOf(s.channelColour[c]));
            DrawTextAt(painter, metrics, valueBox.topLeft(), value.text);
        }
        taken.insert(taken.end(), own.begin() + (moved ? 1 : 0), own.end());
    }
    painter.restore();
}

}  // namespace qrb
