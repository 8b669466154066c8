// Dialog templates of the Excel export, the print settings and the print preview bar.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

std::vector<DialogTemplate> ExportDialogTemplates() {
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
    };
}

}  // namespace qrb
