// Dialog templates of the data page.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> TableDialogTemplates() {
    // The tool band's controls sit in a band 24 units high; the page centres them vertically in
    // it and gives the table everything below.
    return {
        {resource::DataPageDialog,
         541,
         263,
         "历史数据",
         "宋体",
         10,
         {
             {ControlTemplate::Custom, control::DataTable, 0, 42, 500, 160, ""},
             {ControlTemplate::Static, control::StartTimeLabel, 4, 8, 32, 8, "开始时间"},
             {ControlTemplate::DateTimePicker, control::StartDatePicker, 38, 5, 56, 14, ""},
             {ControlTemplate::DateTimePicker, control::StartTimePicker, 96, 5, 44, 14, ""},
             {ControlTemplate::Static, control::EndTimeLabel, 148, 8, 32, 8, "结束时间"},
             {ControlTemplate::DateTimePicker, control::EndDatePicker, 182, 5, 56, 14, ""},
             {ControlTemplate::DateTimePicker, control::EndTimePicker, 240, 5, 44, 14, ""},
             {ControlTemplate::Static, control::RowStepLabel, 292, 8, 22, 8, "倍选"},
             {ControlTemplate::EditableComboBox, control::RowStepBox, 316, 5, 32, 14, ""},
             {ControlTemplate::RadioButton, control::AscendingRadio, 356, 7, 44, 10, "升序"},
             {ControlTemplate::RadioButton, control::DescendingRadio, 402, 7, 44, 10, "降序"},
             {ControlTemplate::Button, control::QueryButton, 452, 5, 40, 14, "查询"},
             {ControlTemplate::Button, control::RestoreButton, 496, 5, 40, 14, "还原"},
         }},
    };
}

}  // namespace qrb
