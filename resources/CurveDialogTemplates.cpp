// Dialog templates of the curve page and the time label dialogs.
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace qrb {

namespace {

DialogTemplate AddLabelTemplate() {
    using C = ControlTemplate;
    return {resource::AddLabelDialog,
            186,
            74,
            " 添加时间标签",
            "MS Shell Dlg",
            8,
            {
                {C::Static, control::AddLabelTimeLabel, 10, 12, 42, 8, "标签时间"},
                {C::DateTimePicker, control::AddLabelTime, 56, 10, 120, 13},
                {C::Static, control::AddLabelNameLabel, 10, 32, 42, 8, "标签名称"},
                {C::Edit, control::AddLabelName, 56, 30, 120, 13},
                {C::DefaultButton, control::Ok, 66, 53, 52, 14, "确定"},
                {C::Button, control::Cancel, 124, 53, 52, 14, "取消"},
            }};
}

DialogTemplate LabelManagerTemplate() {
    using C = ControlTemplate;
    return {resource::LabelManagerDialog,
            232,
            190,
            "标签管理",
            "MS Shell Dlg",
            8,
            {
                {C::Static, control::LabelManagerHint, 7, 7, 218, 9, "[标签按照添加顺序排列,双击标签名称可直接编辑]"},
                // The editable list (CEditListCtrl) fills this place.
                {C::Custom, control::LabelManagerList, 7, 19, 218, 144},
                {C::Button, control::LabelManagerDelete, 7, 169, 52, 14, "删除"},
                {C::Button, control::LabelManagerDeleteAll, 64, 169, 52, 14, "删除全部"},
                {C::Button, control::Ok, 173, 169, 52, 14, "确定"},
            }};
}

}  // namespace

std::vector<DialogTemplate> CurveDialogTemplates() {
    return {
        // The curve page: the curve control above a band with the time pickers and two buttons.
        // The page resizes the control and centres the band's controls (CHistCurveDlg).
        {resource::CurvePageDialog,
         410,
         260,
         "",
         "宋体",
         10,
         {
             // The curve control's place; its class name is the only text the recorder software gives it.
             {ControlTemplate::Custom, control::CurveControl, 0, 0, 393, 199, ""},
             {ControlTemplate::Static, control::CurveStartLabel, 34, 244, 39, 8, "开始时间"},
             {ControlTemplate::DateTimePicker, control::CurveStartDate, 68, 238, 62, 17},
             {ControlTemplate::DateTimePicker, control::CurveStartClock, 131, 238, 49, 17},
             {ControlTemplate::Static, control::CurveEndLabel, 187, 244, 34, 8, "结束时间"},
             {ControlTemplate::DateTimePicker, control::CurveEndDate, 220, 238, 62, 17},
             {ControlTemplate::DateTimePicker, control::CurveEndClock, 284, 238, 47, 17},
             {ControlTemplate::Button, control::CurveQuery, 332, 238, 31, 17, "查询"},
             {ControlTemplate::Button, control::CurveSegmentExport, 366, 238, 41, 17, "片段转存"},
         }},
        // Time label dialogs.
        AddLabelTemplate(),
        LabelManagerTemplate(),
    };
}

}  // namespace qrb
