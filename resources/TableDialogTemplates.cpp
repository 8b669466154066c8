// Dialog templates of the data page.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> TableDialogTemplates() {
    return {};
}

}  // namespace qrb
