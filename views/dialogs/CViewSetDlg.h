#pragma once
// The curve display settings dialog (106): scales, grid, line width, background and grid colours,
// each channel's colour and scale, and the min/max envelope. It edits its own copies; OK checks
// every number, stores the record and writes it to the settings file (the envelope under its own
// key, when it changed). Restore defaults puts the display defaults into the settings in memory at
// once (they reach the file only through a later OK).
#include <cstdint>

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "ui/TemplateDialog.h"

class QLineEdit;

namespace qrb {

class CClrBtn;

class CViewSetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CViewSetDlg(AppSettings& settings, QWidget* parent = nullptr);

    // True once restore defaults changed the settings in memory: the curves show the defaults
    // even when the dialog is then cancelled.
    bool DefaultsRestored() const { return defaultsRestored_; }
    CClrBtn* ColourButton(int id) const;
    int CurrentChannel() const { return currentChannel_; }

    // OK: every field checked (a refusal names the field and keeps the dialog open), then stored.
    void accept() override;

private:
    void Fill(const CurveDisplaySettings& s, bool lineWidthToo);
    void ShowChannel();
    void KeepChannel();
    void OnChannelChosen(int channel);
    void OnScale1Percent();
    void OnScale1Value();
    void EnableScale2Controls();
    void OnRestoreDefaults();
    // Reads the controls into `out`; false after telling the user which field is wrong.
    bool ReadControls(CurveDisplaySettings& out);
    bool ReadFloat(int editId, float& field);
    bool ReadInteger(int editId, int64_t low, int64_t high, int32_t& field);
    void Refuse(int editId, const QString& message);
    QString FieldName(int editId) const;
    QLineEdit* Edit(int id) const;

    AppSettings& settings_;
    uint32_t channelColours_[kMaxChannels] = {};
    int32_t channelScales_[kMaxChannels] = {};
    int currentChannel_ = 0;
    bool defaultsRestored_ = false;
};

}  // namespace qrb
