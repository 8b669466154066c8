/*
 * Maps each LabelError to a loaded message text and shows it as a warning, optionally prefixed by
 * the 1-based list row it concerns.
 */
#include "views/curve/LabelRefusal.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"

namespace qrb {

QString LabelRefusalText(LabelError error, const Recording& recording) {
    switch (error) {
    case LabelError::None: return QString();
    case LabelError::NoLabelPart: return LoadText(text::LabelNoLabelPart);
    // The files of a linked recording, of one recorder, hold as many labels each.
    case LabelError::Full:
        // The capacity is read from the first file, so Files() must not be empty whenever Full is
        // reported.
        return FormatText(LoadText(text::LabelStoreFull), {int(recording.Files().front()->labels.capacity)});
    case LabelError::TextTooLong: return LoadText(text::LabelNameTooLong);
    case LabelError::TextNotEncodable: return LoadText(text::LabelNameNotEncodable);
    case LabelError::NoSuchLabel: return LoadText(text::LabelNoSuchLabel);
    case LabelError::WriteFailed: return LoadText(text::LabelWriteFailed);
    case LabelError::ReadOnly: return LoadText(text::LabelFileReadOnly);
    case LabelError::OutsideFiles: return LoadText(text::LabelOutsideFiles);
    }
    // Reached only for a value outside the listed enumerators, which gets an empty text like None.
    return QString();
}

void TellLabelRefusal(QWidget* parent, LabelError error, const Recording& recording, int row) {
    QString reason = LabelRefusalText(error, recording);
    // Row 0 is shown as 1; a negative row leaves the bare reason.
    if (row >= 0) reason = FormatText(LoadText(text::LabelRowRefused), {row + 1, reason});
    ShowMessage(parent, reason, MessageKind::Warning);
}

}  // namespace qrb
