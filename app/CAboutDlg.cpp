#include "CAboutDlg.h"

#include "ResourceIds.h"
#include "Resources.h"

namespace qrb {

CAboutDlg::CAboutDlg(int language, QWidget* parent) : CTemplateDialog(resource::AboutDialog, parent) {
    SetControlText(control::AboutProductTitle, ProductTitle(language));
}

void ShowAboutBox(QWidget* parent, int language) {
    CAboutDlg dialog(language, parent);
    dialog.exec();
}

}  // namespace qrb
