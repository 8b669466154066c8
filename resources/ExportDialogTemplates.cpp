// Dialog templates of the Excel export, the print settings and the print preview bar.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> ExportDialogTemplates() {
    return {};
}

}  // namespace qrb
