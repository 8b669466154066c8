#pragma once
// The program's own icons, drawn in code: icon 128 (a chart recorder's trend) and the 32 × 32
// images of toolbar 128, one per command.
#include <QIcon>

namespace qrb {

QIcon AppIcon();
// The toolbar image of `command`; a null icon for a number without one.
QIcon ToolbarIcon(int command);

}  // namespace qrb
