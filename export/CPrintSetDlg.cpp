/*
 * Fills the print settings dialog from settings_.print in the constructor and, in accept, writes
 * the controls back into it and saves the settings file. If saving fails, accept restores the
 * earlier values and keeps the dialog open. The flags are stored as 0 or 1, and the colour mode as
 * 0 for colour and 1 for black and white.
 */
#include "export/CPrintSetDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <iterator>

#include "model/Text.h"
#include "resources/ResourceIds.h"
#include "ui/MessageBox.h"

namespace qrb {

namespace c = control;

CPrintSetDlg::CPrintSetDlg(AppSettings& settings, QWidget* parent)
    : CTemplateDialog(resource::PrintSettingsDialog, parent), settings_(settings) {
    const PrintSettings& p = settings_.print;
    // Any colour mode other than 0 shows as black and white.
    Get<QRadioButton>(p.colourMode == 0 ? c::PrintColour : c::PrintBlackAndWhite)->setChecked(true);
    TitleEdit()->setText(QString::fromStdU16String(FieldText(p.title)));
    for (size_t i = 0; i < std::size(p.footer); ++i)
        FooterEdit(int(i))->setText(QString::fromStdU16String(FieldText(p.footer[i])));
    Get<QCheckBox>(c::PrintChannelNumbers)->setChecked(p.printChannelNumbers != 0);
    Get<QCheckBox>(c::PrintChannelColourAndTag)->setChecked(p.printChannelColourAndTag != 0);
    Get<QCheckBox>(c::PrintHideTime)->setChecked(p.hideTime != 0);
}

QLineEdit* CPrintSetDlg::TitleEdit() const { return Get<QLineEdit>(c::PrintTitle); }

// Footer i is the control PrintFirstFooter + i, so the footer controls need consecutive ids.
QLineEdit* CPrintSetDlg::FooterEdit(int i) const { return Get<QLineEdit>(c::PrintFirstFooter + i); }

void CPrintSetDlg::accept() {
    // A copy taken before any control is read, so a failed save undoes every change at once.
    const PrintSettings before = settings_.print;
    PrintSettings& p = settings_.print;
    p.colourMode = Get<QRadioButton>(c::PrintBlackAndWhite)->isChecked() ? 1 : 0;
    p.printChannelNumbers = Get<QCheckBox>(c::PrintChannelNumbers)->isChecked() ? 1 : 0;
    p.printChannelColourAndTag = Get<QCheckBox>(c::PrintChannelColourAndTag)->isChecked() ? 1 : 0;
    p.hideTime = Get<QCheckBox>(c::PrintHideTime)->isChecked() ? 1 : 0;
    // Each field keeps what fits before its terminator.
    SetField(p.title, TitleEdit()->text().toStdU16String());
    for (size_t i = 0; i < std::size(p.footer); ++i) SetField(p.footer[i], FooterEdit(int(i))->text().toStdU16String());
    // Settings that did not reach the file are not taken: the dialog stays and says why.
    if (!settings_.SavePrintSettings()) {
        p = before;
        ShowMessage(this, settings_.SaveFailureText(), MessageKind::Error);
        return;
    }
    // Only settings that were saved close the dialog as accepted.
    QDialog::accept();
}

}  // namespace qrb
