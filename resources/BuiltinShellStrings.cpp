// Built-in (Simplified Chinese) texts of the application shell: main window, status bar,
// recording window and message captions.
#include <unordered_map>

#include "resources/BuiltinStrings.h"

namespace qrb {

// Builds the table once, on the first call, as a function-local static, so the returned reference
// stays valid until the program exits. BuiltinString searches this table second, after the model
// table.
const BuiltinStringTable& BuiltinShellStringTable() {
    // The values are UTF-8 literals. Several are printf-style formats (%d, %s, %lu, %.1f), and
    // callers must pass arguments of those types in that order.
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
        {61600, "获取模块路径失败，错误代码: %d"},
        {61601, "监控目录不存在: %s\n错误代码: %d"},
        {61602, "指定的路径不是目录: %s"},
        {61603, "找不到程序文件: %s\n错误代码: %d"},
        {61604, "请确认以下路径下存在 %s 文件:\n%s"},
        {61605, "无法启动程序: %s\n错误代码: %d"},
        {61606, "请尝试手动导航到以下路径并运行程序:\n%s"},
        {61607, "获取程序路径失败！错误码：%lu"},
        {61608, "成功启动自身进程！新进程ID：%lu"},
        {61609, "启动进程失败！错误码：%lu"},
        {63642, "找不到在线帮助文件：%s"},
        {63643, "无法打开在线帮助：没有可以显示它的浏览器。\n请用浏览器打开帮助文件：%s"},
    };
    return table;
}

}  // namespace qrb
