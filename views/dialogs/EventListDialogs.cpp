/*
 * Builds four event list dialogs on one base. CEventListDlg sets up the template's report list,
 * its columns and its rows. Each subclass only supplies its template, a column table of text id,
 * alignment and width, and the rows built in EventRows. Only the accumulation dialog connects a
 * copy button.
 */
#include "views/dialogs/EventListDialogs.h"

#include <QPushButton>

#include "resources/ResourceIds.h"

namespace qrb {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

}  // namespace

CEventListDlg::CEventListDlg(int templateId, const std::vector<ReportColumn>& columns, const ReportRows& rows,
                             QWidget* parent)
    : CTemplateDialog(templateId, parent) {
    QTreeWidget* list = List();
    // A template without the report list gives an empty dialog rather than a failure.
    if (!list) return;
    SetUpReportList(*list);
    SetReportColumns(*list, columns);
    // The longer event texts of some languages take the room beside the last column.
    if (!columns.empty()) FillWithLastColumn(*list, columns.back().width);
    // Rows are added in the order the row builders numbered them.
    for (const QStringList& row : rows) AddReportRow(*list, row);
}

// The five columns match the five cells of each AlarmRows row, in the same order.
CAlarmListDlg::CAlarmListDlg(const Recording& recording, QWidget* parent)
    : CEventListDlg(resource::AlarmListDialog,
                    {{text::RowNumber, kCentre, 50},
                     {text::AlarmChannel, kLeft, 90},
                     {text::AlarmKind, kCentre, 90},
                     {text::AlarmState, kCentre, 90},
                     {text::AlarmTime, kCentre, 200}},
                    AlarmRows(recording), parent) {}

// Four columns, matching the four cells of each PowerRows row.
CPowerRecordDlg::CPowerRecordDlg(const Recording& recording, QWidget* parent)
    : CEventListDlg(resource::PowerRecordDialog,
                    {{text::RowNumber, kCentre, 50},
                     {text::PowerOffTime, kCentre, 180},
                     {text::PowerOnTime, kCentre, 180},
                     {text::OutageDuration, kCentre, 150}},
                    PowerRows(recording), parent) {}

// Three columns, matching the time and event cells of each LogRows row after the row number.
CSystemLogDlg::CSystemLogDlg(const Recording& recording, QWidget* parent)
    : CEventListDlg(resource::SystemLogDialog,
                    {{text::RowNumber, kCentre, 50}, {text::OperationTime, kLeft, 180}, {text::OperationEvent, kLeft, 200}},
                    LogRows(recording), parent) {}

CAccumulDlg::CAccumulDlg(const Recording& recording, QWidget* parent)
    : CEventListDlg(resource::AccumulationDialog,
                    {{text::RowNumber, kLeft, 45}, {text::Channel, kLeft, 130}, {text::Accumulation, kLeft, 150}},
                    AccumulationRows(recording), parent) {
    // Without a copy control nothing is connected. The lambda looks up the list again on each
    // click.
    if (auto* copy = Get<QPushButton>(control::Copy))
        connect(copy, &QPushButton::clicked, this, [this] { CopyReportText(*List()); });
}

}  // namespace qrb
