/*
 * Keeps the program's settings in one ini file, in the executable's folder when that folder is
 * writable and in the per-user config folder otherwise. Curve, print, misc and monitor settings
 * are each stored as one fixed-layout byte record under a section key. The Encode and Decode
 * functions pack and unpack these records field by field at fixed offsets. Each Load method reads
 * its record and falls back to defaults when the read fails. Each Save method encodes into a
 * zeroed buffer and writes it back. The language is also kept under its own key, and that key is
 * what loading trusts.
 */
#include "AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <unistd.h>

#include "ProfileFile.h"
#include "Resources.h"
#include "ResourceIds.h"
#include "Text.h"

namespace qrb {

namespace {

// The software records and the monitor records sit in separate sections; the language has a
// section and key of its own.
constexpr std::string_view kSoftwareSection = "QRB_SOFTWARE_SETTINGS";
constexpr std::string_view kMonitorSection = "QFMONITOR_SETTINGS";
constexpr std::string_view kLanguageSection = "Settings";
constexpr std::string_view kLanguageKey = "Language";

// Little-endian field access at fixed offsets of a stored record.
template <typename T>
void Put(uint8_t* out, size_t offset, T value) {
    // memcpy is used because fields are packed without padding: after the one-byte flag at 32, the
    // ints sit at 33, 37 and so on, which are not 4-byte aligned.
    std::memcpy(out + offset, &value, sizeof value);
}
template <typename T>
T Get(const uint8_t* in, size_t offset) {
    T value;
    std::memcpy(&value, in + offset, sizeof value);
    return value;
}
template <size_t N>
void PutText(uint8_t* out, size_t offset, const char16_t (&field)[N]) {
    // The whole array is copied, including units after the terminator. The layout leaves 128
    // bytes, 64 units, between the unit fields at 53 and 181.
    std::memcpy(out + offset, field, sizeof field);
}
template <size_t N>
void GetText(const uint8_t* in, size_t offset, char16_t (&field)[N]) {
    std::memcpy(field, in + offset, sizeof field);
}

void PutText16(uint8_t* out, size_t offset, size_t units, std::u16string_view text) {
    // Writes exactly `units` units and forces the last one to 0, so the text is cut at units-1.
    // For example, "CH12" with 17 units gives 4 text units and 13 zeros.
    for (size_t i = 0; i < units; ++i) Put<char16_t>(out, offset + 2 * i, i < text.size() && i + 1 < units ? text[i] : 0);
}

std::u16string ToField(const QString& s) { return s.toStdU16String(); }

// Eight defaults, reused for all 32 channels by ResetCurveSettings through i % 8.
constexpr uint32_t kDefaultChannelColours[8] = {0x000000A0, 0x0000A000, 0x00A00000, 0x00808000,
                                                0x00800080, 0x00008080, 0x00FF0000, 0x000080FF};

QString ExecutableDirectory() {
    QString dir = QCoreApplication::applicationDirPath();
    // An empty application path falls back to the working directory.
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

}  // namespace

// Offsets must match DecodeCurveSettings and kStoredSize exactly. The showGrid flag takes one byte
// (the decoder reads a uint8_t), so everything after it is shifted by one.
void EncodeCurveSettings(const CurveDisplaySettings& s, uint8_t* out) {
    Put(out, 0, s.scale1Mode);
    Put(out, 4, s.gridLineStyle);
    Put(out, 8, s.scale1Low);
    Put(out, 12, s.scale2Low);
    Put(out, 16, s.scale1High);
    Put(out, 20, s.scale2High);
    Put(out, 24, s.timeGridCount);
    Put(out, 28, s.valueGridCount);
    Put(out, 32, s.showGrid);
    Put(out, 33, s.lineWidth);
    Put(out, 37, s.scale1Vacuum);
    Put(out, 41, s.scale2Vacuum);
    Put(out, 45, s.reserved1);
    Put(out, 49, s.scale2Enabled);
    PutText(out, 53, s.scale1Unit);
    PutText(out, 181, s.scale2Unit);
    Put(out, 309, s.gridColour);
    Put(out, 313, s.backgroundColour);
    // The 32 colours fill bytes 317 to 444 and the 32 scales fill 445 to 572, so the record needs
    // at least 573 bytes.
    for (int i = 0; i < 32; ++i) Put(out, 317 + 4 * size_t(i), s.channelColour[i]);
    for (int i = 0; i < 32; ++i) Put(out, 445 + 4 * size_t(i), s.channelScale[i]);
}

// Mirrors EncodeCurveSettings offset by offset; a change to one must be made to the other.
void DecodeCurveSettings(const uint8_t* in, CurveDisplaySettings& s) {
    s.scale1Mode = Get<int32_t>(in, 0);
    s.gridLineStyle = Get<int32_t>(in, 4);
    s.scale1Low = Get<float>(in, 8);
    s.scale2Low = Get<float>(in, 12);
    s.scale1High = Get<float>(in, 16);
    s.scale2High = Get<float>(in, 20);
    s.timeGridCount = Get<int32_t>(in, 24);
    s.valueGridCount = Get<int32_t>(in, 28);
    s.showGrid = Get<uint8_t>(in, 32);
    s.lineWidth = Get<int32_t>(in, 33);
    s.scale1Vacuum = Get<int32_t>(in, 37);
    s.scale2Vacuum = Get<int32_t>(in, 41);
    s.reserved1 = Get<int32_t>(in, 45);
    s.scale2Enabled = Get<int32_t>(in, 49);
    GetText(in, 53, s.scale1Unit);
    GetText(in, 181, s.scale2Unit);
    s.gridColour = Get<uint32_t>(in, 309);
    s.backgroundColour = Get<uint32_t>(in, 313);
    for (int i = 0; i < 32; ++i) s.channelColour[i] = Get<uint32_t>(in, 317 + 4 * size_t(i));
    for (int i = 0; i < 32; ++i) s.channelScale[i] = Get<int32_t>(in, 445 + 4 * size_t(i));
}

void EncodePrintSettings(const PrintSettings& s, uint8_t* out) {
    Put(out, 0, s.colourMode);
    Put(out, 4, s.printChannelNumbers);
    Put(out, 8, s.printChannelColourAndTag);
    Put(out, 12, s.hideTime);
    PutText(out, 16, s.title);
    // The title fills 16 to 143. The eight footers follow at 64-byte steps, so footer 7 starts at
    // 592 and ends at 655.
    for (int i = 0; i < 8; ++i) PutText(out, 144 + 64 * size_t(i), s.footer[i]);
}

void DecodePrintSettings(const uint8_t* in, PrintSettings& s) {
    s.colourMode = Get<int32_t>(in, 0);
    s.printChannelNumbers = Get<int32_t>(in, 4);
    s.printChannelColourAndTag = Get<int32_t>(in, 8);
    s.hideTime = Get<int32_t>(in, 12);
    GetText(in, 16, s.title);
    for (int i = 0; i < 8; ++i) GetText(in, 144 + 64 * size_t(i), s.footer[i]);
}

void EncodeMiscSettings(const MiscSettings& s, uint8_t* out) {
    Put(out, 0, s.language);
    Put(out, 4, s.reserved);
    PutText(out, 8, s.lastFilePath);
}

void DecodeMiscSettings(const uint8_t* in, MiscSettings& s) {
    s.language = Get<int32_t>(in, 0);
    s.reserved = Get<int32_t>(in, 4);
    GetText(in, 8, s.lastFilePath);
}

// The address is returned as the four stored bytes, in host order, without conversion.
uint32_t MonitorCommSettings::IpAddress() const { return Get<uint32_t>(bytes, 28); }

QString MonitorCommSettings::DataDirectory() const {
    char16_t field[260];
    // Reads the 260-unit field at 48 that LoadMonitorSettings fills by default with the executable
    // folder plus "/Data/".
    std::memcpy(field, bytes + 48, sizeof field);
    return QString::fromStdU16String(FieldText(field));
}

QString SettingsFilePath() {
    const QString name = QStringLiteral("QRB-Config.ini");
    QString dir = ExecutableDirectory();
    // access() tests writability directly. A read-only install folder sends the file to
    // AppConfigLocation instead, under the same name.
    if (::access(QFile::encodeName(dir).constData(), W_OK) == 0) return QDir(dir).filePath(name);
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath(name);
}

// The path is fixed once, at construction; every later Load and Save uses it.
AppSettings::AppSettings() : filePath(SettingsFilePath()) {}

void AppSettings::ResetCurveSettings() {
    CurveDisplaySettings& c = curve;
    c.scale1Mode = 0;
    c.gridLineStyle = 0;
    c.scale1Low = 0.0f;
    c.scale2Low = 0.0f;
    c.scale1High = 100.0f;
    c.scale2High = 100.0f;
    c.timeGridCount = 20;
    c.valueGridCount = 10;
    c.showGrid = 1;
    c.lineWidth = 2;
    c.scale1Vacuum = 0;
    c.scale2Vacuum = 0;
    c.reserved1 = 1;
    c.scale2Enabled = 0;
    SetField(c.scale1Unit, u"");
    SetField(c.scale2Unit, u"");
    c.gridColour = 0x001E1E1E;
    c.backgroundColour = 0x00F7FBFB;
    for (int i = 0; i < 32; ++i) {
        // Channel 9 gets the same colour as channel 1, since 9 % 8 is 1.
        c.channelColour[i] = kDefaultChannelColours[i % 8];
        c.channelScale[i] = 0;
    }
}

void AppSettings::LoadCurveSettings() {
    uint8_t stored[CurveDisplaySettings::kStoredSize];
    // Any failed read resets the whole record to defaults; a partial record is never decoded.
    if (ReadProfileStruct(filePath, kSoftwareSection, "QRB_CURVE_PARAM", stored, sizeof stored))
        DecodeCurveSettings(stored, curve);
    else
        ResetCurveSettings();
}

void AppSettings::SaveCurveSettings() {
    // The buffer starts zeroed, so any byte that Encode does not write is stored as 0.
    uint8_t stored[CurveDisplaySettings::kStoredSize] = {};
    EncodeCurveSettings(curve, stored);
    WriteProfileStruct(filePath, kSoftwareSection, "QRB_CURVE_PARAM", stored, sizeof stored);
}

void AppSettings::LoadPrintSettings() {
    uint8_t stored[PrintSettings::kStoredSize];
    if (ReadProfileStruct(filePath, kSoftwareSection, "QRB_PRINT_PARAM", stored, sizeof stored)) {
        DecodePrintSettings(stored, print);
        return;
    }
    // Defaults apply only when the stored record cannot be read.
    print.colourMode = 1;
    print.printChannelNumbers = 1;
    print.hideTime = 0;
    SetField(print.title, ToField(LoadText(text::PrintTitleDefault)), 63);
    for (auto& footer : print.footer) SetField(footer, u"");
}

void AppSettings::SavePrintSettings() {
    uint8_t stored[PrintSettings::kStoredSize] = {};
    EncodePrintSettings(print, stored);
    WriteProfileStruct(filePath, kSoftwareSection, "QRB_PRINT_PARAM", stored, sizeof stored);
}

void AppSettings::LoadMiscSettings() {
    uint8_t stored[MiscSettings::kStoredSize];
    if (ReadProfileStruct(filePath, kSoftwareSection, "QRB_MISC_PARAM", stored, sizeof stored)) {
        DecodeMiscSettings(stored, misc);
    } else {
        // These defaults are overridden for the language just below; only `reserved` keeps its
        // value.
        misc.reserved = 1;
        misc.language = 0;
    }
    // The stored copy of the language is never read back: the "Language" key decides.
    misc.language = ReadProfileInt(filePath, kLanguageSection, kLanguageKey, 0);
}

void AppSettings::SaveMiscSettings() {
    uint8_t stored[MiscSettings::kStoredSize] = {};
    EncodeMiscSettings(misc, stored);
    WriteProfileStruct(filePath, kSoftwareSection, "QRB_MISC_PARAM", stored, sizeof stored);
    // The language is written twice, inside the record and as a decimal string under the Language
    // key; only the key is read back.
    WriteProfileString(filePath, kLanguageSection, kLanguageKey, QByteArray::number(misc.language));
}

void AppSettings::LoadMonitorSettings() {
    // A failed read sets only the int at offset 0; the rest of the record is left as it was.
    if (!ReadProfileStruct(filePath, kMonitorSection, "QFMONITOR_MISC_PARAM", monitorMisc.bytes, sizeof monitorMisc.bytes))
        Put<int32_t>(monitorMisc.bytes, 0, 6);

    uint8_t* comm = monitorComm.bytes;
    // Each comm default goes to its fixed offset. The IP address at 28 is the one IpAddress()
    // reads back.
    if (!ReadProfileStruct(filePath, kMonitorSection, "QFMONITOR_COMM_PARAM", comm, sizeof monitorComm.bytes)) {
        Put<int32_t>(comm, 4, 1);
        Put<int32_t>(comm, 16, 9600);
        Put<int32_t>(comm, 20, 0);
        Put<int32_t>(comm, 24, 100);
        Put<uint32_t>(comm, 28, kDefaultRecorderAddress);
        Put<int32_t>(comm, 32, 502);
        Put<int32_t>(comm, 36, 2);
        Put<int32_t>(comm, 40, 5);
        Put<int32_t>(comm, 44, 1);
        QString data = ExecutableDirectory() + QStringLiteral("/Data/");
        PutText16(comm, 48, 260, ToField(data));
    }

    // Keys count from 1 while the array counts from 0: "...CH3" loads into monitorChannels[2].
    for (int n = 1; n <= kMonitorChannels; ++n) {
        uint8_t* channel = monitorChannels[n - 1].bytes;
        std::string key = "QFMONITOR_CHNL_PARAM_CH" + std::to_string(n);
        // Only channels whose record is missing or unreadable get defaults, so a stored channel is
        // never overwritten.
        if (ReadProfileStruct(filePath, kMonitorSection, key, channel, MonitorChannelSettings::kStoredSize)) continue;
        // The default name "CHn" goes in 17 units at 0, and the unit "℃" in 9 units at 34.
        PutText16(channel, 0, 17, ToField(QStringLiteral("CH%1").arg(n)));
        PutText16(channel, 34, 9, u"\u2103");
        Put<int32_t>(channel, 52, 0);
        Put<float>(channel, 56, 500.0f);
        channel[60] = 0x02;
        channel[61] = 0x01;
    }
}

// Each Load step reads its own record independently; none depends on another having run first.
void AppSettings::LoadAllSettings() {
    LoadCurveSettings();
    LoadPrintSettings();
    LoadMiscSettings();
    LoadMonitorSettings();
}

QString AppSettings::GetLastFilePath() const { return QString::fromStdU16String(FieldText(misc.lastFilePath)); }

void AppSettings::SetLastFilePath(const QString& path) {
    std::u16string text = ToField(path);
    // The cap is 259 units so that SetField has room for a terminator. A 300-unit path is cut to
    // 259.
    size_t units = std::min<size_t>(text.size(), 259);
    // A path cut at the field's end must not end in half of a surrogate pair.
    if (units > 0 && units < text.size() && QChar::isHighSurrogate(text[units - 1])) --units;
    SetField(misc.lastFilePath, std::u16string_view(text).substr(0, units));
    // The path is saved at once, which also rewrites the Language key.
    SaveMiscSettings();
}

}  // namespace qrb
