// Built-in (Simplified Chinese) texts of the display settings, hide-curves, event list and statistics dialogs.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinDialogStringTable() {
    static const BuiltinStringTable table = {
        // Display settings and hide curves.
        {500, "标尺2"},
        {501, "标尺1"},
        {61234, "通道"},
        {61287, "选择"},
        {63400, "%s：请输入一个整数。"},
        {63401, "%s：请输入一个数。"},
        {63402, "%s：请输入 %d 到 %d 之间的整数。"},
    };
    return table;
}

}  // namespace qrb
