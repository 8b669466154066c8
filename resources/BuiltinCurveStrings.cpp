// Built-in (Simplified Chinese) texts of the curve page, the curve control, time labels and the printed curve page.
#include "resources/BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinCurveStringTable() {
    static const BuiltinStringTable table = {
        // Curve view.
        {500, "标尺2"},
        {501, "标尺1"},
        {61370, "片段转存失败：%s"},
        {61371, "正在转存片段..."},
        {61372, "片段转存已取消，没有写入文件。"},
        {61373, "取消"},
        {63644, "片段转存完成：%s"},
        {63680, "最小/最大值包络"},
        {63681, "正在汇总采样值以绘制最小/最大值包络：%d%%（完成前曲线按点采样绘制）"},
        // Time labels.
        {131, "序号"},
        {146, "时间"},
        {147, "名称"},
        {63410, "此文件没有标签区，不能保存时间标签。"},
        {63411, "时间标签已满：最多 %d 个。"},
        {63412, "标签名称太长：文件最多保存 27 个字节（一个汉字占 2 个字节）。"},
        {63413, "标签名称含有文件无法保存的字符。"},
        {63414, "时间标签无法写入文件。"},
        {63415, "没有这个时间标签。"},
        {63416, "第 %d 行：%s"},
        // Measuring cursors, the measurement panel, the view's exports.
        {63720, "A/B光标"},
        {63721, "导出视图为CSV…"},
        {63722, "复制图片"},
        {63723, "保存图片…"},
        {63730, "A点"},
        {63731, "B点"},
        {63732, "B−A"},
        {63733, "最小值"},
        {63734, "最大值"},
        {63735, "平均值"},
        {63736, "A：%s"},
        {63737, "B：%s"},
        {63738, "Δt：%s"},
        {63739, "复制"},
        {63740, "计算中…"},
        {63750, "导出视图为CSV"},
        {63751, "CSV文件 (*.csv)"},
        {63752, "正在导出CSV..."},
        {63753, "取消"},
        {63754, "CSV导出完成：%d 行。"},
        {63755, "CSV导出失败：%s\n原有文件保持不变。"},
        {63756, "CSV导出已取消，原有文件保持不变。"},
        {63760, "保存图片"},
        {63761, "PNG图片 (*.png)"},
        {63762, "图片保存失败：%s"},
    };
    return table;
}

}  // namespace qrb
