// Built-in (Simplified Chinese) texts of the curve page, the curve control, time labels and the printed curve page.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinCurveStringTable() {
    static const BuiltinStringTable table = {
    };
    return table;
}

}  // namespace qrb
