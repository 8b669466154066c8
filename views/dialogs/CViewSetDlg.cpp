/*
 * Edits the curve display part of an AppSettings in place. The constructor puts a colour button
 * inside each of three placeholder controls and fills the channel and scale combo boxes. It then
 * loads the stored curve record through Fill. Each channel's colour and scale live in the dialog's
 * own arrays, and KeepChannel and ShowChannel move them between those arrays and the shared
 * channel controls whenever the channel changes. On OK, ReadControls checks the number edits in a
 * fixed order and stops at the first refusal; accept then stores and saves the record, and puts
 * the old one back when the save fails.
 */
#include "views/dialogs/CViewSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <climits>
#include <cmath>
#include <utility>

#include "model/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"
#include "views/dialogs/CClrBtn.h"

namespace qrb {

namespace {

namespace c = control;

// A unit text field holds 64 UTF-16 units with its terminator.
constexpr int kUnitLength = 63;

// Six significant digits in the shortest form: 100 shows as "100" and 0.5 as "0.5".
QString NumberText(float value) { return QString::number(double(value), 'g', 6); }

}  // namespace

CViewSetDlg::CViewSetDlg(AppSettings& settings, QWidget* parent)
    : CTemplateDialog(resource::ViewSettingsDialog, parent), settings_(settings) {
    // Each placeholder only marks where its button goes. The button is its child and covers its
    // whole rect, which is how ColourButton finds it again with findChild.
    for (int id : {c::ViewSetBackgroundColour, c::ViewSetGridColour, c::ViewSetChannelColour}) {
        QWidget* place = Control(id);
        auto* button = new CClrBtn(place);
        // The object name carries the control id, so each of the three buttons has a distinct
        // name.
        button->setObjectName(QStringLiteral("colour%1").arg(id));
        button->setGeometry(place->rect());
    }
    for (int id : {c::ViewSetScale1Unit, c::ViewSetScale2Unit}) Edit(id)->setMaxLength(kUnitLength);

    auto* channels = Get<QComboBox>(c::ViewSetChannel);
    // Language 0 names the channels 通道1, 通道2 and so on; any other language names them CH1, CH2 and
    // so on, for all kMaxChannels channels.
    const bool chinese = settings_.misc.language == 0;
    for (int n = 1; n <= kMaxChannels; ++n)
        channels->addItem(chinese ? QStringLiteral("通道%1").arg(n) : QStringLiteral("CH%1").arg(n));
    Get<QComboBox>(c::ViewSetChannelScale)->addItems({LoadText(text::Scale1Name), LoadText(text::Scale2Name)});

    // Fill runs before the connects below, so the first addItem, which makes index 0 current, and
    // the check boxes Fill sets reach no slot. Fill calls the enabling steps itself.
    Fill(settings_.curve, true);
    Get<QCheckBox>(c::ViewSetEnvelope)->setChecked(settings_.curveEnvelope);

    // Choosing a channel first stores the shown channel's colour and scale, then shows the new
    // channel's.
    connect(channels, &QComboBox::currentIndexChanged, this, &CViewSetDlg::OnChannelChosen);
    connect(Get<QRadioButton>(c::ViewSetScale1Percent), &QRadioButton::clicked, this, &CViewSetDlg::OnScale1Percent);
    connect(Get<QRadioButton>(c::ViewSetScale1Value), &QRadioButton::clicked, this, &CViewSetDlg::OnScale1Value);
    // Ticking or clearing the scale 2 box enables or disables its range, vacuum and channel scale
    // controls at once.
    connect(Get<QCheckBox>(c::ViewSetScale2Enabled), &QCheckBox::toggled, this, &CViewSetDlg::EnableScale2Controls);
    connect(Get<QPushButton>(c::ViewSetRestoreDefaults), &QPushButton::clicked, this, &CViewSetDlg::OnRestoreDefaults);
}

// Null when the id names no control; otherwise the CClrBtn child the constructor put there.
CClrBtn* CViewSetDlg::ColourButton(int id) const {
    QWidget* place = Control(id);
    return place ? place->findChild<CClrBtn*>() : nullptr;
}

QLineEdit* CViewSetDlg::Edit(int id) const { return Get<QLineEdit>(id); }

// Copies the record's channel arrays into the dialog's arrays and shows every other field. With
// lineWidthToo false, the line width edit keeps its text. It ends by showing the current channel,
// applying the scale 2 check box and applying the scale 1 mode, so percent mode replaces the scale
// 1 range texts with 0 and 100.
void CViewSetDlg::Fill(const CurveDisplaySettings& s, bool lineWidthToo) {
    std::copy(std::begin(s.channelColour), std::end(s.channelColour), channelColours_);
    std::copy(std::begin(s.channelScale), std::end(s.channelScale), channelScales_);
    Get<QRadioButton>(s.scale1Mode ? c::ViewSetScale1Value : c::ViewSetScale1Percent)->setChecked(true);
    Get<QRadioButton>(s.gridLineStyle ? c::ViewSetGridSolid : c::ViewSetGridDashed)->setChecked(true);
    Get<QCheckBox>(c::ViewSetScale1Vacuum)->setChecked(s.scale1Vacuum != 0);
    Get<QCheckBox>(c::ViewSetScale2Enabled)->setChecked(s.scale2Enabled != 0);
    Get<QCheckBox>(c::ViewSetScale2Vacuum)->setChecked(s.scale2Vacuum != 0);
    Edit(c::ViewSetScale1Low)->setText(NumberText(s.scale1Low));
    Edit(c::ViewSetScale1High)->setText(NumberText(s.scale1High));
    Edit(c::ViewSetScale2Low)->setText(NumberText(s.scale2Low));
    Edit(c::ViewSetScale2High)->setText(NumberText(s.scale2High));
    Edit(c::ViewSetValueGridCount)->setText(QString::number(s.valueGridCount));
    Edit(c::ViewSetTimeGridCount)->setText(QString::number(s.timeGridCount));
    if (lineWidthToo) Edit(c::ViewSetLineWidth)->setText(QString::number(s.lineWidth));
    // FieldText gives the stored unit field as a UTF-16 string for the edit.
    Edit(c::ViewSetScale1Unit)->setText(QString::fromStdU16String(FieldText(s.scale1Unit)));
    Edit(c::ViewSetScale2Unit)->setText(QString::fromStdU16String(FieldText(s.scale2Unit)));
    ColourButton(c::ViewSetBackgroundColour)->SetColour(s.backgroundColour);
    ColourButton(c::ViewSetGridColour)->SetColour(s.gridColour);
    ShowChannel();
    EnableScale2Controls();
    // Runs after the range texts are set, so that in percent mode it overwrites them.
    if (s.scale1Mode) OnScale1Value();
    else OnScale1Percent();
}

// Any nonzero stored scale shows as combo index 1; zero shows as index 0.
void CViewSetDlg::ShowChannel() {
    ColourButton(c::ViewSetChannelColour)->SetColour(channelColours_[currentChannel_]);
    Get<QComboBox>(c::ViewSetChannelScale)->setCurrentIndex(channelScales_[currentChannel_] ? 1 : 0);
}

// The reverse of ShowChannel: only combo index 1 stores 1, and any other index, including -1 for
// no current item, stores 0.
void CViewSetDlg::KeepChannel() {
    channelColours_[currentChannel_] = ColourButton(c::ViewSetChannelColour)->Colour();
    channelScales_[currentChannel_] = Get<QComboBox>(c::ViewSetChannelScale)->currentIndex() == 1 ? 1 : 0;
}

void CViewSetDlg::OnChannelChosen(int channel) {
    // An index outside the channel range, such as -1 for no current item, changes neither the
    // arrays nor currentChannel_.
    if (channel < 0 || channel >= kMaxChannels) return;
    // The channel being left keeps what the dialog shows for it.
    KeepChannel();
    currentChannel_ = channel;
    ShowChannel();
}

void CViewSetDlg::OnScale1Percent() {
    // Percent is always 0 … 100 without a vacuum index.
    Edit(c::ViewSetScale1Low)->setText(NumberText(0));
    Edit(c::ViewSetScale1High)->setText(NumberText(100));
    Get<QCheckBox>(c::ViewSetScale1Vacuum)->setChecked(false);
    // While disabled, these edits cannot be corrected. ReadFloat skips them when they do not read,
    // and ReadControls stores 0, 100 and no vacuum anyway.
    for (int id : {c::ViewSetScale1Low, c::ViewSetScale1High, c::ViewSetScale1Vacuum}) Control(id)->setEnabled(false);
}

void CViewSetDlg::OnScale1Value() {
    // Enables the controls without changing their texts, so after a switch from percent mode the
    // range shows 0 and 100 until it is edited.
    for (int id : {c::ViewSetScale1Low, c::ViewSetScale1High, c::ViewSetScale1Vacuum}) Control(id)->setEnabled(true);
}

void CViewSetDlg::EnableScale2Controls() {
    const bool enabled = Get<QCheckBox>(c::ViewSetScale2Enabled)->isChecked();
    // The channel scale combo follows this box too. With scale 2 off, no channel can be switched
    // to scale 2 here, but the stored per-channel scales stay as they are.
    for (int id : {c::ViewSetScale2Low, c::ViewSetScale2High, c::ViewSetScale2Vacuum, c::ViewSetChannelScale})
        Control(id)->setEnabled(enabled);
}

void CViewSetDlg::OnRestoreDefaults() {
    settings_.ResetCurveSettings();
    defaultsRestored_ = true;
    // The line width keeps what the dialog shows; everything else shows the defaults. The envelope
    // shows its default (off) too, stored, like the rest, only by OK.
    Fill(settings_.curve, false);
    Get<QCheckBox>(c::ViewSetEnvelope)->setChecked(false);
}

void CViewSetDlg::accept() {
    // Starts from the stored record, so fields the dialog has no control for are carried over
    // unchanged.
    CurveDisplaySettings stored = settings_.curve;
    // A refusal has already warned the user and focused the field. The dialog stays open and
    // settings_ is untouched.
    if (!ReadControls(stored)) return;
    // Puts the new record in and keeps the old one, so a failed save can restore it.
    const CurveDisplaySettings before = std::exchange(settings_.curve, stored);
    // Settings that did not reach the file are not taken: the dialog stays and says why.
    if (!settings_.SaveCurveSettings()) {
        settings_.curve = before;
        ShowMessage(this, settings_.SaveFailureText(), MessageKind::Error);
        return;
    }
    // The envelope is saved only when it differs, and only after the record. A failed envelope
    // save restores the flag but leaves the new curve record stored and saved.
    const bool envelope = Get<QCheckBox>(c::ViewSetEnvelope)->isChecked();
    if (envelope != settings_.curveEnvelope) {
        settings_.curveEnvelope = envelope;
        if (!settings_.SaveCurveEnvelope()) {
            settings_.curveEnvelope = !envelope;
            ShowMessage(this, settings_.SaveFailureText(), MessageKind::Error);
            return;
        }
    }
    // The dialog closes as accepted only after every save it attempted has succeeded.
    QDialog::accept();
}

bool CViewSetDlg::ReadControls(CurveDisplaySettings& out) {
    // Runs first so the shown channel's colour and scale are in the arrays copied below.
    KeepChannel();
    out.scale1Mode = Get<QRadioButton>(c::ViewSetScale1Value)->isChecked() ? 1 : 0;
    out.gridLineStyle = Get<QRadioButton>(c::ViewSetGridSolid)->isChecked() ? 1 : 0;
    out.scale1Vacuum = Get<QCheckBox>(c::ViewSetScale1Vacuum)->isChecked() ? 1 : 0;
    out.scale2Enabled = Get<QCheckBox>(c::ViewSetScale2Enabled)->isChecked() ? 1 : 0;
    out.scale2Vacuum = Get<QCheckBox>(c::ViewSetScale2Vacuum)->isChecked() ? 1 : 0;
    // The edits are read in this order: scale 1 low and high, value grid count, scale 2 low and
    // high, time grid count, line width. The first failure stops the rest, leaving earlier fields
    // of out already written.
    if (!ReadFloat(c::ViewSetScale1Low, out.scale1Low) || !ReadFloat(c::ViewSetScale1High, out.scale1High) ||
        !ReadInteger(c::ViewSetValueGridCount, kMinGridCount, kMaxGridCount, out.valueGridCount) ||
        !ReadFloat(c::ViewSetScale2Low, out.scale2Low) || !ReadFloat(c::ViewSetScale2High, out.scale2High) ||
        !ReadInteger(c::ViewSetTimeGridCount, kMinGridCount, kMaxGridCount, out.timeGridCount) ||
        !ReadInteger(c::ViewSetLineWidth, 1, 5, out.lineWidth))
        return false;
    // In percent mode the stored range is 0 to 100 with no vacuum, whatever the edits held.
    if (out.scale1Mode == 0) {
        out.scale1Low = 0;
        out.scale1High = 100;
        out.scale1Vacuum = 0;
    }
    SetField(out.scale1Unit, Edit(c::ViewSetScale1Unit)->text().toStdU16String());
    SetField(out.scale2Unit, Edit(c::ViewSetScale2Unit)->text().toStdU16String());
    out.backgroundColour = ColourButton(c::ViewSetBackgroundColour)->Colour();
    out.gridColour = ColourButton(c::ViewSetGridColour)->Colour();
    std::copy(std::begin(channelColours_), std::end(channelColours_), out.channelColour);
    std::copy(std::begin(channelScales_), std::end(channelScales_), out.channelScale);
    // This dialog stores showGrid as 1 on every OK.
    out.showGrid = 1;
    return true;
}

// A disabled edit cannot be corrected, so a text there that does not read keeps the stored value.
bool CViewSetDlg::ReadFloat(int editId, float& field) {
    QLineEdit* edit = Edit(editId);
    bool ok = false;
    // The text is trimmed, so spaces around a number are accepted.
    float value = edit->text().trimmed().toFloat(&ok);
    // A value that reads but is not finite, such as infinity or NaN, is treated like text that
    // does not read.
    if (ok && std::isfinite(value)) {
        field = value;
        return true;
    }
    if (!edit->isEnabled()) return true;
    // The warning text names the field through FieldName.
    Refuse(editId, FormatText(LoadText(text::FieldNotNumber), {FieldName(editId)}));
    return false;
}

// Accepts a value from low to high inclusive. For the line width (1 to 5), "6" gets the
// out-of-range message and "2.5" gets the not-an-integer message.
bool CViewSetDlg::ReadInteger(int editId, int64_t low, int64_t high, int32_t& field) {
    QLineEdit* edit = Edit(editId);
    bool ok = false;
    qlonglong value = edit->text().trimmed().toLongLong(&ok);
    if (ok && value >= low && value <= high) {
        field = int32_t(value);
        return true;
    }
    if (!edit->isEnabled()) return true;
    // A value outside 32-bit int, such as "5000000000", also gets the not-an-integer message,
    // because the range text is formatted with int bounds.
    if (!ok || value < INT_MIN || value > INT_MAX)
        Refuse(editId, FormatText(LoadText(text::FieldNotInteger), {FieldName(editId)}));
    else
        Refuse(editId, FormatText(LoadText(text::FieldOutOfRange), {FieldName(editId), int(low), int(high)}));
    return false;
}

// Warns first, then focuses the field and selects its text so the user can retype it at once.
void CViewSetDlg::Refuse(int editId, const QString& message) {
    ShowMessage(this, message, MessageKind::Warning);
    QLineEdit* edit = Edit(editId);
    edit->setFocus();
    edit->selectAll();
}

// "group label", e.g. "标尺1 栅格数": the field as the dialog shows it, in the dialog's language.
QString CViewSetDlg::FieldName(int editId) const {
    struct Place {
        int edit, group, label;
    };
    // Only the seven number edits have an entry; any other id gives an empty name.
    static const Place places[] = {
        {c::ViewSetScale1Low, c::ViewSetScale1Group, c::ViewSetScale1RangeLabel},
        {c::ViewSetScale1High, c::ViewSetScale1Group, c::ViewSetScale1RangeLabel},
        {c::ViewSetValueGridCount, c::ViewSetScale1Group, c::ViewSetValueGridLabel},
        {c::ViewSetScale2Low, c::ViewSetScale2Group, c::ViewSetScale2RangeLabel},
        {c::ViewSetScale2High, c::ViewSetScale2Group, c::ViewSetScale2RangeLabel},
        {c::ViewSetTimeGridCount, c::ViewSetTimeAxisGroup, c::ViewSetTimeGridLabel},
        {c::ViewSetLineWidth, c::ViewSetCurveGroup, c::ViewSetLineWidthLabel},
    };
    for (const Place& p : places)
        if (p.edit == editId) return ControlText(p.group) + QLatin1Char(' ') + ControlText(p.label);
    return QString();
}

}  // namespace qrb
