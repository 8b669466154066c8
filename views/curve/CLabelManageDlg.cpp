#include "views/curve/CLabelManageDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <vector>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/CEditListCtrl.h"
#include "ui/RecordingEditor.h"
#include "views/curve/LabelRefusal.h"

namespace qrb {

namespace {

// The row's label time, kept with the row: the list shows it to the second in local time, which
// does not always lead back to the same instant (an hour repeated when clocks go back).
constexpr int kTimeRole = Qt::UserRole;

// The first `length` characters, without half of a surrogate pair at the end.
QString CutTo(const QString& text, int length) {
    if (text.size() <= length) return text;
    QString cut = text.left(length);
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

}  // namespace

CLabelManageDlg::CLabelManageDlg(CRecordingEditor& editor, QWidget* parent)
    : CTemplateDialog(resource::LabelManagerDialog, parent), editor_(editor) {
    // Button 2 is Delete here, not Cancel.
    auto* deleteButton = Get<QPushButton>(control::LabelManagerDelete);
    disconnect(deleteButton, &QPushButton::clicked, this, &QDialog::reject);

    QWidget* place = Control(control::LabelManagerList);
    list_ = new CEditListCtrl(place);
    list_->setObjectName(QStringLiteral("labelList"));
    list_->setGeometry(place->rect());
    list_->SetMaxEditLength(kMaxNameLength);
    list_->setHeaderLabels(
        {LoadText(text::LabelNumberColumn), LoadText(text::LabelTimeColumn), LoadText(text::LabelNameColumn)});
    list_->header()->resizeSection(kNumberColumn, 42);
    list_->header()->resizeSection(kTimeColumn, 135);
    list_->header()->resizeSection(kNameColumn, 135);
    Fill();

    connect(deleteButton, &QPushButton::clicked, this, &CLabelManageDlg::OnDelete);
    connect(Get<QPushButton>(control::LabelManagerDeleteAll), &QPushButton::clicked, this,
            &CLabelManageDlg::OnDeleteAll);
}

void CLabelManageDlg::Fill() {
    list_->clear();
    const std::vector<TimeLabel> labels = RecordingLabels(editor_.EditedRecording());
    for (size_t i = 0; i < labels.size(); ++i) {
        const TimeLabel& label = labels[i];
        auto* row = new QTreeWidgetItem(list_, {QString::number(int(i) + 1), QString::fromStdString(FormatLocalTime(label.time)),
                                                QString::fromStdU16String(LabelText(label))});
        row->setData(kTimeColumn, kTimeRole, QVariant::fromValue<qint64>(label.time));
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

void CLabelManageDlg::OnDelete() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    const int index = list_->indexOfTopLevelItem(selected.first());
    LabelError error = LabelError::None;
    if (!editor_.RemoveLabel(index, &error)) {
        TellLabelRefusal(this, error, editor_.EditedRecording());
        return;
    }
    // The list follows the store without its row; names edited in the other rows and not yet
    // stored stay as they were typed (filling the list again from the store would drop them).
    delete list_->takeTopLevelItem(index);
    for (int i = index; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setText(kNumberColumn, QString::number(i + 1));
}

void CLabelManageDlg::OnDeleteAll() {
    if (RecordingLabels(editor_.EditedRecording()).empty()) return;
    LabelError error = LabelError::None;
    if (!editor_.ClearLabels(&error)) {
        TellLabelRefusal(this, error, editor_.EditedRecording());
        return;
    }
    list_->clear();
}

void CLabelManageDlg::accept() {
    // A file without a label part shows an empty list, and OK has nothing to store.
    if (!HasLabelPart(editor_.EditedRecording())) {
        QDialog::accept();
        return;
    }
    std::vector<LabelDraft> labels;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        labels.push_back({row->data(kTimeColumn, kTimeRole).toLongLong(),
                          CutTo(row->text(kNameColumn), kMaxNameLength).toStdU16String()});
    }
    LabelError error = LabelError::None;
    int refused = -1;
    if (!editor_.ReplaceLabels(labels, &error, &refused)) {
        TellLabelRefusal(this, error, editor_.EditedRecording(), refused);
        if (QTreeWidgetItem* row = list_->topLevelItem(refused)) list_->setCurrentItem(row);
        return;
    }
    QDialog::accept();
}

}  // namespace qrb
