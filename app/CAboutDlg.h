#pragma once
// The About box, dialog 100: its title line shows the product title of the run's language.
#include "ui/TemplateDialog.h"

namespace qrb {

class CAboutDlg : public CTemplateDialog {
    Q_OBJECT
public:
    CAboutDlg(int language, QWidget* parent = nullptr);
};

void ShowAboutBox(QWidget* parent, int language);

}  // namespace qrb
