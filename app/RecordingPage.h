#pragma once
// A page of a recording window's tab control. The window hands each page its Recording once,
// right after creating it; the page and its controls only read it (time labels excepted), and
// the window keeps the Recording alive until every page is gone.
#include <QWidget>

namespace qrb {

class Recording;

class CRecordingPage : public QWidget {
    Q_OBJECT
public:
    explicit CRecordingPage(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void SetRecording(Recording* recording) { recording_ = recording; }
    Recording* GetRecording() const { return recording_; }

    // The curve display settings changed (display settings dialog, hand-over reload): repaint.
    virtual void CurveSettingsChanged() { update(); }

protected:
    Recording* recording_ = nullptr;
};

// The two pages of a recording window, in tab order. Until the curve page (dialog 132) and the
// data page (dialog 133) are built, both are empty pages that only hold the Recording.
CRecordingPage* CreateCurvePage(QWidget* parent);
CRecordingPage* CreateDataPage(QWidget* parent);

}  // namespace qrb
