#pragma once
// The print settings dialog (template 198): colour or black and white, the page title, eight
// footers and whether to print channel numbers, channel colours and tags, and the time. It shows
// the run's print settings; OK stores them (a title keeps 63 characters, a footer 31) and writes
// them to the settings file, Cancel changes nothing.
#include "ui/AppSettings.h"
#include "ui/TemplateDialog.h"

class QLineEdit;

namespace qrb {

class CPrintSetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CPrintSetDlg(AppSettings& settings, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const;
    QLineEdit* FooterEdit(int i) const;

    void accept() override;

private:
    AppSettings& settings_;
};

}  // namespace qrb
