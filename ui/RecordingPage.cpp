/*
 * Gives pages their default shown span, which is the recording's first and last stored times, and
 * runs modal steps under the window's hold when the page has an editor.
 */
#include "ui/RecordingPage.h"

#include <QDateTime>

#include "model/Recording.h"
#include "ui/RecordingEditor.h"

namespace qrb {

std::pair<int64_t, int64_t> StartingTimeSpan(const Recording& recording) {
    const HistoryStore& store = recording.history;
    if (store.HasSamples()) return {store.FirstTime(), store.LastTime()};
    // Runs from local midnight to 23:59:59 of the current day, both in seconds since the epoch.
    const QDate today = QDate::currentDate();
    return {QDateTime(today, QTime(0, 0)).toSecsSinceEpoch(), QDateTime(today, QTime(23, 59, 59)).toSecsSinceEpoch()};
}

std::pair<int64_t, int64_t> CRecordingPage::ShownTimeSpan() const {
    if (!recording_) return {0, 0};
    return StartingTimeSpan(*recording_);
}

void CRecordingPage::RunModal(const std::function<void()>& steps) const { editor_ ? editor_->HoldWhile(steps) : steps(); }

}  // namespace qrb
