/*
 * Draws printed pages onto paged devices and keeps the printer settings the application shares
 * between prints. PaintPages draws a page range on any QPagedPaintDevice, reporting progress after
 * each page and aborting a printer when it fails or is stopped; WritePdf uses it on a PDF writer
 * over a replacement file. The shared printer settings are one static value, seeded from the
 * default printer with its minimum margins. SetPrintOrientation and ApplyPrinterSettings use them
 * before a print, and KeepPrinterSettings updates them after the print dialog. Failures come back
 * as message text.
 */
#include "export/PrintJob.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "model/ReplacementFile.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/FileErrors.h"
#include "ui/ReplacementDevice.h"

namespace qrb {

QPageLayout::Orientation PageOrientation(PrintKind kind) {
    return kind == PrintKind::Curve ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PageDrawer DrawerOf(const PrintedPages& pages) {
    // The drawer holds a reference to `pages`, which must outlive it.
    return [&pages](QPainter& painter, const PageSurface& surface, int page, int count) {
        pages.DrawPage(painter, surface, page, count);
    };
}

PagesResult PaintPages(QPagedPaintDevice& device, int first, int last, int pageCount, const PageDrawer& draw,
                       const PageProgress& progress) {
    using Outcome = PagesResult::Outcome;
    QPainter painter;
    // A device that cannot be opened gets nothing drawn.
    if (!painter.begin(&device)) return {Outcome::NotOpened};
    auto abandon = [&](PagesResult result) {
        // Only a printer is aborted, which drops its job; any other device just has its painter
        // ended.
        if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
        painter.end();
        return result;
    };
    // The range is clamped to 1 … pageCount: pages 3 to 9 of 5 print 3 to 5. A range whose first
    // page comes after its last draws nothing and still ends the painter.
    first = std::max(first, 1);
    last = std::min(last, pageCount);
    // One surface for all pages, taken once the painter has the device open.
    const PageSurface surface = SurfaceOf(device);
    for (int page = first; page <= last; ++page) {
        // The first page is the one begin opened; each later page needs newPage, and a failure
        // reports that page's number.
        if (page > first && !device.newPage()) return abandon({Outcome::PageNotStarted, page});
        draw(painter, surface, page, pageCount);
        // Progress counts within the range: pages 3 to 5 report 1 of 3, 2 of 3 and 3 of 3.
        if (progress && !progress(page - first + 1, last - first + 1)) return abandon({Outcome::Stopped});
    }
    // The last page goes out as the painter ends: a device that fails there did not open its output.
    return painter.end() ? PagesResult{} : PagesResult{Outcome::NotOpened};
}

QString PrintFailureText(const PagesResult& result, const QString& printerName) {
    // Drawn and Stopped give an empty text, so a cancelled print is not shown as a failure.
    switch (result.outcome) {
    case PagesResult::Outcome::NotOpened: return FormatText(LoadText(text::PrinterNotOpened), {printerName});
    case PagesResult::Outcome::PageNotStarted: return FormatText(LoadText(text::PrintPageNotStarted), {result.page});
    case PagesResult::Outcome::Drawn:
    case PagesResult::Outcome::Stopped: break;
    }
    return QString();
}

// ---- Printer settings ---------------------------------------------------------------------------

PrinterSettings& ApplicationPrinterSettings() {
    // Built on first use from a high-resolution default printer, with the margins set to that
    // printer's minimum margins.
    static PrinterSettings settings = [] {
        QPrinter printer(QPrinter::HighResolution);
        PrinterSettings s;
        s.printerName = printer.printerName();
        s.pageLayout = printer.pageLayout();
        s.pageLayout.setMinimumMargins(printer.pageLayout().minimumMargins());
        s.pageLayout.setMargins(printer.pageLayout().minimumMargins());
        return s;
    }();
    return settings;
}

void SetPrintOrientation(PrintKind kind) { ApplicationPrinterSettings().pageLayout.setOrientation(PageOrientation(kind)); }

void ApplyPrinterSettings(QPrinter& printer) {
    const PrinterSettings& s = ApplicationPrinterSettings();
    // An empty name leaves the printer on its own choice.
    if (!s.printerName.isEmpty()) printer.setPrinterName(s.printerName);
    printer.setPageLayout(s.pageLayout);
}

void KeepPrinterSettings(const QPrinter& printer) {
    PrinterSettings& s = ApplicationPrinterSettings();
    s.printerName = printer.printerName();
    s.pageLayout = printer.pageLayout();
}

// ---- PDF ----------------------------------------------------------------------------------------

QPageLayout PdfPageLayout(PrintKind kind) {
    return QPageLayout(QPageSize(QPageSize::A4), PageOrientation(kind), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool WritePdf(const QString& path, const QPageLayout& layout, int pageCount, const PageDrawer& draw, QString* error,
              const PageProgress& progress) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    // The PDF goes to a replacement file, so an earlier file at `path` stays until Commit.
    ReplacementFile file(QFile::encodeName(path).toStdString());
    if (!file.Create()) return failed(FileErrorText(file.ErrorNumber()));
    PagesResult drawn;
    ReplacementDevice device(file);
    {
        QPdfWriter writer(&device);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        drawn = PaintPages(writer, 1, pageCount, pageCount, draw, progress);
    }
    // A write error on the device comes first, then a stop (with an empty error), then pages not
    // drawn; only then is the file committed.
    if (device.ErrorNumber() != 0) return failed(FileErrorText(device.ErrorNumber()));
    if (drawn.outcome == PagesResult::Outcome::Stopped) return failed(QString());
    if (!drawn) return failed(LoadText(text::PrintPagesNotDrawn));
    if (!file.Commit()) return failed(FileErrorText(file.ErrorNumber()));
    return true;
}

// ---- Preview image ------------------------------------------------------------------------------

QString ProposedPreviewName(const QDateTime& now) {
    // "Print_" followed by the time as fourteen digits, year down to second.
    return QStringLiteral("Print_") + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool SaveImageByExtension(const QImage& image, const QString& path, QString* error) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    // The format comes from the extension alone, in any case; an unknown or missing extension
    // fails with an empty error.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == QLatin1String("png")                                    ? "PNG"
                         : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPG"
                         : suffix == QLatin1String("bmp")                                  ? "BMP"
                                                                                           : nullptr;
    if (!format) return failed(QString());
    return WriteImageFile(image, path, format, error);
}

}  // namespace qrb
