#pragma once
// What printing needs whatever it prints on: the kind of page and its orientation, the pages drawn
// one after another on a paged device (a printer, the preview's printer, a PDF writer), the
// printer settings the application keeps for the run, a PDF file written safely, and the preview's
// picture saved as an image.
#include <QPageLayout>
#include <QString>
#include <functional>

#include "ui/PageMetrics.h"
#include "ui/PrintedPages.h"

class QDateTime;
class QImage;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace qrb {

// What a print prints: the curve page (one landscape page) or the data table (portrait pages).
enum class PrintKind { Curve = 0, Table = 1 };

QPageLayout::Orientation PageOrientation(PrintKind kind);

// Draws page `page` (from 1) of `pageCount` with a painter whose coordinates are the surface's.
using PageDrawer = std::function<void(QPainter& painter, const PageSurface& surface, int page, int pageCount)>;
PageDrawer DrawerOf(const PrintedPages& pages);

// Told after each page how many of how many are drawn; answers false to stop.
using PageProgress = std::function<bool(int drawn, int total)>;

// How drawing pages on a device ended: all drawn, the device did not open (a printer that cannot
// be opened, a file that cannot be written), a new page could not be started, or stopped.
struct PagesResult {
    enum class Outcome { Drawn, NotOpened, PageNotStarted, Stopped };
    Outcome outcome = Outcome::Drawn;
    int page = 0;  // the page that could not be started

    explicit operator bool() const { return outcome == Outcome::Drawn; }
};

// Draws pages `first` … `last` (from 1) of `pageCount` on the device, each after the first on a new
// page. A printer's job is aborted when a page cannot be started or when stopped.
PagesResult PaintPages(QPagedPaintDevice& device, int first, int last, int pageCount, const PageDrawer& draw,
                       const PageProgress& progress = {});
// What the user is told when the pages of a print on `printerName` were not drawn; empty when the
// user stopped them.
QString PrintFailureText(const PagesResult& result, const QString& printerName);

// The printer settings of the run: the printer chosen in the print dialog, its paper and the
// orientation the last print chose. A printer starts from the default printer's paper with the
// printer's least margins (the page draws its own margins inside).
struct PrinterSettings {
    QString printerName;
    QPageLayout pageLayout;
};
PrinterSettings& ApplicationPrinterSettings();
// Sets the orientation for a print of `kind` in the application's printer settings, where it stays.
void SetPrintOrientation(PrintKind kind);
// A printer set up from the application's printer settings, and the other way round after the
// user chose in the print dialog.
void ApplyPrinterSettings(QPrinter& printer);
void KeepPrinterSettings(const QPrinter& printer);

// The PDF page of qrbtool print: A4 in the kind's orientation, no margins beyond the page's own.
QPageLayout PdfPageLayout(PrintKind kind);
constexpr int kPdfResolution = 600;

// Writes pages 1 … pageCount to a PDF file at `path` on pages of `layout` at 600 dpi, through a
// replacement file that replaces `path` only when complete. False with the reason (in the
// interface language), or when stopped (the reason then stays empty); the file at `path` then
// stays as it was.
bool WritePdf(const QString& path, const QPageLayout& layout, int pageCount, const PageDrawer& draw, QString* error,
              const PageProgress& progress = {});

// "Print_" and the local time as yyyyMMddhhmmss: the proposed name of a saved preview.
QString ProposedPreviewName(const QDateTime& now);
// Saves the image as PNG, JPEG or BMP by the path's extension (png, jpg or jpeg, bmp), through a
// replacement file that replaces `path` when complete. False for another extension (the reason
// then stays empty) or a failed write (with the reason, in the interface language).
bool SaveImageByExtension(const QImage& image, const QString& path, QString* error = nullptr);

}  // namespace qrb
