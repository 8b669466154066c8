#pragma once
// The time labels drawn over a plot: for each label of the recording inside the view window, a
// vertical line at the column of its sample, its text, date and time right of the line, and each
// shown channel's value at the label's time beside that channel's curve. The screen's plot and
// the printed page draw them with the same painter; the style holds what differs between the two.
#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <span>

#include "model/Recording.h"
#include "views/curve/CurveGeometry.h"

class QPainter;

namespace qrb {

struct CurveDisplaySettings;
class ViewWindow;

struct TimeLabelStyle {
    QFont font;
    QColor lineColour;   // the line and the label's text, date and time
    QColor valueColour;  // the channels' values; invalid: each in its channel's colour
    // Rows of the area the line runs over: from lineTop down to, not including, lineBottom.
    int lineTop = 0;
    int lineBottom = 0;
    int textLeft = 2;        // the text, date and time start this far right of the line
    int textTop = 4;         // the text's top below the value band's top
    int textSpacing = 16;    // from the text's top to the date's, and from the date's to the time's
    int valueLeft = 2;       // the values start this far right of the line
    int lowerHalfLift = 12;  // a value in the band's lower half is written this much higher
    LabelColumnRule columns;  // the columns a label may stand at
};

// The plot's style on screen, for a plot `plotHeight` pixels high: "simsun" 12 pixels; the line
// from the plot's top to the value band's bottom; line and texts in the complement of the
// background, values in their channels' colours.
TimeLabelStyle ScreenTimeLabelStyle(const CurveDisplaySettings& settings, int plotHeight);

// The printed page's style for its value band (device pixels in the curve area) and the step its
// curves are drawn with: "Microsoft Yahei" weight 100, 72 pixels; the line over the value band;
// the text 12 pixels right of the line and 11 below the band's top, 80 pixels between the texts;
// values in the lower half lifted by 72; columns every `curveStep`-th, taking the next drawn
// column's first sample too. Everything black in black-and-white printing (colour mode non-zero),
// else as on screen.
TimeLabelStyle PaperTimeLabelStyle(const CurveDisplaySettings& settings, bool blackAndWhite, ValueBand band,
                                   int curveStep);

// The labels (the recording's, or a printed page's copy of them) whose time lies in the view
// window's [startTime, endTime], in the order they were added, drawn into `area` (the plot: x from
// its left edge, the value band's and the style's rows from its top) at the columns of `mapping`
// (the view's samples spread across the area's width, as the plot's curves are drawn), with the
// values of the `shown` channels beside them. A label whose sample no column holds is left out.
// Where a label's text box or a value text would overlap texts of a label drawn before it, it is
// written below them, the line staying at its column; labels apart stand as they are. The
// painter's pen and font are as they were afterwards.
void DrawTimeLabels(QPainter& painter, QRect area, ValueBand band, const ViewWindow& view, const ColumnMapping& mapping,
                    const Recording& recording, std::span<const TimeLabel> labels, const ShownChannelList& shown,
                    const CurveDisplaySettings& settings, const TimeLabelStyle& style);

}  // namespace qrb
