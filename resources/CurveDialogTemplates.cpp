// Dialog templates of the curve page and the time label dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> CurveDialogTemplates() {
    return {};
}

}  // namespace qrb
