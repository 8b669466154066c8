/*
 * Asks for a label's time and name and, on OK, adds the label through the editor. On success the
 * dialog closes; when the store refuses the name, it stays open with the name selected; after any
 * other refusal it is rejected. Without an editor, OK just closes it, and the caller reads
 * LabelTime and LabelName.
 */
#include "views/curve/CAddLabelDlg.h"

#include <QDateTimeEdit>
#include <QLineEdit>

#include "resources/ResourceIds.h"
#include "ui/RecordingEditor.h"
#include "views/curve/LabelRefusal.h"

namespace qrb {

CAddLabelDlg::CAddLabelDlg(CRecordingEditor* editor, int64_t labelTime, QWidget* parent)
    : CTemplateDialog(resource::AddLabelDialog, parent), editor_(editor) {
    QDateTimeEdit* picker = TimePicker();
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    picker->setCalendarPopup(false);
    // The time is shown in local time, to the second as the display format gives it, and read back
    // the same way by LabelTime.
    picker->setDateTime(QDateTime::fromSecsSinceEpoch(labelTime));
    NameEdit()->setMaxLength(kMaxNameLength);
    NameEdit()->setFocus();
}

QDateTimeEdit* CAddLabelDlg::TimePicker() const { return Get<QDateTimeEdit>(control::AddLabelTime); }

QLineEdit* CAddLabelDlg::NameEdit() const { return Get<QLineEdit>(control::AddLabelName); }

int64_t CAddLabelDlg::LabelTime() const { return TimePicker()->dateTime().toSecsSinceEpoch(); }

QString CAddLabelDlg::LabelName() const { return NameEdit()->text(); }

void CAddLabelDlg::accept() {
    if (!editor_) {
        QDialog::accept();
        return;
    }
    LabelError error = LabelError::None;
    if (editor_->AddLabel(LabelTime(), LabelName().toStdU16String(), &error)) {
        QDialog::accept();
        return;
    }
    TellLabelRefusal(this, error, editor_->EditedRecording());
    // Only these two refusals concern the name, so only they leave the dialog open for another
    // try.
    if (error == LabelError::TextTooLong || error == LabelError::TextNotEncodable) {
        // The user can shorten or change the name.
        NameEdit()->setFocus();
        NameEdit()->selectAll();
        return;
    }
    reject();
}

}  // namespace qrb
