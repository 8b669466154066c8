// Built-in (Simplified Chinese) texts of the display settings, hide-curves, event list and statistics dialogs.
#include "resources/BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinDialogStringTable() {
    static const BuiltinStringTable table = {
        // Event lists: column headings (the event names and "序号" are the model's texts).
        {111, "掉电时间"},
        {112, "上电时间"},
        {113, "掉电时长"},
        {114, "报警通道"},
        {115, "报警类型"},
        {116, "报警状态"},
        {117, "报警时间"},
        {119, "操作时间"},
        {145, "操作事件"},
        {61234, "通道"},
        {61253, "累积量"},
        // Statistics.
        {61235, "峰值"},
        {61236, "谷值"},
        {61237, "均值"},
        {61520, "记录间隔无效，无法统计"},
        // Time spans taken from date and time pickers (statistics, data page, curve page).
        {63600, "日期或时间无效：请选择 1970 年至 2106 年之间实际存在的本地时间。"},
        {63601, "结束时间早于开始时间。"},
        // Display settings and hide curves.
        {61287, "选择"},
        {63400, "%s：请输入一个整数。"},
        {63401, "%s：请输入一个数。"},
        {63402, "%s：请输入 %d 到 %d 之间的整数。"},
    };
    return table;
}

}  // namespace qrb
