// Built-in (Simplified Chinese) texts of the Excel export, the print settings and the print preview.
#include "resources/BuiltinStrings.h"

namespace qrb {

const BuiltinStringTable& BuiltinExportStringTable() {
    static const BuiltinStringTable table = {
        {61216, "提示"},
        {61268, "Excel输出完成"},
        {61269, "Excel输出失败：%s"},
        {61270, "只写入了前 %u 行（共 %u 行）"},
        // Printing and the print preview.
        {57609, "打印"},
        {61303, "开始时间："},
        {61224, "结束时间："},
        {61225, "记录间隔："},
        {61222, "设备："},
        {61228, "第 %d - %d 页"},
        {63420, "获取预览设备上下文失败！"},
        {63421, "保存成功！"},
        {63422, "图片保存失败！"},
        {63423, "PNG图片 (*.png);;JPG图片 (*.jpg);;BMP图片 (*.bmp)"},
        {63424, "PDF文件 (*.pdf)"},
        {63425, "PDF保存失败：%s"},
        {63426, "正在输出第 %d 页，共 %d 页..."},
        {63427, "取消"},
        {63428, "无法在该文件中绘制页面"},
    };
    return table;
}

}  // namespace qrb
