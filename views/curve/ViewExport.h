#pragma once
// What the curve's context menu gets out of the view: the view window's samples as a CSV file,
// and the curve control's picture on the clipboard or in a PNG file. Files are written beside
// their target and renamed over it only when complete, so a cancel or a failure leaves an earlier
// file as it was (and says why).
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

#include "model/CsvTable.h"

class QWidget;

namespace qrb {

class Recording;

// The view window's table: every sample from start to end (the data table's rows of that range at
// step 1, ascending), the shown channels with the table's texts, the Excel export's header texts
// in the interface language, after a byte-order mark.
CsvTable ViewCsvTable(const Recording& recording, int64_t start, int64_t end);
// The proposed name of a file of the view: its start as local time "%Y-%m-%d %H_%M_%S" and the suffix.
QString ViewFileName(int64_t start, const QString& suffix);

// Asks for a file, then writes the view's table to it on a thread of its own behind a progress
// dialog that can cancel; says how it ended.
void ExportViewCsv(QWidget* parent, const Recording& recording, int64_t start, int64_t end);
// Writes the view's table to `path` with the progress dialog, without asking (what the menu does
// once a file is chosen). The result tells how it ended.
CsvFileResult ExportViewCsvTo(QWidget* parent, const Recording& recording, int64_t start, int64_t end,
                              const QString& path);

void CopyPicture(const QImage& picture);
// Asks for a PNG file and writes the picture to it; says why when it could not.
void SavePicture(QWidget* parent, const QImage& picture, const QString& proposedName);
// Writes the picture as PNG beside `path` and renames it over `path`; false with the reason.
bool WritePicture(const QImage& picture, const QString& path, QString& reason);

}  // namespace qrb
