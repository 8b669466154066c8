#pragma once
// The printed curve page: the curve's view window as one page on any paint device (a printer, a
// PDF writer, an image of known resolution), laid out in millimetres of that device. A header with
// the title and an information line, both value scales, the grid, the time axis, the curves with
// their channel number marks, a legend and the footers. The page asks the curve's own geometry
// (value band, scale ticks, time columns, column mapping) and painters; only the page's margins,
// millimetre bands, fonts and pens are its own.
#include <QRect>
#include <QString>
#include <array>
#include <span>
#include <vector>

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "ui/PageMetrics.h"
#include "ui/PrintedPages.h"
#include "views/curve/CurveGeometry.h"
#include "views/curve/ViewWindow.h"

class QPainter;

namespace qrb {

class CurveCanvas;
class HistorySummary;

// Where everything goes on the page, in device pixels.
struct PrintedCurveLayout {
    PageScale page;
    QRect paper;  // the device less a 10 mm margin on every side
    QRect header;
    QRect scale1;
    QRect curve;
    QRect scale2;  // empty without the second scale
    QRect legend;  // empty without a legend
    QRect footer;
    int footerRows = 0;
    int legendRows = 0;
    bool legendShown = false;
    int legendColumnWidth = 0;
    int footerColumnWidth = 0;

    int HeaderRowHeight() const { return page.Mm(8); }
    int SmallFontPixels() const { return page.Mm(8) / 2; }
    // The title's line, and the information line's box from x to the right edge.
    QRect TitleBox() const;
    QRect InformationBox(int x) const;
    // The legend cell of the j-th shown channel (six to a row).
    QRect LegendCell(int j) const;
    // The box of footer text i (0 … 7) in band row `row`.
    QRect FooterBox(int i, int row) const;
};

// The layout for a device of `size` pixels: the footer band has a row of 8 mm for each footer row
// holding text, the legend (printed in colour with colours and tags) a row of 8 mm for every six
// shown channels, and the second scale takes 16 mm off the curve area's right.
PrintedCurveLayout LayoutPrintedCurvePage(QSize size, PageScale page, const PrintSettings& print, int shownChannels,
                                          bool secondScale);

// Whether the legend is printed: in colour, with channel colours and tags asked for.
bool PrintsLegend(const PrintSettings& print);
// The band row footer text i stands in, -1 for an empty one. Rows without text take no room: when
// only the second row has text it stands in the band's first row.
int FooterBandRow(const PrintSettings& print, int i);
int FooterRowsWithText(const PrintSettings& print);

// A text and the box it is drawn in (left-aligned, vertically centred).
struct PlacedText {
    QRect box;
    QString text;
};

// What the page prints: the recording's samples and channels (which never change while it is
// open), and copies of everything else: both settings records, the curve control's view window as
// its last layout left it, the shown channels and the time labels. A source taken once prints the
// same page however the curve changes afterwards.
struct PrintedCurveSource {
    const Recording* recording = nullptr;
    CurveDisplaySettings curve;
    PrintSettings print;
    ViewWindow view;
    ShownChannelList shown;
    std::vector<TimeLabel> labels;
    double interval = 0;
    const HistorySummary* envelope = nullptr;  // the curves' min/max envelope, when drawn with one

    std::span<const TimeLabel> Labels() const { return labels; }
    void SetLabels(std::span<const TimeLabel> from);
};
// With the canvas's envelope option on, the recording's summary is built first (or its build
// awaited), so the page draws the envelope.
PrintedCurveSource PrintSourceOf(const CurveCanvas& canvas);

// The curve page's one printed page, from a source taken when a preview opens.
class PrintedCurvePages : public PrintedPages {
public:
    explicit PrintedCurvePages(const PrintedCurveSource& source) : source_(source) {}
    int PageCount() const override { return 1; }
    void DrawPage(QPainter& painter, const PageSurface& surface, int page, int count) const override;
    const PrintedCurveSource& Source() const { return source_; }

private:
    PrintedCurveSource source_;
};

// The information line: the start and end time (unless the time is hidden), the interval and the
// device, each at its place from the header's left edge.
std::vector<PlacedText> InformationLine(const PrintedCurveLayout& layout, const PrintedCurveSource& source);

// Draws the page with a painter whose coordinates are those of the surface.
PrintedCurveLayout DrawPrintedCurvePage(QPainter& painter, const PageSurface& surface, const PrintedCurveSource& source);

}  // namespace qrb
