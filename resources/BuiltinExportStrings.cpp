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
        // Files that cannot be written, read-only recordings, printing that fails, work that fails.
        {63520, "设置没有保存到 %s：%s"},
        {63521, "没有写入权限（文件或文件夹是只读的）"},
        {63522, "磁盘已满"},
        {63523, "此文件正在本程序中打开"},
        {63524, "文件夹不存在"},
        {63525, "此文件是只读的，不能修改时间标签。"},
        {63526, "%s [只读]"},
        {63527, "打印机“%s”无法打开，没有打印。"},
        {63528, "无法开始第 %d 页，打印已中止。"},
        {63529, "此预览所属的记录窗口已关闭，无法输出。"},
        {63530, "内存不足"},
        {63531, "意外错误：%s"},
        // Linked files.
        {63840, "标签的时间不在任何链接文件的时间范围内。"},
        {63841, "这些文件的样本合计过多，不能作为一个记录打开。"},
        {63532, "工作簿没有完整写入（临时文件夹 %s 或目标磁盘可能已满）"},
        {63533, "图片保存失败：%s"},
    };
    return table;
}

}  // namespace qrb
