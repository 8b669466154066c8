#pragma once
// Dialog templates as data: size and control rectangles in dialog units (converted to pixels with
// the dialog's font), control numbers and the built-in Simplified Chinese texts. A language file
// supplies "caption", "font" and each control's text under the same dialog and control numbers.
#include <vector>

namespace qrb {

struct ControlTemplate {
    // Custom: an empty placeholder the owner fills (a curve, a table, a colour button); its
    // rectangle is the one the template gives.
    enum Kind {
        Static, Icon, Button, DefaultButton, Edit, CheckBox, GroupBox,
        RadioButton,        // the first of a group starts a new group
        ComboBox,           // drop-down list
        EditableComboBox,   // drop-down with an edit field
        DateTimePicker,     // the owner sets its display format
        ListView,           // report list
        ProgressBar,
        Custom,
    };
    Kind kind = Static;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    const char* text = "";
    bool hidden = false;
};

struct DialogTemplate {
    int id = 0;
    int width = 0, height = 0;  // dialog units
    const char* caption = "";
    const char* fontFamily = "";
    int fontPoints = 9;
    std::vector<ControlTemplate> controls;
};

// The template of dialog `id`, or null when the program has none under that number.
const DialogTemplate* FindDialogTemplate(int id);
// Every template, for the check that each language file has every dialog text.
const std::vector<DialogTemplate>& DialogTemplates();

// The templates of each area of the program (*DialogTemplates.cpp); DialogTemplates() joins them.
std::vector<DialogTemplate> ShellDialogTemplates();    // About
std::vector<DialogTemplate> CurveDialogTemplates();    // curve page, label dialogs
std::vector<DialogTemplate> TableDialogTemplates();    // data page
std::vector<DialogTemplate> DialogsDialogTemplates();  // display settings, hide curves, event lists, statistics
std::vector<DialogTemplate> ExportDialogTemplates();   // Excel export, print settings, print preview bar

}  // namespace qrb
