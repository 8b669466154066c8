// Dialog templates of the Excel export, the print settings and the print preview bar.
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace qrb {

namespace {

using C = ControlTemplate;

DialogTemplate PrintSettingsTemplate() {
    // The controls are listed from the top of the dialog down. The eight footer edits added next
    // take consecutive numbers from PrintFirstFooter. For example, i = 5 falls in column 1, row 1,
    // at x 14 + 70 = 84 and y 72 + 17 = 89.
    std::vector<ControlTemplate> controls = {
        {C::GroupBox, control::PrintColourGroup, 7, 7, 286, 27, "打印颜色"},
        {C::RadioButton, control::PrintColour, 18, 18, 80, 10, "彩色"},
        {C::RadioButton, control::PrintBlackAndWhite, 110, 18, 80, 10, "黑白"},
        {C::Static, control::PrintTitleLabel, 7, 43, 40, 9, "标题："},
        {C::Edit, control::PrintTitle, 48, 41, 245, 13},
        {C::GroupBox, control::PrintFooterGroup, 7, 60, 286, 49, "页脚"},
    };
    // Two rows of four footers, left to right.
    for (int i = 0; i < 8; ++i)
        controls.push_back({C::Edit, control::PrintFirstFooter + i, 14 + (i % 4) * 70, 72 + (i / 4) * 17, 64, 13});
    // The remaining controls are appended after the footers so the list keeps its top-to-bottom
    // order.
    controls.insert(controls.end(), {
        {C::CheckBox, control::PrintChannelNumbers, 10, 116, 200, 10, "打印通道号"},
        {C::CheckBox, control::PrintChannelColourAndTag, 10, 129, 200, 10, "打印通道颜色和位号"},
        {C::CheckBox, control::PrintHideTime, 10, 142, 200, 10, "隐藏时间"},
        {C::DefaultButton, control::Ok, 187, 158, 50, 14, "确定"},
        {C::Button, control::Cancel, 243, 158, 50, 14, "取消"},
    });
    return {resource::PrintSettingsDialog, 300, 179, "打印设置", "宋体", 9, std::move(controls)};
}

// The preview's bar along the top of the preview window: one row of buttons.
DialogTemplate PreviewBarTemplate() {
    // Each button in the bar is given only by its control number and its text.
    struct Button {
        int id;
        const char* text;
    };
    const Button buttons[] = {
        {control::PreviewPrint, "打印..."},     {control::PreviewPrevious, "上一页"}, {control::PreviewNext, "下一页"},
        {control::PreviewZoomIn, "放大"},       {control::PreviewZoomOut, "缩小"},    {control::PreviewClose, "关闭"},
        {control::PreviewSaveImage, "转存图片"}, {control::PreviewPdf, "PDF..."},
    };
    std::vector<ControlTemplate> controls;
    // The buttons are 50 units wide with 4 units between them, starting 4 units from the left.
    // After the eight buttons, x is 4 + 8 × 54 = 436.
    int x = 4;
    for (const Button& b : buttons) {
        controls.push_back({C::Button, b.id, x, 3, 50, 14, b.text});
        x += 54;
    }
    // The page-count button follows at the current x and is created hidden, because its last field
    // is true.
    controls.push_back({C::Button, control::PreviewPageCount, x, 3, 50, 14, "两页", true});
    // The bar's width is derived from x, so adding a button to the array widens the bar.
    return {resource::PreviewBarDialog, x + 4, 20, "", "宋体", 9, std::move(controls)};
}

}  // namespace

std::vector<DialogTemplate> ExportDialogTemplates() {
    // The Excel dialog's Custom entry on the left takes its number from resource::ExcelPicture,
    // not from the control numbers.
    return {
        {resource::ExcelDialog,
         320,
         82,
         "Excel导出",
         "宋体",
         10,
         {
             {ControlTemplate::Custom, resource::ExcelPicture, 0, 0, 103, 83, ""},
             {ControlTemplate::ProgressBar, control::ExcelProgress, 110, 7, 203, 20, ""},
             {ControlTemplate::Button, control::ExcelCancel, 263, 66, 50, 14, "取消"},
         }},
        PrintSettingsTemplate(),
        PreviewBarTemplate(),
    };
}

}  // namespace qrb
