// Built-in (Simplified Chinese) texts of the Excel export, the print settings and the print preview.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinExportStringTable() {
    static const BuiltinStringTable table = {
    };
    return table;
}

}  // namespace qrb
