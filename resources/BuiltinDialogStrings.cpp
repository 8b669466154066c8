// Built-in (Simplified Chinese) texts of the display settings, hide-curves, event list and statistics dialogs.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinDialogStringTable() {
    static const BuiltinStringTable table = {
    };
    return table;
}

}  // namespace qrb
