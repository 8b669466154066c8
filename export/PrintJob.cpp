#include "export/PrintJob.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRect>
#include <QSaveFile>
#include <algorithm>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

QPageLayout::Orientation PageOrientation(PrintKind kind) {
    return kind == PrintKind::Curve ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool PaintPages(QPagedPaintDevice& device, int first, int last, int pageCount, const PageDrawer& draw,
                const PageProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    first = std::max(first, 1);
    last = std::min(last, pageCount);
    const PageSurface surface = SurfaceOf(device);
    for (int page = first; page <= last; ++page) {
        if (page > first) device.newPage();
        draw(painter, surface, page, pageCount);
        if (progress && !progress(page - first + 1, last - first + 1)) {
            if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

// ---- Printer settings ---------------------------------------------------------------------------

PrinterSettings& ApplicationPrinterSettings() {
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        drawn = PaintPages(writer, 1, pageCount, pageCount, draw, progress);
    }
    if (!drawn) {
        file.cancelWriting();
        if (error) *error = LoadText(text::PrintPagesNotDrawn);
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

// ---- Preview image ------------------------------------------------------------------------------

QRect PreviewCaptureRect(QSize client) {
    const int margin = client.width() * 15 / 100;
    return QRect(margin, 0, client.width() - 2 * margin, client.height());
}

QString ProposedPreviewName(const QDateTime& now) {
    return QStringLiteral("Print_") + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool SaveImageByExtension(const QImage& image, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == QLatin1String("png")                                    ? "PNG"
                         : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPG"
                         : suffix == QLatin1String("bmp")                                  ? "BMP"
                                                                                           : nullptr;
    if (!format || image.isNull()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace qrb
