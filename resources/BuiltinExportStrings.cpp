// Built-in (Simplified Chinese) texts of the Excel export, the print settings and the print preview.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinExportStringTable() {
    static const BuiltinStringTable table = {
        {61216, "提示"},
        {61268, "Excel输出完成"},
        {61269, "Excel输出失败：%s"},
        {61270, "只写入了前 %u 行（共 %u 行）"},
    };
    return table;
}

}  // namespace qrb
