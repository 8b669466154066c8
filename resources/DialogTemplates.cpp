/*
 * Gathers the templates of the five program areas into one list, built once on first use and kept
 * until the program exits. FindDialogTemplate searches that list linearly and returns the first
 * template with the given dialog number.
 */
#include "resources/DialogTemplates.h"

namespace qrb {

const std::vector<DialogTemplate>& DialogTemplates() {
    static const std::vector<DialogTemplate> templates = [] {
        std::vector<DialogTemplate> all;
        for (auto area : {ShellDialogTemplates, CurveDialogTemplates, TableDialogTemplates, DialogsDialogTemplates,
                          ExportDialogTemplates}) {
            std::vector<DialogTemplate> some = area();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return templates;
}

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : DialogTemplates())
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace qrb
