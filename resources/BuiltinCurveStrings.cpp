// Built-in (Simplified Chinese) texts of the curve page, the curve control, time labels and the printed curve page.
#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinCurveStringTable() {
    static const BuiltinStringTable table = {
        {500, "标尺2"},
        {501, "标尺1"},
        {61370, "片段转存失败：%s"},
        {61371, "正在转存片段..."},
        {61372, "片段转存已取消，没有写入文件。"},
        {61373, "取消"},
    };
    return table;
}

}  // namespace qrb
