// The settings file: the stored form of every record, its defaults and every rule that makes a
// stored record count as absent; a file that cannot be written is told, and the dialogs that
// store settings stay open.
#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "app/CMainFrame.h"
#include "export/CPrintSetDlg.h"
#include "model/Text.h"
#include "resources/ResourceIds.h"
#include "tests/fixtures/SmallFileSystem.h"
#include "ui/AppSettings.h"
#include "ui/ProfileFile.h"
#include "views/dialogs/CViewSetDlg.h"

namespace qrb {
namespace {

// A file that cannot be opened reads as empty, so a missing file compares unequal instead of
// stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper. The calling test goes on after a
// failed open.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The curve record's stored byte form, used to compare records byte for byte without the struct's
// own layout.
std::vector<uint8_t> Stored(const CurveDisplaySettings& c) {
    std::vector<uint8_t> bytes(CurveDisplaySettings::kStoredSize);
    EncodeCurveSettings(c, bytes.data());
    return bytes;
}

// Each test gets its own temporary folder, so the settings file starts out absent.
class SettingsTest : public ::testing::Test {
protected:
    QString Path() const { return QDir(dir.path()).filePath(QStringLiteral("QRB-Config.ini")); }
    // Sets only the path. Nothing is loaded until the test calls a Load method.
    AppSettings Fresh() {
        AppSettings s;
        s.filePath = Path();
        return s;
    }
    // Distinct, non-default values in every field of the records this program writes.
    static void FillCustom(AppSettings& s) {
        CurveDisplaySettings& c = s.curve;
        c.scale1Mode = 1;
        c.gridLineStyle = 1;
        c.scale1Low = -12.5f;
        c.scale2Low = 3.25f;
        c.scale1High = 250.75f;
        c.scale2High = 1e6f;
        c.timeGridCount = 7;
        c.valueGridCount = 9;
        c.showGrid = 0;
        c.lineWidth = 4;
        c.scale1Vacuum = 1;
        c.scale2Vacuum = 2;
        c.reserved1 = 77;
        c.scale2Enabled = 1;
        SetField(c.scale1Unit, u"℃");
        SetField(c.scale2Unit, u"MPa");
        c.gridColour = 0x00102030;
        c.backgroundColour = 0x00405060;
        for (int i = 0; i < 32; ++i) {
            // Channel i gets 0x010101 × (i + 1), so channel 0 is 0x010101 and channel 31 is
            // 0x202020. Scales cycle through 0, 1 and 2.
            c.channelColour[i] = 0x00010101u * uint32_t(i + 1);
            c.channelScale[i] = i % 3;
        }
        s.print.colourMode = 0;
        s.print.printChannelNumbers = 0;
        s.print.printChannelColourAndTag = 5;
        s.print.hideTime = 1;
        SetField(s.print.title, u"Kiln 3 trend");
        // Footers "footer 1" to "footer 8", made by adding i to the digit '1'.
        for (int i = 0; i < 8; ++i) SetField(s.print.footer[i], u"footer " + std::u16string(1, char16_t(u'1' + i)));
        s.misc.language = 2;
        s.misc.reserved = 9;
        // A path with Han characters, to show non-ASCII text survives storage.
        SetField(s.misc.lastFilePath, u"/data/历史/A.QRB");
    }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, NoFileGivesEveryDefault) {
    AppSettings s = Fresh();
    s.LoadAllSettings();
    const CurveDisplaySettings& c = s.curve;
    EXPECT_EQ(c.scale1Mode, 0);
    EXPECT_EQ(c.gridLineStyle, 0);
    EXPECT_EQ(c.scale1Low, 0.0f);
    EXPECT_EQ(c.scale1High, 100.0f);
    EXPECT_EQ(c.scale2High, 100.0f);
    EXPECT_EQ(c.timeGridCount, 20);
    EXPECT_EQ(c.valueGridCount, 10);
    EXPECT_EQ(c.showGrid, 1);
    EXPECT_EQ(c.lineWidth, 2);
    EXPECT_EQ(c.reserved1, 1);
    EXPECT_EQ(c.scale2Enabled, 0);
    EXPECT_EQ(c.gridColour, 0x001E1E1Eu);
    EXPECT_EQ(c.backgroundColour, 0x00F7FBFBu);
    // The default channel colours repeat every eight channels: channels 0 and 8 match, and so do 7
    // and 31.
    EXPECT_EQ(c.channelColour[0], 0x000000A0u);
    EXPECT_EQ(c.channelColour[7], 0x000080FFu);
    EXPECT_EQ(c.channelColour[8], 0x000000A0u);
    EXPECT_EQ(c.channelColour[31], 0x000080FFu);
    EXPECT_EQ(c.channelScale[31], 0);

    EXPECT_EQ(s.print.colourMode, 1);
    EXPECT_EQ(s.print.printChannelNumbers, 1);
    EXPECT_EQ(s.print.hideTime, 0);
    EXPECT_EQ(FieldUtf8(s.print.title), "历史曲线");
    EXPECT_EQ(s.misc.language, 0);
    EXPECT_EQ(s.misc.reserved, 1);
    EXPECT_TRUE(s.GetLastFilePath().isEmpty());

    int32_t misc0;
    // The monitor records are raw byte blocks read at fixed offsets. The first int32 of the misc
    // block defaults to 6.
    std::memcpy(&misc0, s.monitorMisc.bytes, 4);
    EXPECT_EQ(misc0, 6);
    const uint8_t* ch5 = s.monitorChannels[4].bytes;
    // channelMonitors[4] is the fifth channel. Its name is UTF-16 little-endian, 'C', 'H' and '5'
    // at even offsets followed by a zero, so it reads "CH5".
    EXPECT_EQ(ch5[0], 'C');
    EXPECT_EQ(ch5[2], 'H');
    EXPECT_EQ(ch5[4], '5');
    EXPECT_EQ(ch5[6], 0);
    EXPECT_EQ(ch5[34] | (ch5[35] << 8), 0x2103);  // ℃
    float f56;
    std::memcpy(&f56, ch5 + 56, 4);
    EXPECT_EQ(f56, 500.0f);
    EXPECT_EQ(ch5[60], 0x02);
    EXPECT_EQ(ch5[61], 0x01);
    // The address packs the first octet in the top byte: 192.168.1.100.
    EXPECT_EQ(s.monitorComm.IpAddress(), (192u << 24) | (168u << 16) | (1u << 8) | 100u);
    int32_t baud;
    std::memcpy(&baud, s.monitorComm.bytes + 16, 4);
    EXPECT_EQ(baud, 9600);
    EXPECT_TRUE(s.monitorComm.DataDirectory().endsWith(QStringLiteral("/Data/")));
    // Loading writes nothing.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsTest, RecordsRoundTripByteForByte) {
    AppSettings written = Fresh();
    // Loaded first, so the records not filled below hold defaults. Each record is then saved on
    // its own.
    written.LoadAllSettings();
    FillCustom(written);
    written.SaveCurveSettings();
    written.SavePrintSettings();
    written.SaveMiscSettings();

    AppSettings read = Fresh();
    read.LoadAllSettings();
    // The encoded forms are compared, not the structs' memory.
    EXPECT_EQ(Stored(read.curve), Stored(written.curve));
    std::vector<uint8_t> a(PrintSettings::kStoredSize), b(PrintSettings::kStoredSize);
    EncodePrintSettings(read.print, a.data());
    EncodePrintSettings(written.print, b.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(read.misc.language, 2);
    EXPECT_EQ(read.misc.reserved, 9);
    EXPECT_EQ(read.GetLastFilePath(), QStringLiteral("/data/历史/A.QRB"));
}

TEST_F(SettingsTest, StoredFormIsUpperCaseHexWithByteSum) {
    AppSettings s = Fresh();
    s.misc.language = 3;
    s.misc.reserved = 1;
    // "/é" gives one ASCII and one non-ASCII UTF-16 unit, stored as 2F00 and E900.
    SetField(s.misc.lastFilePath, u"/\u00e9");
    s.SaveMiscSettings();
    std::optional<QByteArray> value = ProfileFile(Path()).Value("QRB_SOFTWARE_SETTINGS", "QRB_MISC_PARAM");
    ASSERT_TRUE(value);
    // 528 record bytes plus one sum byte, two hex digits each, makes 1058 digits.
    ASSERT_EQ(value->size(), 2 * (528 + 1));
    // Language 3 and reserved 1 are little-endian int32s, followed by the path.
    EXPECT_TRUE(value->startsWith("03000000010000002F00E900000000"));
    // 3 + 1 + 0x2F + 0xE9 = 0x11C → 0x1C
    EXPECT_TRUE(value->endsWith("001C"));
    // The language is also written in decimal under [Settings] Language.
    EXPECT_EQ(ProfileFile(Path()).Value("Settings", "Language").value_or(""), QByteArray("3"));

    AppSettings curve = Fresh();
    curve.ResetCurveSettings();
    curve.SaveCurveSettings();
    // Looked up in lower case, so finding the record shows section and key names match whatever
    // their case.
    std::optional<QByteArray> stored = ProfileFile(Path()).Value("qrb_software_settings", "qrb_curve_param");
    ASSERT_TRUE(stored);
    // 1148 digits are 574 bytes of record and sum, all in upper case.
    EXPECT_EQ(stored->size(), 1148);
    EXPECT_EQ(*stored, stored->toUpper());
}

// A stored curve record, changed by one rule, loads or counts as absent.
struct StoredCase {
    const char* name;
    std::function<QByteArray(QByteArray)> change;
    const char* section;
    const char* key;
    bool loads;
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class StoredRecordTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRecordTest, LoadsOrFallsBackToDefaults) {
    const StoredCase& c = GetParam();
    AppSettings custom = Fresh();
    FillCustom(custom);
    std::vector<uint8_t> bytes = Stored(custom.curve);
    // The custom curve record is encoded, changed by the case's rule, and written as the file's
    // only key.
    QByteArray value = c.change(EncodeProfileStruct(bytes.data(), bytes.size()));
    WriteAll(Path(), QByteArray("[") + c.section + "]\r\n" + c.key + "=" + value + "\r\n");

    AppSettings s = Fresh();
    s.LoadCurveSettings();
    AppSettings defaults = Fresh();
    defaults.ResetCurveSettings();
    // No partial load: a rejected record leaves exactly the defaults, not some of the stored
    // fields.
    EXPECT_EQ(Stored(s.curve), c.loads ? bytes : Stored(defaults.curve));
}

QByteArray Same(QByteArray v) { return v; }

INSTANTIATE_TEST_SUITE_P(
    Rules, StoredRecordTest,
    ::testing::Values(
        StoredCase{"control", Same, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", true},
        StoredCase{"lowerCaseDigits", [](QByteArray v) { return v.toLower(); }, "QRB_SOFTWARE_SETTINGS",
                   "QRB_CURVE_PARAM", true},
        StoredCase{"namesInOtherCase", Same, "qrb_Software_settings", "Qrb_Curve_Param", true},
        StoredCase{"oneByteShort",
                   [](QByteArray v) {
                       // A 572-byte record with its own, correct sum.
                       QByteArray bytes = QByteArray::fromHex(v.left(2 * 572));
                       return EncodeProfileStruct(bytes.constData(), size_t(bytes.size()));
                   },
                   "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", false},
        StoredCase{"oneHexDigitChanged",
                   [](QByteArray v) {
                       // Digit 100 lies inside the record, well before the two sum digits.
                       // Changing it breaks the sum.
                       v[100] = v[100] == '7' ? '8' : '7';
                       return v;
                   },
                   "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", false},
        StoredCase{"checksumChanged",
                   [](QByteArray v) {
                       // The last digit is the low half of the sum byte.
                       v[v.size() - 1] = v[v.size() - 1] == '0' ? '1' : '0';
                       return v;
                   },
                   "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", false},
        StoredCase{"notHex",
                   [](QByteArray v) {
                       // 'G' is not a hex digit.
                       v[10] = 'G';
                       return v;
                   },
                   "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM", false},
        StoredCase{"oneDigitMore", [](QByteArray v) { return v + "0"; }, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAM",
                   false},
        StoredCase{"otherKey", Same, "QRB_SOFTWARE_SETTINGS", "QRB_CURVE_PARAMS", false},
        StoredCase{"otherSection", Same, "QRB_SETTINGS", "QRB_CURVE_PARAM", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguageKeyCase {
    const char* name;
    const char* file;
    int language;
    friend void PrintTo(const LanguageKeyCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageKeyTest : public SettingsTest, public ::testing::WithParamInterface<LanguageKeyCase> {};

TEST_P(LanguageKeyTest, LanguageComesFromTheLanguageKeyOnly) {
    // The misc record itself says language 3; only the "Language" key counts.
    AppSettings stored = Fresh();
    stored.misc.language = 3;
    stored.misc.reserved = 1;
    std::vector<uint8_t> misc(MiscSettings::kStoredSize);
    EncodeMiscSettings(stored.misc, misc.data());
    WriteAll(Path(), QByteArray("[QRB_SOFTWARE_SETTINGS]\nQRB_MISC_PARAM=") +
                         EncodeProfileStruct(misc.data(), misc.size()) + "\n" + GetParam().file);
    AppSettings s = Fresh();
    s.LoadMiscSettings();
    // A missing key or a non-number gives 0. -1 is kept as written, since loading does no range
    // check.
    EXPECT_EQ(s.misc.language, GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Keys, LanguageKeyTest,
                         ::testing::Values(LanguageKeyCase{"english", "[Settings]\nLanguage=1\n", 1},
                                           LanguageKeyCase{"minusOne", "[Settings]\nLanguage=-1\n", -1},
                                           LanguageKeyCase{"otherCase", "[SETTINGS]\nlanguage = 2\n", 2},
                                           LanguageKeyCase{"missing", "", 0},
                                           LanguageKeyCase{"notANumber", "[Settings]\nLanguage=abc\n", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AbsentMiscRecordGivesLanguageZeroAndReservedOne) {
    WriteAll(Path(), "[Settings]\r\nLanguage=2\r\n");
    AppSettings s = Fresh();
    // The reserved field is preset to 5 to show that an absent record sets it to 1 and does not
    // keep what was in memory.
    s.misc.reserved = 5;
    s.LoadMiscSettings();
    EXPECT_EQ(s.misc.reserved, 1);
    EXPECT_EQ(s.misc.language, 2);
}

TEST_F(SettingsTest, SavingKeepsEveryOtherSectionKeyAndLine) {
    // A hand-written file: a comment line, an extra key, blank lines, the program's section in
    // lower case with a foreign key, and the monitor's section.
    const QByteArray before =
        "; written by hand\r\n"
        "[Settings]\r\n"
        "Language=1\r\n"
        "Theme=dark\r\n"
        "\r\n"
        "[qrb_software_settings]\r\n"
        "Other=keep me\r\n"
        "\r\n"
        "[QFMONITOR_SETTINGS]\r\n"
        "QFMONITOR_MISC_PARAM=0600000000000000\r\n";
    WriteAll(Path(), before);
    AppSettings s = Fresh();
    s.LoadAllSettings();
    // Setting the path saves the misc record. Its key must join the existing lower-case section
    // after "Other", not start a new section.
    s.SetLastFilePath(QStringLiteral("/x/B.DTD"));
    QByteArray after = ReadAll(Path());
    EXPECT_TRUE(after.startsWith("; written by hand\r\n[Settings]\r\nLanguage=1\r\nTheme=dark\r\n\r\n"
                                 "[qrb_software_settings]\r\nOther=keep me\r\nQRB_MISC_PARAM="))
        << after.constData();
    EXPECT_TRUE(after.endsWith("\r\n\r\n[QFMONITOR_SETTINGS]\r\nQFMONITOR_MISC_PARAM=0600000000000000\r\n"));
    // The monitor's records are never written, not even the ones that were absent.
    EXPECT_EQ(after.count("QFMONITOR"), 2);
    // Each section and key appears once: saving adds nothing twice.
    EXPECT_EQ(after.count("[Settings]"), 1);
    EXPECT_EQ(after.count("QRB_MISC_PARAM"), 1);
}

TEST_F(SettingsTest, SetLastFilePathWritesRecordAndLanguage) {
    AppSettings s = Fresh();
    s.LoadAllSettings();
    s.misc.language = 1;  // chosen from the system, so far in memory only
    s.SetLastFilePath(QStringLiteral("/files/C.QRB"));
    AppSettings read = Fresh();
    read.LoadAllSettings();
    EXPECT_EQ(read.GetLastFilePath(), QStringLiteral("/files/C.QRB"));
    // Setting the path also writes the Language key, so the language chosen in memory survives a
    // reload.
    EXPECT_EQ(read.misc.language, 1);
}

TEST_F(SettingsTest, ResetCurveChangesMemoryOnly) {
    AppSettings s = Fresh();
    FillCustom(s);
    s.SaveCurveSettings();
    QByteArray file = ReadAll(Path());
    s.ResetCurveSettings();
    EXPECT_EQ(s.curve.lineWidth, 2);
    // The reset leaves the file unchanged, byte for byte.
    EXPECT_EQ(ReadAll(Path()), file);
}

// The envelope lives under a key of its own: switching it adds or changes that one line, and
// every other line, the display record's among them, stays byte for byte.
TEST_F(SettingsTest, EnvelopeKeyOfItsOwnLeavesEveryOtherLine) {
    AppSettings s = Fresh();
    FillCustom(s);
    s.SaveCurveSettings();
    s.SavePrintSettings();
    s.SaveMiscSettings();
    // A section is added after the program's own lines, to show the envelope key lands in the
    // program's section and not at the end of the file.
    const QByteArray before = ReadAll(Path()) + "[Other]\r\nKey=value\r\n";
    WriteAll(Path(), before);
    const QList<QByteArray> lines = before.split('\n');
    AppSettings read = Fresh();
    read.LoadAllSettings();
    EXPECT_FALSE(read.curveEnvelope);  // absent: off

    for (bool on : {true, false}) {
        s.curveEnvelope = on;
        s.SaveCurveEnvelope();
        const QList<QByteArray> after = ReadAll(Path()).split('\n');
        // One line more than before on both passes, so the second pass rewrites the envelope line
        // instead of adding another.
        ASSERT_EQ(after.size(), lines.size() + 1) << on;
        QList<QByteArray> others = after;
        // Splitting on '\n' leaves each line's '\r', so the search includes it.
        const qsizetype added = others.indexOf(on ? "QRB_CURVE_ENVELOPE=1\r" : "QRB_CURVE_ENVELOPE=0\r");
        ASSERT_GE(added, 0) << on;
        others.removeAt(added);
        EXPECT_EQ(others, lines) << on;
        // In the program's own section.
        EXPECT_TRUE(after[added - 1].startsWith("QRB_")) << on;
        read.LoadAllSettings();
        EXPECT_EQ(read.curveEnvelope, on);
        // Switching the envelope leaves the curve record as saved.
        EXPECT_EQ(Stored(read.curve), Stored(s.curve));
    }
    // The display defaults leave the envelope as it is.
    read.curveEnvelope = true;
    read.ResetCurveSettings();
    EXPECT_TRUE(read.curveEnvelope);
}

TEST_F(SettingsTest, Utf16FileStaysUtf16) {
    // A UTF-16LE file: the FF FE byte order mark, then each ASCII byte followed by a zero.
    QByteArray text = QByteArray("\xFF\xFE", 2);
    for (char ch : QByteArray("[Settings]\r\nLanguage=3\r\n")) text += QByteArray(1, ch) + QByteArray(1, '\0');
    WriteAll(Path(), text);
    AppSettings s = Fresh();
    s.LoadMiscSettings();
    EXPECT_EQ(s.misc.language, 3);
    s.SaveMiscSettings();
    QByteArray after = ReadAll(Path());
    ASSERT_TRUE(after.startsWith("\xFF\xFE"));
    // 20 bytes are "Language=3" in UTF-16LE. "\0003" is the octal escape \000 followed by '3'.
    EXPECT_TRUE(after.contains(QByteArray("L\0a\0n\0g\0u\0a\0g\0e\0=\0003\0", 20)));
    AppSettings read = Fresh();
    read.LoadMiscSettings();
    EXPECT_EQ(read.misc.language, 3);
    EXPECT_EQ(read.misc.reserved, s.misc.reserved);
}

// Settings that cannot reach their file (a read-only folder): every save says so and why; the
// print and display settings dialogs stay open with the records as they were, and a language
// that was not stored does not restart the program.
struct UnsavedCase {
    // One way of changing settings through the program, with the record that change touches.
    const char* name;
    // Makes the change through the program; answers whether it went through as if stored.
    std::function<bool(AppSettings& settings)> change;
    // The record's bytes the change would have altered.
    std::function<QByteArray(const AppSettings& settings)> record;
};

class UnsavedSettings : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(UnsavedSettings, AreToldAndNotTaken) {
    const UnsavedCase& c = GetParam();
    test::ReadOnlyFolder folder;
    // Skipped, not failed, when the folder cannot be made read-only.
    if (!folder.Usable()) GTEST_SKIP() << "no read-only folder can be had here";
    AppSettings settings;
    settings.filePath = QString::fromStdString(folder.File("QRB-Config.ini"));
    settings.LoadAllSettings();
    // The record as loaded, to compare with after the failed change.
    const QByteArray before = c.record(settings);
    test::CapturedMessages messages;
    EXPECT_FALSE(c.change(settings));
    EXPECT_EQ(c.record(settings), before);
    // Exactly one message for the failed save, naming the file and the reason.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("设置没有保存到 ") + QDir::toNativeSeparators(settings.filePath)))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("没有写入权限（文件或文件夹是只读的）")))
        << messages.texts[0].toStdString();
    EXPECT_NE(settings.LastSaveError(), 0);
    // The failed save leaves no file behind.
    EXPECT_FALSE(QFile::exists(settings.filePath));
}

// The print record's raw memory, while the curve record is compared in its encoded form.
QByteArray PrintRecord(const AppSettings& s) { return QByteArray(reinterpret_cast<const char*>(&s.print), sizeof s.print); }
QByteArray CurveRecord(const AppSettings& s) {
    std::vector<uint8_t> bytes = Stored(s.curve);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsavedSettings,
    ::testing::Values(
        UnsavedCase{"printSettingsDialog",
                    [](AppSettings& settings) {
                        CPrintSetDlg dialog(settings);
                        dialog.TitleEdit()->setText(QStringLiteral("changed"));
                        dialog.accept();
                        // With the save failed, accepting must leave the dialog without the
                        // Accepted result, that is, still open.
                        return dialog.result() == QDialog::Accepted;
                    },
                    PrintRecord},
        UnsavedCase{"displaySettingsDialog",
                    [](AppSettings& settings) {
                        CViewSetDlg dialog(settings);
                        dialog.Get<QLineEdit>(control::ViewSetLineWidth)->setText(QStringLiteral("4"));
                        dialog.accept();
                        return dialog.result() == QDialog::Accepted;
                    },
                    CurveRecord},
        UnsavedCase{"language",
                    [](AppSettings& settings) {
                        CMainFrame frame(settings);
                        frame.Create();
                        // The language is chosen from the menu. Because it cannot be stored,
                        // misc.language must keep its old value, compared as decimal text.
                        frame.Action(command::LanguageEnglish)->trigger();
                        return settings.misc.language == 1;
                    },
                    [](const AppSettings& s) { return QByteArray::number(s.misc.language); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qrb
