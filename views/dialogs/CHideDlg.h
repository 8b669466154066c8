#pragma once
// The hide-curves dialog (162): the recording's channels with a check box each. Show all and hide
// all change only the check boxes; OK sets every channel's shown flag through the recording's
// editor (the recording window then redraws its pages); Cancel changes nothing.
#include "ui/TemplateDialog.h"

class QTreeWidget;

namespace qrb {

class CRecordingEditor;

class CHideDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CHideDlg(CRecordingEditor& editor, QWidget* parent = nullptr);

    QTreeWidget* List() const;
    void accept() override;

private:
    void CheckAll(bool checked);

    CRecordingEditor& editor_;
};

}  // namespace qrb
