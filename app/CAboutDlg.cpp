/*
 * Builds the About box from its dialog template and fills the title control with the product title
 * for the given language; ShowAboutBox runs it modally.
 */
#include "app/CAboutDlg.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

CAboutDlg::CAboutDlg(int language, QWidget* parent) : CTemplateDialog(resource::AboutDialog, parent) {
    SetControlText(control::AboutProductTitle, ProductTitle(language));
}

void ShowAboutBox(QWidget* parent, int language) {
    CAboutDlg dialog(language, parent);
    dialog.exec();
}

}  // namespace qrb
