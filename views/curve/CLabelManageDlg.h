#pragma once
// The label manager (119): the recording's labels in the order they were added (number, time,
// name), names edited in place. Delete and Delete all change the file at once; OK stores the
// list as it stands (names cut to 24 characters) in one write, after checking every row: a row
// that cannot be stored is named with its reason and the dialog stays open, the file unchanged.
#include "ui/TemplateDialog.h"

namespace qrb {

class CEditListCtrl;
class CRecordingEditor;

class CLabelManageDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 24;
    enum Column { kNumberColumn = 0, kTimeColumn = 1, kNameColumn = 2 };

    explicit CLabelManageDlg(CRecordingEditor& editor, QWidget* parent = nullptr);

    CEditListCtrl* List() const { return list_; }
    void accept() override;

private:
    void Fill();
    void OnDelete();
    void OnDeleteAll();

    CRecordingEditor& editor_;
    CEditListCtrl* list_ = nullptr;
};

}  // namespace qrb
