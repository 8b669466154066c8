// Built-in (Simplified Chinese) texts of the data page and the data table.
#include "resources/BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinTableStringTable() {
    static const BuiltinStringTable table = {
        {63641, "总F0"},
    };
    return table;
}

}  // namespace qrb
