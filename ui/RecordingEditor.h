#pragma once
// The one way to change a recording. Pages, controls and dialogs hold the Recording read-only;
// the channels' shown flags and the time labels change only through these operations, which the
// recording window provides: it makes the change, then tells its pages what changed.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "model/Recording.h"

namespace qrb {

// What an edit of a recording touched.
enum class RecordingChange {
    ChannelsShown,  // the channels' shown flags
    Labels,         // the time labels (already written into the file)
};

class CRecordingEditor {
public:
    virtual ~CRecordingEditor() = default;

    // The recording the operations change, to read.
    const Recording& EditedRecording() const { return EditableRecording(); }

    // Channel c is shown when shown[c]; channels from shown.size() on keep their flags.
    void SetChannelsShown(std::span<const bool> shown);

    // The label operations of the recording's label store, each written into the file before the
    // store changes. False when refused; `error` (optional) says why.
    bool AddLabel(int64_t time, std::u16string_view text, LabelError* error);
    bool RemoveLabel(int index, LabelError* error);
    bool ClearLabels(LabelError* error);
    // The whole list at once; `refused` (optional) is the index of the label that was refused.
    bool ReplaceLabels(std::span<const LabelDraft> labels, LabelError* error, int* refused);

    // Runs steps that open modal windows (a file dialog, a progress dialog, a message, a menu)
    // while the recording stays: the recording window holds itself until they are done.
    virtual void HoldWhile(const std::function<void()>& steps) { steps(); }

protected:
    // The recording the window owns (the window, not the editor, is what is const here).
    virtual Recording& EditableRecording() const = 0;
    // Called after every change that was made (never after a refusal).
    virtual void RecordingEdited(RecordingChange change) = 0;
};

}  // namespace qrb
