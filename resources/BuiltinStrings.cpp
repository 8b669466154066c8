/*
 * Holds the model's built-in texts and joins the six per-area tables into one lookup by resource
 * number. Tables() lists the tables in a fixed order. BuiltinString returns the first match in
 * that order, so if two tables hold the same number, the earlier table wins. BuiltinStringIds
 * merges the numbers of every table into one ascending list without repeats.
 */
#include "resources/BuiltinStrings.h"

#include <algorithm>
#include <unordered_map>

namespace qrb {

const BuiltinStringTable& BuiltinModelStringTable() {
    static const BuiltinStringTable table = {
        {101, "序号"},
        {104, "时间"},
        // Alarm kinds and states.
        {105, "低报"},
        {107, "高报"},
        {108, "低低报"},
        {109, "高高报"},
        {110, "报警"},
        {183, "消报"},
        // Operation log events.
        {106, "清除历史数据"},
        {118, "清除报警列表"},
        {121, "进入组态界面"},
        {122, "修改系统时间"},
        {123, "修改记录间隔"},
        {124, "出厂设置"},
        {125, "导出历史数据"},
        {126, "更新固件"},
        {127, "格式化优盘"},
        {130, "修改密码"},
        {139, "清除掉电记录"},
        {140, "清除操作日志"},
        {141, "清除累积量"},
        {142, "清除累积报表"},
        {63640, "unknow event"},
        {2000, "文件格式错误或其他厂家文件"},
        {2001, "组态错误"},
        {2002, "历史数据错误"},
        {2003, "掉电记录错误"},
        {2004, "报警列表错误"},
        {2005, "系统日志错误"},
        {2006, "累积报表错误"},
        {2007, "扩展错误"},
        {2008, "保留错误"},
    };
    return table;
}

namespace {

// The list is built on first use. Each table's own static is created while the list is built, so
// every pointer refers to a table that lives until the program exits.
const std::vector<const BuiltinStringTable*>& Tables() {
    static const std::vector<const BuiltinStringTable*> tables = {
        &BuiltinModelStringTable(), &BuiltinShellStringTable(),  &BuiltinCurveStringTable(),
        &BuiltinTableStringTable(), &BuiltinDialogStringTable(), &BuiltinExportStringTable(),
    };
    return tables;
}

}  // namespace

std::string BuiltinString(int id) {
    for (const BuiltinStringTable* table : Tables()) {
        auto found = table->find(id);
        if (found != table->end()) return std::string(found->second);
    }
    return std::string();
}

std::vector<int> BuiltinStringIds() {
    std::vector<int> ids;
    for (const BuiltinStringTable* table : Tables())
        for (const auto& entry : *table) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    // Sorting first lets unique drop a number held by more than one table, so each id appears
    // once.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace qrb
