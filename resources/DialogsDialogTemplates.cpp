// Dialog templates of the display settings, hide-curves, event list and statistics dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

namespace {

using C = ControlTemplate;

constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;

// An event list dialog: the report list over the whole dialog, two buttons at its bottom right.
DialogTemplate EventListTemplate(int id, int width, int height, const char* caption, C first, C second) {
    const int buttonsY = height - kMargin - kButtonHeight;
    const int secondX = width - kMargin - kButtonWidth;
    first.x = secondX - kButtonGap - kButtonWidth;
    second.x = secondX;
    first.y = second.y = buttonsY;
    first.width = second.width = kButtonWidth;
    first.height = second.height = kButtonHeight;
    return {id,
            width,
            height,
            caption,
            "宋体",
            9,
            {
                {C::ListView, control::ReportList, kMargin, kMargin, width - 2 * kMargin, buttonsY - 2 * kMargin, ""},
                first,
                second,
            }};
}

DialogTemplate StatisticsTemplate() {
    return {resource::StatisticsDialog,
            358,
            235,
            "峰值均值谷值统计",
            "宋体",
            10,
            {
                {C::Static, control::StatisticsRangeCaption, 7, 9, 52, 9, "时间范围:"},
                {C::Static, control::StatisticsRange, 60, 9, 291, 9, ""},
                {C::GroupBox, control::StatisticsSpanGroup, 7, 22, 344, 34, "统计时间"},
                {C::Static, control::StatisticsStartCaption, 14, 37, 44, 9, "开始时间:"},
                {C::DateTimePicker, control::StatisticsStartDate, 58, 35, 62, 13, ""},
                {C::DateTimePicker, control::StatisticsStartTime, 122, 35, 50, 13, ""},
                {C::Static, control::StatisticsEndCaption, 184, 37, 44, 9, "结束时间:"},
                {C::DateTimePicker, control::StatisticsEndDate, 229, 35, 62, 13, ""},
                {C::DateTimePicker, control::StatisticsEndTime, 293, 35, 50, 13, ""},
                {C::ListView, control::ReportList, 7, 62, 344, 134, ""},
                {C::ProgressBar, control::StatisticsProgress, 7, 200, 344, 9, ""},
                {C::Button, control::Copy, 7, 214, 50, 14, "复制"},
                {C::Button, control::StatisticsCompute, 189, 214, 50, 14, "统计"},
                {C::DefaultButton, control::Ok, 245, 214, 50, 14, "确定"},
                {C::Button, control::Cancel, 301, 214, 50, 14, "取消"},
            }};
}

}  // namespace

std::vector<DialogTemplate> DialogsDialogTemplates() {
    const C ok{C::DefaultButton, control::Ok, 0, 0, 0, 0, "确定"};
    const C cancel{C::Button, control::Cancel, 0, 0, 0, 0, "取消"};
    return {
        StatisticsTemplate(),
        EventListTemplate(resource::AccumulationDialog, 248, 180, "累积列表", {C::Button, control::Copy, 0, 0, 0, 0, "复制"},
                          {C::DefaultButton, control::Cancel, 0, 0, 0, 0, "关闭"}),
        EventListTemplate(resource::AlarmListDialog, 378, 235, "报警记录", ok, cancel),
        EventListTemplate(resource::PowerRecordDialog, 405, 235, "掉电记录", ok, cancel),
        EventListTemplate(resource::SystemLogDialog, 318, 235, "操作日志", ok, cancel),
    };
}

}  // namespace qrb
