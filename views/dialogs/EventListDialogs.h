#pragma once
// The four event list dialogs of a recording window: alarm records (182), power-failure records
// (188), operation log (189) and accumulation list (147). Each fills its report list once, when
// it is made, from the recording it is given, and never changes the recording.
#include <QTreeWidget>
#include <vector>

#include "resources/ResourceIds.h"
#include "ui/ReportList.h"
#include "ui/TemplateDialog.h"
#include "views/dialogs/EventRows.h"

namespace qrb {

class Recording;

class CEventListDlg : public CTemplateDialog {
    Q_OBJECT
public:
    QTreeWidget* List() const { return Get<QTreeWidget>(control::ReportList); }

protected:
    CEventListDlg(int templateId, const std::vector<ReportColumn>& columns, const ReportRows& rows, QWidget* parent);
};

class CAlarmListDlg : public CEventListDlg {
    Q_OBJECT
public:
    explicit CAlarmListDlg(const Recording& recording, QWidget* parent = nullptr);
};

class CPowerRecordDlg : public CEventListDlg {
    Q_OBJECT
public:
    explicit CPowerRecordDlg(const Recording& recording, QWidget* parent = nullptr);
};

class CSystemLogDlg : public CEventListDlg {
    Q_OBJECT
public:
    explicit CSystemLogDlg(const Recording& recording, QWidget* parent = nullptr);
};

// "复制" copies the whole list, header line first, and leaves the dialog as it is.
class CAccumulDlg : public CEventListDlg {
    Q_OBJECT
public:
    explicit CAccumulDlg(const Recording& recording, QWidget* parent = nullptr);
};

}  // namespace qrb
