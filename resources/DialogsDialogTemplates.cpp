// Dialog templates of the display settings, hide-curves, event list and statistics dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> DialogsDialogTemplates() {
    return {};
}

}  // namespace qrb
