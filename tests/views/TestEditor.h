#pragma once
// A recording editor over a recording of the test's own: it notes what each edit changed, as the
// recording window would tell its pages.
#include <functional>
#include <vector>

#include "ui/RecordingEditor.h"

namespace qrb::test {

class TestEditor : public CRecordingEditor {
public:
    explicit TestEditor(Recording& recording) : recording_(recording) {}

    std::vector<RecordingChange> changes;
    // Whether steps that open modal windows ran while the editor held the recording.
    bool held = false;

    void HoldWhile(const std::function<void()>& steps) override {
        held = true;
        steps();
    }

protected:
    Recording& EditableRecording() const override { return recording_; }
    void RecordingEdited(RecordingChange change) override { changes.push_back(change); }

private:
    Recording& recording_;
};

}  // namespace qrb::test
