#include "BuiltinStrings.h"

#include <unordered_map>

namespace qrb {

namespace {

const std::unordered_map<int, const char*>& Table() {
    static const std::unordered_map<int, const char*> table = {
        {101, "序号"},
        {104, "时间"},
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

}  // namespace

std::string BuiltinString(int id) {
    auto found = Table().find(id);
    return found == Table().end() ? std::string() : std::string(found->second);
}

}  // namespace qrb
