/*
 * Shows a measurement between the two cursors and keeps it in step with a background summary.
 * Measure gets the cursor values at once, then summarizes the spans either on the calling thread
 * or in a job that fills a copy. When the job ends, Summarized copies that result back.
 * ShowMeasurement rebuilds the time line and the rows from measurement_, and Text reads the rows
 * back for the clipboard. SetRecording and Measure both stop the job first, so computed_ is never
 * reassigned while the thread is still writing it.
 */
#include "views/curve/CMeasurePanel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/TableCells.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/DurationText.h"
#include "ui/ReportList.h"

namespace qrb {

namespace {

constexpr int kChannelColumnWidth = 150;
constexpr int kValueColumnWidth = 96;

// The pyramid once the envelope has built it; every sample until then.
const PyramidOrWalk& DefaultSummarizer() {
    // A function-local static: built on the first call and shared by every panel that has no
    // summarizer of its own.
    static const PyramidOrWalk summarizer;
    return summarizer;
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString TimeLine(int id, int64_t t) { return FormatText(LoadText(id), {Utf8(FormatLocalTime(t))}); }

}  // namespace

CMeasurePanel::CMeasurePanel(QWidget* parent)
    : QWidget(parent),
      summarizer_(&DefaultSummarizer()),
      times_(new QLabel(this)),
      copy_(new QPushButton(LoadText(text::MeasureCopy), this)),
      list_(new QTreeWidget(this)),
      job_(nullptr) {
    setObjectName(QStringLiteral("control%1").arg(control::MeasurePanel));
    times_->setObjectName(QStringLiteral("control%1").arg(control::MeasureTimes));
    copy_->setObjectName(QStringLiteral("control%1").arg(control::MeasureCopy));
    list_->setObjectName(QStringLiteral("control%1").arg(control::MeasureList));
    times_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* top = new QHBoxLayout;
    top->addWidget(times_, 1);
    top->addWidget(copy_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    list_->setRootIsDecorated(false);
    // The columns keep their widths; the last does not take the rest of the row.
    list_->header()->setStretchLastSection(false);
    list_->setUniformRowHeights(true);
    ShowGridLines(*list_);
    const Qt::Alignment right = Qt::AlignRight;
    SetReportColumns(*list_, {{text::Channel, Qt::AlignLeft, kChannelColumnWidth},
                              {text::MeasureAtA, right, kValueColumnWidth},
                              {text::MeasureAtB, right, kValueColumnWidth},
                              {text::MeasureDifference, right, kValueColumnWidth},
                              {text::MeasureMinimum, right, kValueColumnWidth},
                              {text::MeasureMaximum, right, kValueColumnWidth},
                              {text::MeasureMean, right, kValueColumnWidth}});
    connect(copy_, &QPushButton::clicked, this, &CMeasurePanel::Copy);
}

CMeasurePanel::~CMeasurePanel() { job_.Stop(); }

void CMeasurePanel::SetRecording(const Recording* recording) {
    // The running job holds a reference to the old recording, so it is stopped before recording_
    // changes; the emptied measurement then clears the list and the time line.
    job_.Stop();
    recording_ = recording;
    measurement_ = Measurement();
    ShowMeasurement();
}

void CMeasurePanel::Measure(int64_t a, int64_t b) {
    // A computation for earlier cursors must not finish later and overwrite this newer
    // measurement, and computed_ is about to be reassigned.
    job_.Stop();
    if (!recording_) return;
    const ShownChannelList shown = recording_->ShownChannels();
    measurement_ = MeasureAtCursors(*recording_, a, b, std::span<const int>(shown.begin(), shown.end()));
    // For example, 10 shown channels over 30,000 samples make 300,000 channel-samples, which is
    // over the default 250,000 and goes to the job; 10 over 20,000 makes 200,000, which is
    // summarized here.
    if (measurement_.SampleCount() * measurement_.channels.size() <= summarizedAtOnce_) {
        SummarizeMeasurement(*recording_, measurement_, *summarizer_);
    } else {
        // The thread works on its own copy, while measurement_ already holds the cursor values and
        // is shown at once with the computing text in the span columns.
        computed_ = measurement_;
        // The lambda captures the objects rather than the member pointers, so a later
        // SetSummarizer does not change what a running walk reads.
        const Recording& recording = *recording_;
        const SpanSummarizer& summarizer = *summarizer_;
        job_.Start([this, &recording, &summarizer](BackgroundJob::Counts& counts) {
            // The cancel flag in counts lets Stop end the walk early.
            SummarizeMeasurement(recording, computed_, summarizer, &counts.cancel);
        }, [this] { Summarized(); });
    }
    ShowMeasurement();
}

void CMeasurePanel::Summarized() {
    // Only a finished summary replaces what is shown; a stopped computation leaves the computing
    // text in place.
    if (!computed_.summarized) return;
    measurement_ = computed_;
    ShowMeasurement();
}

void CMeasurePanel::ShowMeasurement() {
    list_->clear();
    // With no recording or no shown channels, both the list and the time line are left empty.
    if (!recording_ || measurement_.channels.empty()) {
        times_->clear();
        return;
    }
    times_->setText(TimeLine(text::MeasureTimeA, measurement_.a) + QStringLiteral("    ") +
                    TimeLine(text::MeasureTimeB, measurement_.b) + QStringLiteral("    ") +
                    FormatText(LoadText(text::MeasureSpan), {DurationText(uint64_t(measurement_.Seconds()))}));
    const QString computing = LoadText(text::MeasureComputing);
    for (const ChannelMeasurement& m : measurement_.channels) {
        const MeasurementTexts t = TextsOf(*recording_, m);
        // Values at A, at B and their difference are always shown; minimum, maximum and mean wait
        // for the summary.
        auto span = [&](const std::string& text) { return measurement_.summarized ? Utf8(text) : computing; };
        AddReportRow(*list_, {Utf8(ColumnHeaderText(*recording_, {ColumnKind::Value, m.channel})), Utf8(t.atA),
                              Utf8(t.atB), Utf8(t.difference), span(t.min), span(t.max), span(t.mean)});
    }
}

QString CMeasurePanel::Text() const {
    if (!recording_ || measurement_.channels.empty()) return QString();
    // Lines end in CR LF.
    const QString line = QStringLiteral("\r\n");
    QString text = QStringLiteral("A\t") + Utf8(FormatLocalTime(measurement_.a)) + line + QStringLiteral("B\t") +
                   Utf8(FormatLocalTime(measurement_.b)) + line + QStringLiteral("Δt\t") +
                   DurationText(uint64_t(measurement_.Seconds())) + line;
    QStringList header;
    const QTreeWidgetItem* heading = list_->headerItem();
    // The header and cells are read from the list itself, so the copy matches what is on screen,
    // including the computing text while a summary is pending.
    for (int c = 0; c < list_->columnCount(); ++c) header.append(heading->text(c));
    text += header.join(u'\t') + line;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < list_->columnCount(); ++c) cells.append(list_->topLevelItem(row)->text(c));
        text += cells.join(u'\t') + line;
    }
    return text;
}

void CMeasurePanel::Copy() const {
    // QApplication::clipboard can return null.
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(Text());
}

}  // namespace qrb
