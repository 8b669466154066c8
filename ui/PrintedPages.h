#pragma once
// What a print preview prints: the printed pages of a recording window's page as they stood when
// the preview opened. The page hands over a copy of everything its pages show (the rows with
// their step and order, the shown channels, the display and print settings, the view window), so
// that what the recording window does afterwards changes neither the preview nor what it prints,
// writes as PDF or saves as an image. Only the recording's samples are read where they lie; the
// recording window closes its previews before its recording goes.
class QPainter;

namespace qrb {

struct PageSurface;

class PrintedPages {
public:
    virtual ~PrintedPages() = default;
    virtual int PageCount() const = 0;
    // Page `page` (1 … count) on a page surface (a printer's page, a PDF page, a preview).
    virtual void DrawPage(QPainter& painter, const PageSurface& surface, int page, int count) const = 0;
};

}  // namespace qrb
