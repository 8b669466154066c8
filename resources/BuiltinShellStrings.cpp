// Built-in (Simplified Chinese) texts of the application shell: main window, status bar,
// recording window and message captions.
#include <unordered_map>

#include "BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinShellStringTable() {
    static const BuiltinStringTable table = {
        {128, "上位机数据管理软件"},
        {57344, "QRB"},
        {59394, "设备名称："},
        {59395, "通道数目："},
        {59396, "记录时段："},
        {59397, "记录间隔："},
        {59398, "总时间："},
        {61220, "历史曲线"},
        {61227, "%.1f 秒"},
        {61250, "%d天%d小时%d分%d秒"},
        {61308, "历史曲线"},
        {61309, "历史数据"},
    };
    return table;
}

}  // namespace qrb
