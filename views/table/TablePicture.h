#pragma once
// The picture of the history data table: frame, grid, header, selection and the visible rows,
// composed into an image the size of the table rectangle. It reads the recording and the row set
// and decodes only the rows that fit.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "model/RowSet.h"
#include "views/table/TableLayout.h"

namespace qrb {

namespace table_colour {
inline const QColor kBackground{247, 247, 247};
inline const QColor kFixedBand{192, 192, 192};  // row-number and time columns, header band
inline const QColor kSelection{202, 202, 202};
inline const QColor kGrid{94, 94, 94};
inline const QColor kAlarm{255, 0, 0};
}  // namespace table_colour

// What the control's state says to show.
struct TableView {
    int32_t firstRow = 0;
    int horizontalPosition = 0;  // leading channels scrolled away
    int64_t selectionAnchor = 0;
    int64_t selectionEnd = 0;
};

// Texts and font of the interface language.
struct TableTexts {
    QString rowNumber;  // text 101
    QString time;       // text 104
    QFont font;         // "simsun", 12 pixels
};
TableTexts LoadTableTexts();

// Composes the whole table into `image` (the table rectangle, origin at its top-left corner).
// Without a recording only the frame and the fixed header texts are drawn.
void ComposeTable(QImage& image, const Recording* recording, const RowSet& rows, const TableLayout& layout,
                  const TableView& view, const TableTexts& texts);

}  // namespace qrb
