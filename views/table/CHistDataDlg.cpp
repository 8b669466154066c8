/*
 * Builds the data page from a dialog template, puts the history table into the template's
 * placeholder and wires the tool band's pickers, step box, order radios and query and restore
 * buttons to the table. SetRecording and Restore reset the band to the recording's whole span with
 * step 1, while Query reads the pickers and the step box. Each of these paths ends in ApplyRange
 * and then stores the span in shownSpan_, which ShownTimeSpan reports. On resize, LayOutBand puts
 * the table below the band and centres the other controls vertically within the band.
 */
#include "views/table/CHistDataDlg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "ui/RecordingEditor.h"
#include "views/table/CHistDataCtrl.h"
#include "views/table/DataPageInputs.h"
#include "views/table/PrintedTablePage.h"

namespace qrb {

namespace {

// LayOutBand converts this to pixels through the template's dialog units, and the table's host
// starts at that pixel height.
constexpr int kBandHeightUnits = 24;  // the tool band, in dialog units
const QColor kPageBackground{239, 239, 239};

}  // namespace

// With a non-null parent, Qt's parent-child ownership deletes the page along with its parent.
CRecordingPage* CreateDataPage(QWidget* parent) { return new CHistDataDlg(parent); }

CHistDataDlg::CHistDataDlg(QWidget* parent) : CRecordingPage(parent) {
    setObjectName(QStringLiteral("page%1").arg(resource::DataPageDialog));
    // The template's controls must exist before SetupControls looks them up by id.
    controls_.Build(this, resource::DataPageDialog);
    SetupControls();
}

void CHistDataDlg::SetupControls() {
    // The table fills the template's placeholder, which the band layout moves and sizes.
    QWidget* host = controls_.Control(control::DataTable);
    // A zero-margin layout makes the table fill the host exactly, so LayOutBand only has to size
    // the host.
    auto* fill = new QVBoxLayout(host);
    fill->setContentsMargins(0, 0, 0, 0);
    table_ = new CHistDataCtrl(host);
    fill->addWidget(table_);

    start_ = LocalTimePickers(controls_.Get<QDateTimeEdit>(control::StartDatePicker),
                              controls_.Get<QDateTimeEdit>(control::StartTimePicker));
    end_ = LocalTimePickers(controls_.Get<QDateTimeEdit>(control::EndDatePicker),
                            controls_.Get<QDateTimeEdit>(control::EndTimePicker));

    stepBox_ = controls_.Get<QComboBox>(control::RowStepBox);
    stepBox_->setInsertPolicy(QComboBox::NoInsert);  // Enter in the box adds no item
    // The list offers 1 to 10, but the text stays editable; Query passes whatever is typed through
    // ParseRowStep.
    for (int step = 1; step <= 10; ++step) stepBox_->addItem(QString::number(step));
    stepBox_->setEditText(QStringLiteral("1"));

    ascending_ = controls_.Get<QRadioButton>(control::AscendingRadio);
    descending_ = controls_.Get<QRadioButton>(control::DescendingRadio);
    ascending_->setChecked(true);
    connect(ascending_, &QRadioButton::clicked, this, &CHistDataDlg::ApplyOrder);
    connect(descending_, &QRadioButton::clicked, this, &CHistDataDlg::ApplyOrder);
    connect(controls_.Get<QPushButton>(control::QueryButton), &QPushButton::clicked, this, [this] { Query(); });
    connect(controls_.Get<QPushButton>(control::RestoreButton), &QPushButton::clicked, this, &CHistDataDlg::Restore);
}

void CHistDataDlg::SetRecording(const Recording* recording) {
    CRecordingPage::SetRecording(recording);
    table_->SetRecording(recording);
    // This calls the base class's span, the whole recording, and not this page's override, which
    // would return the previous query's span.
    auto [first, last] = CRecordingPage::ShownTimeSpan();
    ShowTimes(first, last);
    stepBox_->setEditText(QStringLiteral("1"));
    ascending_->setChecked(true);
    // setChecked does not emit clicked, so ApplyOrder does not run here and the table's order is
    // set directly.
    table_->SetDescending(false);
    ApplyRange(first, last, 1);
    shownSpan_ = {first, last};
}

std::pair<int64_t, int64_t> CHistDataDlg::ShownTimeSpan() const { return shownSpan_; }

const RowSet* CHistDataDlg::ShownRows() const {
    table_->EnsureLayout();
    return &table_->Rows();
}

std::unique_ptr<PrintedPages> CHistDataDlg::PrintSnapshot() const { return table_->PrintSnapshot(); }

bool CHistDataDlg::Query() {
    // If either picker gives no local time, nothing changes, and the false result lets
    // RecordingChanged refresh the columns itself.
    const std::optional<int64_t> start = start_.Time(), end = end_.Time();
    if (!start || !end) return false;
    RowStepInput step = ParseRowStep(stepBox_->currentText());
    // The box shows the step actually taken, e.g. "0" becomes "1" and "70000" becomes "65535".
    stepBox_->setEditText(step.text);
    ApplyRange(*start, *end, step.step);
    // The pickers keep the times as asked, before the table clamps them to the store.
    ShowTimes(*start, *end);
    shownSpan_ = {*start, *end};
    return true;
}

void CHistDataDlg::RecordingChanged(RecordingChange change) {
    // A query the pickers cannot make still leaves the table to recompute its columns.
    if (change == RecordingChange::ChannelsShown && !Query()) table_->InvalidateLayout();
    CRecordingPage::RecordingChanged(change);
}

void CHistDataDlg::Restore() {
    // This is the same reset as SetRecording, except that the order radios and the table's order
    // are left as they are.
    auto [first, last] = CRecordingPage::ShownTimeSpan();
    ShowTimes(first, last);
    stepBox_->setEditText(QStringLiteral("1"));
    ApplyRange(first, last, 1);
    shownSpan_ = {first, last};
}

void CHistDataDlg::ApplyOrder() {
    table_->SetDescending(descending_->isChecked());
    table_->InvalidateLayout();
}

void CHistDataDlg::ApplyRange(int64_t start, int64_t end, uint32_t step) {
    // Step and range are both set before the single invalidation that follows.
    table_->SetRowStep(step);
    table_->SetTimeRange(start, end);
    table_->InvalidateLayout();
}

void CHistDataDlg::ShowTimes(int64_t start, int64_t end) {
    start_.Show(start);
    end_.Show(end);
}

void CHistDataDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPageBackground);
    painter.setPen(Qt::black);
    // The -1 adjustment keeps the right and bottom border lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CHistDataDlg::resizeEvent(QResizeEvent*) { LayOutBand(); }

// The table takes everything below the band; the band's controls keep their horizontal places
// and are centred in the band's height.
void CHistDataDlg::LayOutBand() {
    const int band = DialogUnitsToPixels(0, 0, 0, kBandHeightUnits, controls_.Units()).height();
    // Until the band has a pixel height and a template exists, a resize lays nothing out.
    if (band == 0 || !controls_.Template()) return;
    QWidget* host = controls_.Control(control::DataTable);
    // The height is clamped to 0 when the page is shorter than the band.
    host->setGeometry(0, band, width(), std::max(0, height() - band));
    table_->setFocus();
    for (const ControlTemplate& c : controls_.Template()->controls) {
        QWidget* widget = controls_.Control(c.id);
        // The table host is already placed, and template ids without a widget are skipped.
        if (c.id == control::DataTable || !widget) continue;
        // For example, a 40-pixel band and a 20-pixel-high control give y = 20 - 10 = 10; x is
        // unchanged.
        widget->move(widget->x(), band / 2 - widget->height() / 2);
    }
}

// Enter and Escape close nothing: the focused control has had them.
void CHistDataDlg::keyPressEvent(QKeyEvent* event) {
    // Keys that IsDialogKey picks are accepted so they stop at the page; all others go to the base
    // class.
    if (IsDialogKey(event)) event->accept();
    else CRecordingPage::keyPressEvent(event);
}

}  // namespace qrb
