/*
 * Each operation changes the window's editable Recording through the recording's own function and
 * then calls RecordingEdited with what changed. A refused label operation returns false before
 * that call, so pages hear only of changes that were made.
 */
#include "ui/RecordingEditor.h"

namespace qrb {

void CRecordingEditor::SetChannelsShown(std::span<const bool> shown) {
    Recording& recording = EditableRecording();
    // The loop stops at the shorter of the span and kMaxChannels, so flags past either keep their
    // values; a true entry stores 1 and a false one 0.
    for (size_t c = 0; c < shown.size() && c < size_t(kMaxChannels); ++c) recording.channels[c].shown = shown[c] ? 1 : 0;
    RecordingEdited(RecordingChange::ChannelsShown);
}

bool CRecordingEditor::AddLabel(int64_t time, std::u16string_view text, LabelError* error) {
    if (!qrb::AddLabel(EditableRecording(), time, text, error)) return false;
    RecordingEdited(RecordingChange::Labels);
    return true;
}

bool CRecordingEditor::RemoveLabel(int index, LabelError* error) {
    if (!qrb::RemoveLabel(EditableRecording(), index, error)) return false;
    RecordingEdited(RecordingChange::Labels);
    return true;
}

bool CRecordingEditor::ClearLabels(LabelError* error) {
    if (!qrb::ClearLabels(EditableRecording(), error)) return false;
    RecordingEdited(RecordingChange::Labels);
    return true;
}

bool CRecordingEditor::ReplaceLabels(std::span<const LabelDraft> labels, LabelError* error, int* refused) {
    if (!qrb::ReplaceLabels(EditableRecording(), labels, error, refused)) return false;
    RecordingEdited(RecordingChange::Labels);
    return true;
}

}  // namespace qrb
