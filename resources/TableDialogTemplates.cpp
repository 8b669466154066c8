// Dialog templates of the data page.
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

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
             {ControlTemplate::Static, control::EndTimeLabel, 146, 8, 32, 8, "结束时间"},
             {ControlTemplate::DateTimePicker, control::EndDatePicker, 180, 5, 56, 14, ""},
             {ControlTemplate::DateTimePicker, control::EndTimePicker, 238, 5, 44, 14, ""},
             {ControlTemplate::Static, control::RowStepLabel, 288, 8, 20, 8, "倍选"},
             {ControlTemplate::EditableComboBox, control::RowStepBox, 310, 5, 30, 14, ""},
             {ControlTemplate::RadioButton, control::AscendingRadio, 344, 7, 54, 10, "升序"},
             {ControlTemplate::RadioButton, control::DescendingRadio, 400, 7, 54, 10, "降序"},
             {ControlTemplate::Button, control::QueryButton, 458, 5, 40, 14, "查询"},
             {ControlTemplate::Button, control::RestoreButton, 501, 5, 40, 14, "还原"},
         }},
    };
}

}  // namespace qrb
