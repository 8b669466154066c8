/*
 * Fills the hide-curves dialog's list with one checkable row per used channel, in channel order,
 * checked where the channel is shown. The show-all and hide-all buttons only change the check
 * boxes. accept reads the rows back by position and hands all the flags to the editor in one call
 * before closing.
 */
#include "views/dialogs/CHideDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <array>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/RecordingEditor.h"
#include "ui/ReportList.h"

namespace qrb {

CHideDlg::CHideDlg(CRecordingEditor& editor, QWidget* parent)
    : CTemplateDialog(resource::HideCurvesDialog, parent), editor_(editor) {
    QTreeWidget* list = List();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShowGridLines(*list);
    SetReportColumns(*list, {{text::ShowColumn, Qt::AlignLeft, 45}, {text::Channel, Qt::AlignLeft, 130}});
    const Recording& recording = editor_.EditedRecording();
    const int channels = recording.UsedChannels();
    // Row c stands for channel c; accept relies on this order when reading the rows back.
    for (int c = 0; c < channels; ++c) {
        const ChannelInfo& channel = recording.channels[c];
        // Column 0 has no text and carries only the check box.
        auto* row = new QTreeWidgetItem(list, {QString(), QString::fromStdU16String(FieldText(channel.tag))});
        row->setCheckState(0, channel.shown ? Qt::Checked : Qt::Unchecked);
    }
    connect(Get<QPushButton>(control::HideShowAll), &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(Get<QPushButton>(control::HideHideAll), &QPushButton::clicked, this, [this] { CheckAll(false); });
}

QTreeWidget* CHideDlg::List() const { return Get<QTreeWidget>(control::HideChannelList); }

void CHideDlg::CheckAll(bool checked) {
    QTreeWidget* list = List();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CHideDlg::accept() {
    QTreeWidget* list = List();
    std::array<bool, kMaxChannels> shown{};
    // Capped at kMaxChannels so the fixed array is never overrun; extra rows are ignored.
    const int rows = std::min(list->topLevelItemCount(), kMaxChannels);
    for (int c = 0; c < rows; ++c) shown[size_t(c)] = list->topLevelItem(c)->checkState(0) == Qt::Checked;
    editor_.SetChannelsShown(std::span<const bool>(shown.data(), size_t(rows)));
    // The dialog closes only after the editor has the new flags.
    QDialog::accept();
}

}  // namespace qrb
