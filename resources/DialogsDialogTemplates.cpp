// Dialog templates of the display settings, hide-curves, event list and statistics dialogs.
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace qrb {

namespace {

using C = ControlTemplate;

// These constants give the event list layout in dialog units: the margin around the list and the
// buttons, each button's size, and the gap between the two buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;

// An event list dialog: the report list over the whole dialog, two buttons at its bottom right.
DialogTemplate EventListTemplate(int id, int width, int height, const char* caption, C first, C second) {
    // Example, the alarm list at 378×235: buttonsY = 235 − 7 − 14 = 214, secondX = 378 − 7 − 50 =
    // 321, and first.x = 321 − 6 − 50 = 265.
    const int buttonsY = height - kMargin - kButtonHeight;
    const int secondX = width - kMargin - kButtonWidth;
    // The two buttons keep the kind, number and text the caller gave. Only their rectangles are
    // replaced, so callers can pass buttons with all-zero rectangles.
    first.x = secondX - kButtonGap - kButtonWidth;
    second.x = secondX;
    first.y = second.y = buttonsY;
    first.width = second.width = kButtonWidth;
    first.height = second.height = kButtonHeight;
    // The list starts at (7, 7) and is 2 × 7 narrower than the dialog. Its height, buttonsY − 14,
    // leaves one margin between the list and the buttons; for the alarm list this is 364 × 200.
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

// This layout is fixed rather than computed, but it keeps the event lists' margins. The four
// bottom buttons end at x 301 + 50 = 351, which is 7 inside the 358-unit width, and at y 214 + 14
// = 228, which is 7 above the 235-unit bottom.
DialogTemplate StatisticsTemplate() {
    // The report list uses the same ReportList number as the event list dialogs.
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

// The display settings and hide-curves dialogs.
DialogTemplate ViewSettingsTemplate() {
    namespace c = control;
    // The layout has two columns. On the left are the scale 1, scale 2 and time-axis groups, x 7
    // to 193. On the right are the channel, curve and grid groups and the buttons, x 201 to 389,
    // which is 7 inside the 396-unit width. The three Custom entries are the channel, background
    // and grid colour places, which the owner fills. Entries given only six values take an empty
    // text and hidden false from the struct's defaults.
    return {resource::ViewSettingsDialog,
            396,
            230,
            "曲线显示设置",
            "宋体",
            10,
            {
                {C::GroupBox, c::ViewSetScale1Group, 7, 4, 186, 84, "标尺1"},
                {C::RadioButton, c::ViewSetScale1Percent, 16, 17, 48, 10, "百分比"},
                {C::RadioButton, c::ViewSetScale1Value, 66, 17, 54, 10, "数值"},
                {C::CheckBox, c::ViewSetScale1Vacuum, 124, 17, 64, 10, "真空指数"},
                {C::Static, c::ViewSetScale1RangeLabel, 16, 35, 40, 8, "范围"},
                {C::Edit, c::ViewSetScale1Low, 58, 33, 56, 13},
                {C::Edit, c::ViewSetScale1High, 122, 33, 56, 13},
                {C::Static, c::ViewSetValueGridLabel, 16, 53, 40, 8, "栅格数"},
                {C::Edit, c::ViewSetValueGridCount, 58, 51, 56, 13},
                {C::Static, c::ViewSetScale1UnitLabel, 16, 71, 40, 8, "单位"},
                {C::Edit, c::ViewSetScale1Unit, 58, 69, 120, 13},

                {C::GroupBox, c::ViewSetScale2Group, 7, 92, 186, 84, "标尺2"},
                {C::Static, c::ViewSetScale2StateLabel, 16, 107, 40, 8, "状态"},
                {C::CheckBox, c::ViewSetScale2Enabled, 58, 106, 120, 10, "启用标尺2"},
                {C::Static, c::ViewSetScale2TypeLabel, 16, 123, 40, 8, "类型"},
                {C::CheckBox, c::ViewSetScale2Vacuum, 58, 122, 120, 10, "真空指数"},
                {C::Static, c::ViewSetScale2RangeLabel, 16, 141, 40, 8, "范围"},
                {C::Edit, c::ViewSetScale2Low, 58, 139, 56, 13},
                {C::Edit, c::ViewSetScale2High, 122, 139, 56, 13},
                {C::Static, c::ViewSetScale2UnitLabel, 16, 159, 40, 8, "单位"},
                {C::Edit, c::ViewSetScale2Unit, 58, 157, 120, 13},

                {C::GroupBox, c::ViewSetTimeAxisGroup, 7, 180, 186, 28, "时间横轴"},
                {C::Static, c::ViewSetTimeGridLabel, 16, 193, 40, 8, "栅格数"},
                {C::Edit, c::ViewSetTimeGridCount, 58, 191, 56, 13},

                {C::GroupBox, c::ViewSetChannelGroup, 201, 4, 188, 40, "通道颜色及标尺"},
                {C::ComboBox, c::ViewSetChannel, 210, 20, 66, 13},
                {C::Custom, c::ViewSetChannelColour, 282, 19, 36, 14},
                {C::ComboBox, c::ViewSetChannelScale, 324, 20, 56, 13},

                {C::GroupBox, c::ViewSetCurveGroup, 201, 48, 188, 32, "曲线设置"},
                {C::Static, c::ViewSetLineWidthLabel, 210, 63, 42, 8, "线宽"},
                {C::Edit, c::ViewSetLineWidth, 256, 61, 40, 13},

                {C::GroupBox, c::ViewSetGridGroup, 201, 84, 188, 72, "曲线栅格显示"},
                {C::Static, c::ViewSetBackgroundLabel, 210, 100, 42, 8, "背景色"},
                {C::Custom, c::ViewSetBackgroundColour, 256, 97, 40, 14},
                {C::Static, c::ViewSetGridColourLabel, 210, 120, 42, 8, "栅格色"},
                {C::Custom, c::ViewSetGridColour, 256, 117, 40, 14},
                {C::Static, c::ViewSetGridStyleLabel, 210, 140, 42, 8, "栅格样式"},
                {C::RadioButton, c::ViewSetGridDashed, 256, 139, 50, 10, "虚线"},
                {C::RadioButton, c::ViewSetGridSolid, 316, 139, 60, 10, "实线"},

                {C::CheckBox, c::ViewSetEnvelope, 210, 166, 170, 10, "最小/最大值包络"},

                {C::Button, c::ViewSetRestoreDefaults, 201, 212, 64, 14, "恢复默认值"},
                {C::DefaultButton, c::Ok, 271, 212, 56, 14, "确定"},
                {C::Button, c::Cancel, 333, 212, 56, 14, "取消"},
            }};
}

// The list spans x 7 to 212. The four 48-unit buttons start at 7, 59, 112 and 164, so the last one
// also ends at 212, 7 inside the 219-unit width.
DialogTemplate HideCurvesTemplate() {
    return {resource::HideCurvesDialog,
            219,
            180,
            "曲线隐藏",
            "宋体",
            10,
            {
                {C::ListView, control::HideChannelList, 7, 7, 205, 146},
                {C::Button, control::HideShowAll, 7, 159, 48, 14, "全部显示"},
                {C::Button, control::HideHideAll, 59, 159, 48, 14, "全部隐藏"},
                {C::DefaultButton, control::Ok, 112, 159, 48, 14, "确定"},
                {C::Button, control::Cancel, 164, 159, 48, 14, "取消"},
            }};
}

}  // namespace

// The shared OK and Cancel buttons have zero rectangles because EventListTemplate places them.
std::vector<DialogTemplate> DialogsDialogTemplates() {
    const C ok{C::DefaultButton, control::Ok, 0, 0, 0, 0, "确定"};
    const C cancel{C::Button, control::Cancel, 0, 0, 0, 0, "取消"};
    // The accumulation list passes its own pair of buttons: Copy, and a default button that
    // carries the Cancel number.
    return {
        StatisticsTemplate(),
        EventListTemplate(resource::AccumulationDialog, 248, 180, "累积列表", {C::Button, control::Copy, 0, 0, 0, 0, "复制"},
                          {C::DefaultButton, control::Cancel, 0, 0, 0, 0, "关闭"}),
        EventListTemplate(resource::AlarmListDialog, 378, 235, "报警记录", ok, cancel),
        EventListTemplate(resource::PowerRecordDialog, 405, 235, "掉电记录", ok, cancel),
        EventListTemplate(resource::SystemLogDialog, 318, 235, "操作日志", ok, cancel),
        ViewSettingsTemplate(),
        HideCurvesTemplate(),
    };
}

}  // namespace qrb
