#include "ui/RecordingPage.h"

#include "model/Recording.h"
#include "ui/RecordingEditor.h"

namespace qrb {

std::pair<int64_t, int64_t> CRecordingPage::ShownTimeSpan() const {
    if (!recording_) return {0, 0};
    return {recording_->history.FirstTime(), recording_->history.LastTime()};
}

void CRecordingPage::RunModal(const std::function<void()>& steps) const { editor_ ? editor_->HoldWhile(steps) : steps(); }

}  // namespace qrb
