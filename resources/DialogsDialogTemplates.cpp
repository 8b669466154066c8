// Dialog templates of the display settings, hide-curves, event list and statistics dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

namespace {

DialogTemplate ViewSettingsTemplate() {
    using C = ControlTemplate;
    namespace c = control;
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

                {C::Button, c::ViewSetRestoreDefaults, 201, 212, 64, 14, "恢复默认值"},
                {C::DefaultButton, c::Ok, 271, 212, 56, 14, "确定"},
                {C::Button, c::Cancel, 333, 212, 56, 14, "取消"},
            }};
}

DialogTemplate HideCurvesTemplate() {
    using C = ControlTemplate;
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

std::vector<DialogTemplate> DialogsDialogTemplates() {
    return {
        ViewSettingsTemplate(),
        HideCurvesTemplate(),
    };
}

}  // namespace qrb
