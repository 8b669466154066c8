/*
 * Shows each channel's peak, valley and average over a chosen time span without blocking the
 * interface. Compute builds a StatisticsRun and starts a zero-interval timer. Each tick runs
 * ComputeSlice, which advances the run in bursts for about 15 ms before returning to the event
 * loop. When the run reports done, ShowResults stops the timer and fills the list. done stops the
 * timer and drops the run, so no tick can use the run after the dialog closes.
 */
#include "views/dialogs/CStatisticDlg.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "model/Recording.h"
#include "model/Statistics.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace qrb {

namespace {

constexpr int kColumnWidth = 120;
// A slice of the walk takes about this long before the event loop runs again.
constexpr int kSliceMilliseconds = 15;
// Steps taken between two looks at the clock.
constexpr uint64_t kStepsPerCheck = 256;

QString RangeTimeText(int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

void SetStatisticsColumns(QTreeWidget& list) {
    SetReportColumns(list, {{text::Channel, Qt::AlignHCenter, kColumnWidth},
                            {text::Peak, Qt::AlignHCenter, kColumnWidth},
                            {text::Valley, Qt::AlignHCenter, kColumnWidth},
                            {text::Average, Qt::AlignHCenter, kColumnWidth}});
}

}  // namespace

CStatisticDlg::CStatisticDlg(const Recording& recording, QWidget* parent)
    : CTemplateDialog(resource::StatisticsDialog, parent), recording_(recording) {
    SetControlText(control::StatisticsRange, RangeText());
    start_ = LocalTimePickers(Get<QDateTimeEdit>(control::StatisticsStartDate),
                              Get<QDateTimeEdit>(control::StatisticsStartTime));
    end_ = LocalTimePickers(Get<QDateTimeEdit>(control::StatisticsEndDate), Get<QDateTimeEdit>(control::StatisticsEndTime));
    if (QTreeWidget* list = List()) {
        SetUpReportList(*list);
        SetStatisticsColumns(*list);
    }
    if (QProgressBar* bar = ProgressBar()) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    if (auto* compute = Get<QPushButton>(control::StatisticsCompute))
        connect(compute, &QPushButton::clicked, this, &CStatisticDlg::Compute);
    if (auto* copy = Get<QPushButton>(control::Copy)) connect(copy, &QPushButton::clicked, this, &CStatisticDlg::Copy);
    // A zero interval fires each time the event loop has no other events waiting, which gives one
    // slice per turn.
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &CStatisticDlg::ComputeSlice);
    // The pickers start at the whole recording.
    SetSpan(recording.history.FirstTime(), recording.history.LastTime());
}

CStatisticDlg::~CStatisticDlg() = default;

QProgressBar* CStatisticDlg::ProgressBar() const { return Get<QProgressBar>(control::StatisticsProgress); }

QString CStatisticDlg::RangeText() const {
    const HistoryStore& h = recording_.history;
    return QStringLiteral("[%1]\t\t=>\t\t[%2]").arg(RangeTimeText(h.FirstTime()), RangeTimeText(h.LastTime()));
}

void CStatisticDlg::SetSpan(int64_t start, int64_t end) {
    start_.Show(start);
    end_.Show(end);
}

std::optional<std::pair<int64_t, int64_t>> CStatisticDlg::Span() const {
    const std::optional<int64_t> start = start_.Time(), end = end_.Time();
    // If either picker holds no readable time, Compute does nothing.
    if (!start || !end) return std::nullopt;
    return std::pair(*start, *end);
}

void CStatisticDlg::Compute() {
    const auto span = Span();
    if (!span) return;
    const auto [start, end] = *span;
    auto run = std::make_unique<StatisticsRun>(recording_, start, end);
    // The new run is checked before the old one is stopped, so a rejected span leaves a running
    // computation going.
    if (!run->HasUsableInterval()) {
        ShowMessage(this, LoadText(text::StatisticsNeedsInterval));
        return;
    }
    // The timer is stopped before run_ is replaced, so no tick reaches the old run as it is
    // destroyed.
    StopComputing();
    run_ = std::move(run);
    SetStatisticsColumns(*List());
    ProgressBar()->setValue(0);
    // Compute stays disabled while the run goes on; StopComputing enables it again.
    if (auto* compute = Get<QPushButton>(control::StatisticsCompute)) compute->setEnabled(false);
    sliceTimer_.start();
}

void CStatisticDlg::ComputeSlice() {
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    while (!done && clock.elapsed() < kSliceMilliseconds) done = run_->Advance(kStepsPerCheck);
    // The bar's range was set to 0–100 in the constructor.
    ProgressBar()->setValue(run_->Progress());
    if (done) ShowResults();
}

void CStatisticDlg::ShowResults() {
    StopComputing();
    ProgressBar()->setValue(100);
    for (const StatisticsRowTexts& row : run_->RowTexts()) {
        AddReportRow(*List(), {QString::fromStdString(row.tag), QString::fromStdString(row.peak),
                               QString::fromStdString(row.valley), QString::fromStdString(row.average)});
    }
}

void CStatisticDlg::StopComputing() {
    sliceTimer_.stop();
    if (auto* compute = Get<QPushButton>(control::StatisticsCompute)) compute->setEnabled(true);
}

void CStatisticDlg::Copy() const { CopyReportText(*List()); }

void CStatisticDlg::done(int result) {
    StopComputing();
    // The run is released here, after the timer is stopped.
    run_.reset();
    CTemplateDialog::done(result);
}

}  // namespace qrb
