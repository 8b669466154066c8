#pragma once
// What the user is told when a label change is refused.
#include <QString>

#include "model/Recording.h"

class QWidget;

namespace qrb {

// The reason in words: the file has no label part, the list is full (with the number it holds),
// the name is too long or has a character the code page lacks, the file could not be written or
// is read-only.
QString LabelRefusalText(LabelError error, const Recording& recording);
// Shows the reason in a message box; `row` (0-based, or -1) names the list row it concerns.
void TellLabelRefusal(QWidget* parent, LabelError error, const Recording& recording, int row = -1);

}  // namespace qrb
