#pragma once
// A recording editor over a recording of the test's own: it notes what each edit changed, as the
// recording window would tell its pages.
#include <vector>

#include "RecordingEditor.h"

namespace qrb::test {

class TestEditor : public CRecordingEditor {
public:
    explicit TestEditor(Recording& recording) : recording_(recording) {}

    std::vector<RecordingChange> changes;

protected:
    Recording& EditableRecording() const override { return recording_; }
    void RecordingEdited(RecordingChange change) override { changes.push_back(change); }

private:
    Recording& recording_;
};

}  // namespace qrb::test
