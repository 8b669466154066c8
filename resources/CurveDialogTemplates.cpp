// Dialog templates of the curve page and the time label dialogs.
#include "DialogTemplates.h"
#include "ResourceIds.h"

namespace qrb {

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
    };
}

}  // namespace qrb
