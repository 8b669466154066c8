// Dialog templates of the curve page and the time label dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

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
    std::vector<DialogTemplate> templates;
    // Time label dialogs.
    templates.push_back(AddLabelTemplate());
    templates.push_back(LabelManagerTemplate());
    return templates;
}

}  // namespace qrb
