#pragma once
// The measurement panel below the curve while the measuring cursors are shown: both cursors'
// times and the span between them, then for every shown channel the value at A, at B, B − A, and
// the minimum, maximum and mean of every sample from A to B, as the data table writes values.
// The values at the cursors come at once; the spans of a long stretch are computed on a thread
// of their own and shown when ready (a newer measurement drops an older one still computing).
// "复制" puts the contents on the clipboard as tab-separated text with a header row.
#include <QWidget>
#include <cstdint>

#include "model/Measurement.h"
#include "ui/BackgroundJob.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qrb {

class CMeasurePanel : public QWidget {
    Q_OBJECT
public:
    // Stretches of more channel-samples than this are summarized off the UI thread (some
    // milliseconds of the walk over every sample).
    static constexpr uint64_t kSummarizedAtOnce = 250'000;

    explicit CMeasurePanel(QWidget* parent = nullptr);
    // Stops a computation still running, before the recording it reads can go.
    ~CMeasurePanel() override;

    void SetRecording(const Recording* recording);
    // Where the spans' minimum, maximum and mean come from: the walk over every sample unless set.
    void SetSummarizer(const SpanSummarizer* summarizer) { summarizer_ = summarizer; }
    // How many channel-samples are summarized at once, on the UI thread (a faster summarizer
    // takes more).
    void SetSummarizedAtOnce(uint64_t channelSamples) { summarizedAtOnce_ = channelSamples; }

    // Measures the shown channels between the cursors at times a and b (in either order).
    void Measure(int64_t a, int64_t b);
    const Measurement& Current() const { return measurement_; }
    bool IsComputing() const { return job_.Running(); }

    // The contents as tab-separated lines (CR LF): A, B and Δt with their texts, then the header
    // row and one row per channel.
    QString Text() const;
    void Copy() const;

    QLabel* Times() const { return times_; }
    QTreeWidget* List() const { return list_; }
    QPushButton* CopyButton() const { return copy_; }

private:
    void ShowMeasurement();
    void Summarized();

    const Recording* recording_ = nullptr;
    const SpanSummarizer* summarizer_;
    uint64_t summarizedAtOnce_ = kSummarizedAtOnce;
    Measurement measurement_;
    Measurement computed_;  // written by the computation's thread until it has ended
    QLabel* times_;
    QPushButton* copy_;
    QTreeWidget* list_;
    // Last: it stops the computation before the members it writes go.
    BackgroundJob job_;
};

}  // namespace qrb
