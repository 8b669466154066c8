// The curve display settings dialog: what each control edits, the channel choice keeping the
// colour and scale of the channel being left, percent mode, restore defaults, the checks of OK
// and the record it writes; and the colour button's drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "resources/ResourceIds.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/views/ViewTestSupport.h"
#include "ui/AppSettings.h"
#include "ui/ProfileFile.h"
#include "views/dialogs/CClrBtn.h"
#include "views/dialogs/CViewSetDlg.h"

namespace qrb {
namespace {

namespace c = control;
using test::CapturedMessages;

// Encodes the settings to their stored byte form so that whole records compare byte for byte,
// fields the tests do not name included.
std::vector<uint8_t> Bytes(const CurveDisplaySettings& s) {
    std::vector<uint8_t> bytes(CurveDisplaySettings::kStoredSize);
    EncodeCurveSettings(s, bytes.data());
    return bytes;
}

// Answers the colour chooser that the next click opens with `colour`.
void AnswerColourChooser(QColor colour) {
    // The zero-delay timer fires only once an event loop runs, which happens inside the modal
    // chooser the following click opens, so this must be called before that click.
    QTimer::singleShot(0, [colour] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            ADD_FAILURE() << "no colour chooser";
            // Any other modal widget is closed so the test records a failure instead of hanging.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        chooser->setCurrentColor(colour);
        // The chooser is accepted with this colour set, as if the user had picked it.
        chooser->accept();
    });
}

class ViewSettingsTest : public ::testing::Test {
protected:
    ViewSettingsTest() {
        // Each test writes its own settings file inside a temporary directory.
        settings.filePath = QString::fromStdString(dir.File("QRB-Config.ini"));
        // Tests start from the default curve settings.
        settings.ResetCurveSettings();
    }

    // The record the settings file holds, if any.
    std::optional<CurveDisplaySettings> Stored() const {
        uint8_t bytes[CurveDisplaySettings::kStoredSize];
        // nullopt when the file holds no record under this section and key, as after a Cancel or a
        // refused OK.
        if (!ReadProfileStruct(settings.filePath, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", bytes, sizeof bytes))
            return std::nullopt;
        CurveDisplaySettings s;
        DecodeCurveSettings(bytes, s);
        return s;
    }

    std::unique_ptr<CViewSetDlg> Open() {
        auto dialog = std::make_unique<CViewSetDlg>(settings);
        // Shown and exposed before use so clicks land on a visible window; returning a unique_ptr
        // lets a test reopen by reassigning, which destroys the earlier dialog.
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static void Type(CViewSetDlg& dialog, int editId, const QString& text) {
        auto* edit = dialog.Get<QLineEdit>(editId);
        edit->clear();
        // Clears, then types key by key, so limits such as the edit's maximum length apply as they
        // would for a user.
        QTest::keyClicks(edit, text);
    }
    // A click on the control; on a check box or radio button, on its box.
    static void Click(CViewSetDlg& dialog, int id) {
        QWidget* control = dialog.Control(id);
        const bool box = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        // Six pixels in and halfway down lands on the indicator at the left edge of a check box or
        // radio button; other controls are clicked in their centre.
        QTest::mouseClick(control, Qt::LeftButton, {}, box ? QPoint(6, control->height() / 2) : control->rect().center());
    }

    test::TempDir dir;
    AppSettings settings;
};

TEST_F(ViewSettingsTest, ControlsShowTheRecord) {
    CurveDisplaySettings& s = settings.curve;
    // Mode 1 is value mode, shown by the scale 1 value radio button, which leaves the range edits
    // enabled.
    s.scale1Mode = 1;
    s.scale1Low = -12.5f;
    s.scale1High = 250;
    s.scale1Vacuum = 1;
    s.valueGridCount = 8;
    s.timeGridCount = 12;
    s.lineWidth = 3;
    // Style 1 shows as the solid grid radio button.
    s.gridLineStyle = 1;
    s.scale2Enabled = 1;
    s.scale2Low = 0.001f;
    s.scale2High = 1e6f;
    SetField(s.scale1Unit, u"℃");
    // Colour values keep red in the low byte, as the ColourOf test below shows.
    s.backgroundColour = 0x00112233;
    s.gridColour = 0x00445566;
    s.channelColour[0] = 0x00ABCDEF;
    // Scale index 1 shows as the second scale in the channel scale combo.
    s.channelScale[0] = 1;
    auto dialog = Open();
    auto text = [&](int id) { return dialog->Get<QLineEdit>(id)->text(); };
    EXPECT_EQ(text(c::ViewSetScale1Low), QStringLiteral("-12.5"));
    EXPECT_EQ(text(c::ViewSetScale1High), QStringLiteral("250"));
    EXPECT_EQ(text(c::ViewSetValueGridCount), QStringLiteral("8"));
    EXPECT_EQ(text(c::ViewSetTimeGridCount), QStringLiteral("12"));
    EXPECT_EQ(text(c::ViewSetLineWidth), QStringLiteral("3"));
    EXPECT_EQ(text(c::ViewSetScale2Low), QStringLiteral("0.001"));
    // Large floats display in exponent form, 1e6 as "1e+06".
    EXPECT_EQ(text(c::ViewSetScale2High), QStringLiteral("1e+06"));
    EXPECT_EQ(text(c::ViewSetScale1Unit), QStringLiteral("℃"));
    EXPECT_TRUE(dialog->Get<QAbstractButton>(c::ViewSetScale1Value)->isChecked());
    EXPECT_TRUE(dialog->Get<QAbstractButton>(c::ViewSetScale1Vacuum)->isChecked());
    EXPECT_TRUE(dialog->Get<QAbstractButton>(c::ViewSetGridSolid)->isChecked());
    EXPECT_TRUE(dialog->Control(c::ViewSetScale1Low)->isEnabled());
    EXPECT_EQ(dialog->ColourButton(c::ViewSetBackgroundColour)->Colour(), 0x00112233u);
    EXPECT_EQ(dialog->ColourButton(c::ViewSetGridColour)->Colour(), 0x00445566u);
    EXPECT_EQ(dialog->ColourButton(c::ViewSetChannelColour)->Colour(), 0x00ABCDEFu);
    EXPECT_EQ(dialog->Get<QComboBox>(c::ViewSetChannelScale)->currentText(), QStringLiteral("标尺2"));
    auto* channels = dialog->Get<QComboBox>(c::ViewSetChannel);
    // Always 32 channel entries, numbered from 1, so index 4 is the fifth channel.
    ASSERT_EQ(channels->count(), 32);
    EXPECT_EQ(channels->itemText(4), QStringLiteral("通道5"));
    // The first channel is selected on opening, so the channel colour button shows channel index
    // 0.
    EXPECT_EQ(channels->currentIndex(), 0);

    // OK without a change stores what was there, with the grid shown.
    s.showGrid = 0;
    Click(*dialog, c::Ok);
    std::optional<CurveDisplaySettings> stored = Stored();
    ASSERT_TRUE(stored);
    CurveDisplaySettings expected = s;
    expected.showGrid = 1;
    EXPECT_EQ(Bytes(*stored), Bytes(expected));
    // Both the file record and the settings in memory must equal the expected bytes.
    EXPECT_EQ(Bytes(settings.curve), Bytes(expected));
}

TEST_F(ViewSettingsTest, ChannelsAreNumberedCHOutsideSimplifiedChinese) {
    // With language 1 the entries take the CH form.
    settings.misc.language = 1;
    CViewSetDlg dialog(settings);
    EXPECT_EQ(dialog.Get<QComboBox>(c::ViewSetChannel)->itemText(31), QStringLiteral("CH32"));
}

// The channel being left keeps what the dialog showed for it.
TEST_F(ViewSettingsTest, ChoosingAnotherChannelKeepsTheColourAndScaleOfTheChannelLeft) {
    // Scale 2 enabled so the channel scale combo is enabled and can be changed.
    settings.curve.scale2Enabled = 1;
    // Channel index 5's colour before any edit, for comparison after switching to it.
    const uint32_t channel6 = settings.curve.channelColour[5];
    auto dialog = Open();
    auto* channels = dialog->Get<QComboBox>(c::ViewSetChannel);
    channels->setCurrentIndex(4);
    AnswerColourChooser(QColor(1, 2, 3));
    QTest::mouseClick(dialog->ColourButton(c::ViewSetChannelColour), Qt::LeftButton);
    // QColor(1, 2, 3) stored with red in the low byte gives 0x00030201.
    EXPECT_EQ(dialog->ColourButton(c::ViewSetChannelColour)->Colour(), 0x00030201u);
    dialog->Get<QComboBox>(c::ViewSetChannelScale)->setCurrentIndex(1);
    channels->setCurrentIndex(5);
    EXPECT_EQ(dialog->ColourButton(c::ViewSetChannelColour)->Colour(), channel6);
    // Index 5 shows its own untouched colour and scale, not the values just set on index 4.
    EXPECT_EQ(dialog->Get<QComboBox>(c::ViewSetChannelScale)->currentIndex(), 0);
    channels->setCurrentIndex(4);  // and back: channel 5 shows what it was given
    EXPECT_EQ(dialog->ColourButton(c::ViewSetChannelColour)->Colour(), 0x00030201u);
    // Ending on another channel means index 4's values can reach the file only through what was
    // kept when it was left.
    channels->setCurrentIndex(5);
    Click(*dialog, c::Ok);
    std::optional<CurveDisplaySettings> stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->channelColour[4], 0x00030201u);
    EXPECT_EQ(stored->channelScale[4], 1);
    EXPECT_EQ(stored->channelColour[5], channel6);
    EXPECT_EQ(stored->channelScale[5], 0);
}

TEST_F(ViewSettingsTest, ColourButtonsEditTheBackgroundAndGridColours) {
    auto dialog = Open();
    AnswerColourChooser(QColor(10, 20, 30));
    QTest::mouseClick(dialog->ColourButton(c::ViewSetBackgroundColour), Qt::LeftButton);
    AnswerColourChooser(QColor(200, 100, 0));
    QTest::mouseClick(dialog->ColourButton(c::ViewSetGridColour), Qt::LeftButton);
    Click(*dialog, c::Ok);
    ASSERT_TRUE(Stored());
    // (10, 20, 30) is stored as 0x001E140A and (200, 100, 0) as 0x000064C8, red in the low byte;
    // each Stored() reads the file afresh.
    EXPECT_EQ(Stored()->backgroundColour, 0x001E140Au);
    EXPECT_EQ(Stored()->gridColour, 0x000064C8u);
}

// Percent mode is 0 … 100 without a vacuum index, whatever was typed or stored before.
TEST_F(ViewSettingsTest, PercentModeStoresZeroToHundredWithoutVacuum) {
    // Covers both reaching percent mode by a click and opening in it.
    for (bool storedInPercent : {false, true}) {
        SCOPED_TRACE(storedInPercent);
        // Stored mode 0 is percent, 1 is value.
        settings.curve.scale1Mode = storedInPercent ? 0 : 1;
        settings.curve.scale1Low = 5;
        settings.curve.scale1High = 50;
        settings.curve.scale1Vacuum = 1;
        auto dialog = Open();
        if (!storedInPercent) {
            Type(*dialog, c::ViewSetScale1Low, QStringLiteral("-20"));
            Type(*dialog, c::ViewSetScale1High, QStringLiteral("300"));
            // The range typed in value mode is dropped once percent is chosen.
            Click(*dialog, c::ViewSetScale1Percent);
        }
        for (int id : {c::ViewSetScale1Low, c::ViewSetScale1High, c::ViewSetScale1Vacuum})
            EXPECT_FALSE(dialog->Control(id)->isEnabled()) << id;
        EXPECT_EQ(dialog->Get<QLineEdit>(c::ViewSetScale1Low)->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog->Get<QLineEdit>(c::ViewSetScale1High)->text(), QStringLiteral("100"));
        Click(*dialog, c::Ok);
        std::optional<CurveDisplaySettings> stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->scale1Mode, 0);
        EXPECT_EQ(stored->scale1Low, 0.0f);
        EXPECT_EQ(stored->scale1High, 100.0f);
        // The vacuum flag is cleared even though it was stored as 1.
        EXPECT_EQ(stored->scale1Vacuum, 0);
    }
}

TEST_F(ViewSettingsTest, ValueModeStoresTheTypedRange) {
    auto dialog = Open();
    Click(*dialog, c::ViewSetScale1Value);
    EXPECT_TRUE(dialog->Control(c::ViewSetScale1Low)->isEnabled());
    // Surrounding spaces are accepted, and "1e3" reads as 1000.
    Type(*dialog, c::ViewSetScale1Low, QStringLiteral(" -20.5 "));
    Type(*dialog, c::ViewSetScale1High, QStringLiteral("1e3"));
    // One click leaves the vacuum box checked, stored as 1.
    Click(*dialog, c::ViewSetScale1Vacuum);
    Click(*dialog, c::Ok);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->scale1Mode, 1);
    EXPECT_EQ(Stored()->scale1Low, -20.5f);
    EXPECT_EQ(Stored()->scale1High, 1000.0f);
    EXPECT_EQ(Stored()->scale1Vacuum, 1);
}

TEST_F(ViewSettingsTest, ScaleTwoControlsFollowItsCheckBox) {
    auto dialog = Open();
    // The channel scale combo is among the controls that follow the scale 2 check box.
    const int scale2[] = {c::ViewSetScale2Low, c::ViewSetScale2High, c::ViewSetScale2Vacuum, c::ViewSetChannelScale};
    for (int id : scale2) EXPECT_FALSE(dialog->Control(id)->isEnabled()) << id;
    Click(*dialog, c::ViewSetScale2Enabled);
    for (int id : scale2) EXPECT_TRUE(dialog->Control(id)->isEnabled()) << id;
    Type(*dialog, c::ViewSetScale2Low, QStringLiteral("-1"));
    Type(*dialog, c::ViewSetScale2High, QStringLiteral("4"));
    Click(*dialog, c::ViewSetScale2Vacuum);
    Click(*dialog, c::Ok);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->scale2Enabled, 1);
    EXPECT_EQ(Stored()->scale2Vacuum, 1);
    EXPECT_EQ(Stored()->scale2Low, -1.0f);
    EXPECT_EQ(Stored()->scale2High, 4.0f);
}

// A unit text longer than the record's field cannot be typed: the edit takes 63 characters.
TEST_F(ViewSettingsTest, UnitEditsHoldWhatTheRecordHolds) {
    auto dialog = Open();
    // Seventy characters are typed key by key; the edit itself drops those past its limit.
    Type(*dialog, c::ViewSetScale1Unit, QString(70, u'm'));
    Type(*dialog, c::ViewSetScale2Unit, QStringLiteral("kPa"));
    EXPECT_EQ(dialog->Get<QLineEdit>(c::ViewSetScale1Unit)->text().size(), 63);
    Click(*dialog, c::Ok);
    ASSERT_TRUE(Stored());
    // FieldText reads the fixed field back as UTF-16 text.
    EXPECT_EQ(FieldText(Stored()->scale1Unit), std::u16string(63, u'm'));
    EXPECT_EQ(FieldText(Stored()->scale2Unit), u"kPa");
}

// The envelope's check box shows the option; OK stores it under its own key when it changed (the
// display record as the dialog left it), Cancel and restore defaults store nothing.
TEST_F(ViewSettingsTest, EnvelopeCheckBoxStoresItsOwnKeyOnOk) {
    auto envelopeKey = [this] {
        // Reads the key straight from the file, -1 when it is absent.
        return ReadProfileInt(ProfileFile(settings.filePath), "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_ENVELOPE", -1);
    };
    auto dialog = Open();
    auto* box = dialog->Get<QCheckBox>(c::ViewSetEnvelope);
    // The option starts off.
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    Click(*dialog, c::Cancel);
    EXPECT_FALSE(settings.curveEnvelope);
    // Cancel leaves memory and file as they were even with the box ticked.
    EXPECT_EQ(envelopeKey(), -1);

    dialog = Open();
    dialog->Get<QCheckBox>(c::ViewSetEnvelope)->setChecked(true);
    Click(*dialog, c::Ok);
    EXPECT_TRUE(settings.curveEnvelope);
    // OK sets the option in memory and writes its key as 1.
    EXPECT_EQ(envelopeKey(), 1);
    ASSERT_TRUE(Stored());
    // The display record is written too and matches the settings in memory.
    EXPECT_EQ(Bytes(*Stored()), Bytes(settings.curve));

    // Restore defaults shows the envelope off; only OK stores it.
    dialog = Open();
    // The new dialog reads the option the previous OK stored.
    EXPECT_TRUE(dialog->Get<QCheckBox>(c::ViewSetEnvelope)->isChecked());
    Click(*dialog, c::ViewSetRestoreDefaults);
    EXPECT_FALSE(dialog->Get<QCheckBox>(c::ViewSetEnvelope)->isChecked());
    // Restore defaults unticks the box but leaves the option in memory until OK.
    EXPECT_TRUE(settings.curveEnvelope);
    Click(*dialog, c::Ok);
    EXPECT_FALSE(settings.curveEnvelope);
    // Written as 0 now that the value changed.
    EXPECT_EQ(envelopeKey(), 0);
}

// Restore defaults changes the settings in memory at once; only a later OK writes them.
TEST_F(ViewSettingsTest, RestoreDefaultsThenCancelKeepsDefaultsInMemoryAndTheOldRecordInTheFile) {
    CurveDisplaySettings& s = settings.curve;
    s.scale1Mode = 1;
    s.scale1Low = 7;
    s.lineWidth = 4;
    s.valueGridCount = 3;
    s.channelColour[2] = 0x00123456;
    SetField(s.scale2Unit, u"Pa");
    // Writes the non-default record to the file so there is an old record to compare with.
    settings.SaveCurveSettings();
    const CurveDisplaySettings old = s;
    AppSettings defaults;
    // A freshly reset AppSettings supplies the default record for comparison.
    defaults.ResetCurveSettings();

    auto dialog = Open();
    // Channel index 2 selected so the channel colour button can be seen taking that channel's
    // default.
    dialog->Get<QComboBox>(c::ViewSetChannel)->setCurrentIndex(2);
    Click(*dialog, c::ViewSetRestoreDefaults);
    EXPECT_TRUE(dialog->DefaultsRestored());
    // The defaults land in settings.curve at once, before OK or Cancel.
    EXPECT_EQ(Bytes(settings.curve), Bytes(defaults.curve));
    EXPECT_EQ(dialog->ColourButton(c::ViewSetChannelColour)->Colour(), defaults.curve.channelColour[2]);
    // The default value grid count displays as 10.
    EXPECT_EQ(dialog->Get<QLineEdit>(c::ViewSetValueGridCount)->text(), QStringLiteral("10"));
    EXPECT_TRUE(dialog->Get<QLineEdit>(c::ViewSetScale2Unit)->text().isEmpty());
    // The restored scale 1 mode leaves the low edit disabled.
    EXPECT_FALSE(dialog->Control(c::ViewSetScale1Low)->isEnabled());
    // The line width keeps what the dialog showed.
    EXPECT_EQ(dialog->Get<QLineEdit>(c::ViewSetLineWidth)->text(), QStringLiteral("4"));
    Click(*dialog, c::Cancel);
    // After Cancel memory keeps the defaults while the file keeps the record saved earlier.
    EXPECT_EQ(Bytes(settings.curve), Bytes(defaults.curve));
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Bytes(*Stored()), Bytes(old));

    // Restore defaults, then OK: the defaults with the line width the dialog showed.
    settings.curve = old;
    dialog = Open();
    Click(*dialog, c::ViewSetRestoreDefaults);
    Click(*dialog, c::Ok);
    CurveDisplaySettings expected = defaults.curve;
    // The line width is the one field restore defaults leaves as shown, so OK stores the defaults
    // with width 4.
    expected.lineWidth = 4;
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Bytes(*Stored()), Bytes(expected));
}

// A field that does not hold a valid number is named, nothing is stored and the dialog stays.
struct RefusalCase {
    // Labels the generated test.
    const char* name;
    // Resource id of the edit the text is typed into.
    int edit;
    const char* text;
    const char* message;  // null: accepted
};

// Runs one refusal case per instance on top of the settings fixture.
class ViewSettingsRefusal : public ViewSettingsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ViewSettingsRefusal, NamesTheFieldAndStoresNothing) {
    const RefusalCase& r = GetParam();
    settings.curve.scale1Mode = 1;
    // Value mode and scale 2 enabled so both scales' range edits are enabled and checked by OK.
    settings.curve.scale2Enabled = 1;
    // Taken before the dialog opens, to show a refused OK leaves memory unchanged.
    const std::vector<uint8_t> before = Bytes(settings.curve);
    auto dialog = Open();
    Type(*dialog, r.edit, QString::fromUtf8(r.text));
    CapturedMessages messages;
    Click(*dialog, c::Ok);
    if (!r.message) {
        // Accepted: no message, the dialog closes and a record is written.
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(Stored());
        return;
    }
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(r.message)});
    EXPECT_TRUE(dialog->isVisible());
    // A refused OK writes no record at all.
    EXPECT_FALSE(Stored());
    EXPECT_EQ(Bytes(settings.curve), before);
    // Focus moves to the edit that was named.
    EXPECT_TRUE(dialog->Control(r.edit)->hasFocus());
}

// Bounds on each side of each range: line width 1 … 5, grid counts 1 … 100; "2147483648" is one
// past the largest 32-bit int and "1.5" is fractional, so both fail as not an integer, while
// "1e99" overflows a float and counts as no number, like text or an empty field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSettingsRefusal,
    ::testing::Values(RefusalCase{"control", c::ViewSetLineWidth, "5", nullptr},
                      RefusalCase{"lineWidth6", c::ViewSetLineWidth, "6", "曲线设置 线宽：请输入 1 到 5 之间的整数。"},
                      RefusalCase{"lineWidth0", c::ViewSetLineWidth, "0", "曲线设置 线宽：请输入 1 到 5 之间的整数。"},
                      RefusalCase{"lineWidthText", c::ViewSetLineWidth, "thin", "曲线设置 线宽：请输入一个整数。"},
                      RefusalCase{"gridCount0", c::ViewSetValueGridCount, "0", "标尺1 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"gridCount1", c::ViewSetValueGridCount, "1", nullptr},
                      RefusalCase{"gridCount100", c::ViewSetValueGridCount, "100", nullptr},
                      RefusalCase{"gridCount101", c::ViewSetValueGridCount, "101", "标尺1 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"gridCount100000", c::ViewSetValueGridCount, "100000",
                                  "标尺1 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"timeGrid0", c::ViewSetTimeGridCount, "0", "时间横轴 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"timeGridNegative", c::ViewSetTimeGridCount, "-3", "时间横轴 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"timeGrid1", c::ViewSetTimeGridCount, "1", nullptr},
                      RefusalCase{"timeGrid100", c::ViewSetTimeGridCount, "100", nullptr},
                      RefusalCase{"timeGrid101", c::ViewSetTimeGridCount, "101", "时间横轴 栅格数：请输入 1 到 100 之间的整数。"},
                      RefusalCase{"gridCountHuge", c::ViewSetValueGridCount, "2147483648", "标尺1 栅格数：请输入一个整数。"},
                      RefusalCase{"timeGridFraction", c::ViewSetTimeGridCount, "1.5", "时间横轴 栅格数：请输入一个整数。"},
                      RefusalCase{"scale1LowText", c::ViewSetScale1Low, "abc", "标尺1 范围：请输入一个数。"},
                      RefusalCase{"scale2HighEmpty", c::ViewSetScale2High, "", "标尺2 范围：请输入一个数。"},
                      RefusalCase{"scale2LowInfinite", c::ViewSetScale2Low, "1e99", "标尺2 范围：请输入一个数。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressed or focused, the swatch sits inside a frame on the button face; otherwise the frame is
// the button's edge.
TEST(ColourButton, DrawsItsColourInABlackFrame) {
    CClrBtn button;
    button.resize(40, 20);
    // Red in the low byte, so 0x00336699 paints as RGB (0x99, 0x66, 0x33).
    button.SetColour(0x00336699);
    QImage plain(button.size(), QImage::Format_RGB32);
    button.render(&plain);
    EXPECT_EQ(QColor(plain.pixel(0, 0)), QColor(Qt::black));
    // Unpressed, opposite corners of the 40 × 20 button are black frame and the colour starts one
    // pixel in.
    EXPECT_EQ(QColor(plain.pixel(39, 19)), QColor(Qt::black));
    EXPECT_EQ(QColor(plain.pixel(1, 1)), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(QColor(plain.pixel(20, 10)), QColor(0x99, 0x66, 0x33));

    button.setDown(true);
    QImage pressed(button.size(), QImage::Format_RGB32);
    button.render(&pressed);
    // Pressed, the outer pixel shows the button face, the frame sits one pixel in and the colour
    // starts two pixels in.
    EXPECT_EQ(QColor(pressed.pixel(0, 0)), button.palette().color(QPalette::Button));
    EXPECT_EQ(QColor(pressed.pixel(1, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(pressed.pixel(2, 2)), QColor(0x99, 0x66, 0x33));
}

TEST(ColourButton, ValuesAreRedGreenBlueFromTheLowByte) {
    // Low byte FF is red, the next byte 80 green and the third 00 blue.
    EXPECT_EQ(ColourOf(0x000080FF), QColor(255, 128, 0));
    EXPECT_EQ(ColourValue(QColor(30, 30, 30)), 0x001E1E1Eu);
    // A value passed through a QColor and back is unchanged.
    EXPECT_EQ(ColourValue(ColourOf(0x00F7FBFB)), 0x00F7FBFBu);
}

}  // namespace
}  // namespace qrb
