#pragma once
// The add-label dialog (118): a time (shown "yyyy-MM-dd HH:mm:ss", the curve cursor's time to
// begin with) and a name of at most 24 characters. OK adds the label through the recording's
// editor; a refusal is told, and the dialog stays open when the name is at fault.
#include <cstdint>

#include "ui/TemplateDialog.h"

class QDateTimeEdit;
class QLineEdit;

namespace qrb {

class CRecordingEditor;

class CAddLabelDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 24;

    // Without an editor the dialog only asks; nothing is stored.
    CAddLabelDlg(CRecordingEditor* editor, int64_t labelTime, QWidget* parent = nullptr);

    QDateTimeEdit* TimePicker() const;
    QLineEdit* NameEdit() const;
    // The time and name as the dialog shows them.
    int64_t LabelTime() const;
    QString LabelName() const;

    void accept() override;

private:
    CRecordingEditor* editor_;
};

}  // namespace qrb
