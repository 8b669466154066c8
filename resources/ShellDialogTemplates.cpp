// Dialog templates of the application shell.
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace qrb {

// Returns the single about dialog, 270 by 55 units in SimSun 9. It holds an icon, the
// product-title static, a default OK button, and a fourth, textless button that carries an extra
// true flag.
std::vector<DialogTemplate> ShellDialogTemplates() {
    return {
        {resource::AboutDialog,
         270,
         55,
         "关于 QRB",
         "SimSun",
         9,
         {
             {ControlTemplate::Icon, control::AboutIcon, 11, 8, 21, 20, ""},
             {ControlTemplate::Static, control::AboutProductTitle, 40, 14, 160, 8, "QRB"},
             {ControlTemplate::DefaultButton, control::Ok, 213, 7, 50, 14, "确定"},
             {ControlTemplate::Button, control::AboutHiddenButton, 213, 26, 50, 14, "", true},
         }},
    };
}

}  // namespace qrb
