/*
 * Holds the program's settings and moves them between memory and a profile file, where each record
 * is stored as a fixed-size block of bytes under a key. The curve, print and misc records each go
 * through one field list, used by both the encoder and the decoder. The monitor records stay as
 * raw bytes and get defaults by writing values at fixed offsets. Each Load reads its record and
 * falls back to defaults when it cannot be read, and each Save writes the record whole. Settings()
 * hands out the AppSettings in use, which SetRunSettings can replace.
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

constexpr std::string_view kSoftwareSection = "QRB_SOFTWARE_SETTINGS";
constexpr std::string_view kMonitorSection = "QFMONITOR_SETTINGS";
constexpr std::string_view kLanguageSection = "Settings";
constexpr std::string_view kLanguageKey = "Language";

// Little-endian field access at fixed offsets of a stored record.
template <typename T>
void Put(uint8_t* out, size_t offset, T value) {
    // memcpy copies the value's bytes whatever the alignment of out + offset.
    std::memcpy(out + offset, &value, sizeof value);
}
template <typename T>
T Get(const uint8_t* in, size_t offset) {
    T value;
    std::memcpy(&value, in + offset, sizeof value);
    return value;
}

void PutText16(uint8_t* out, size_t offset, size_t units, std::u16string_view text) {
    // Writes exactly units UTF-16 units: the text, cut to units - 1, then zeros, so the last unit
    // is always zero. For units 17 and "CH3", three units are written, then fourteen zeros.
    for (size_t i = 0; i < units; ++i) Put<char16_t>(out, offset + 2 * i, i < text.size() && i + 1 < units ? text[i] : 0);
}

std::u16string ToField(const QString& s) { return s.toStdU16String(); }

constexpr uint32_t kDefaultChannelColours[8] = {0x000000A0, 0x0000A000, 0x00A00000, 0x00808000,
                                                0x00800080, 0x00008080, 0x00FF0000, 0x000080FF};

QString ExecutableDirectory() {
    QString dir = QCoreApplication::applicationDirPath();
    // Falls back to the working folder when the application's folder is not known.
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

}  // namespace

namespace {

// Moves a record's fields to or from their stored bytes. Each record has one field list, which
// serves both directions, so saving and loading cannot disagree about an offset.
struct StoredWriter {
    uint8_t* out;
    template <typename T>
    void operator()(size_t offset, const T& field) const { std::memcpy(out + offset, &field, sizeof field); }
};
struct StoredReader {
    const uint8_t* in;
    template <typename T>
    void operator()(size_t offset, T& field) const { std::memcpy(&field, in + offset, sizeof field); }
};

// Arrays (texts, the per-channel colours and scales) are stored whole, little-endian.
template <typename Io, typename Record>
void CurveFields(const Io& io, Record& s) {
    // The gaps between offsets are the stored sizes: showGrid takes one byte at 32, each unit text
    // 128 bytes (53 to 181, 181 to 309), the channel colours 128 bytes from 317. Offsets such as
    // 33 are unaligned, which memcpy in the reader and the writer allows.
    io(0, s.scale1Mode);
    io(4, s.gridLineStyle);
    io(8, s.scale1Low);
    io(12, s.scale2Low);
    io(16, s.scale1High);
    io(20, s.scale2High);
    io(24, s.timeGridCount);
    io(28, s.valueGridCount);
    io(32, s.showGrid);
    io(33, s.lineWidth);
    io(37, s.scale1Vacuum);
    io(41, s.scale2Vacuum);
    io(45, s.reserved1);
    io(49, s.scale2Enabled);
    io(53, s.scale1Unit);
    io(181, s.scale2Unit);
    io(309, s.gridColour);
    io(313, s.backgroundColour);
    io(317, s.channelColour);
    io(445, s.channelScale);
}

template <typename Io, typename Record>
void PrintFields(const Io& io, Record& s) {
    io(0, s.colourMode);
    io(4, s.printChannelNumbers);
    io(8, s.printChannelColourAndTag);
    io(12, s.hideTime);
    io(16, s.title);
    io(144, s.footer);
}

template <typename Io, typename Record>
void MiscFields(const Io& io, Record& s) {
    io(0, s.language);
    io(4, s.reserved);
    io(8, s.lastFilePath);
}

}  // namespace

void EncodeCurveSettings(const CurveDisplaySettings& s, uint8_t* out) { CurveFields(StoredWriter{out}, s); }
void DecodeCurveSettings(const uint8_t* in, CurveDisplaySettings& s) { CurveFields(StoredReader{in}, s); }
void EncodePrintSettings(const PrintSettings& s, uint8_t* out) { PrintFields(StoredWriter{out}, s); }
void DecodePrintSettings(const uint8_t* in, PrintSettings& s) { PrintFields(StoredReader{in}, s); }
void EncodeMiscSettings(const MiscSettings& s, uint8_t* out) { MiscFields(StoredWriter{out}, s); }
void DecodeMiscSettings(const uint8_t* in, MiscSettings& s) { MiscFields(StoredReader{in}, s); }

uint32_t MonitorCommSettings::IpAddress() const { return Get<uint32_t>(bytes, 28); }

QString MonitorCommSettings::DataDirectory() const {
    char16_t field[260];
    // The data folder field is 260 UTF-16 units, 520 bytes from offset 48.
    std::memcpy(field, bytes + 48, sizeof field);
    return QString::fromStdU16String(FieldText(field));
}

QString SettingsFilePath() {
    const QString name = QStringLiteral("QRB-Config.ini");
    QString dir = ExecutableDirectory();
    // The file sits beside the executable when that folder is writable for this user, and
    // otherwise in the per-user application config folder.
    if (::access(QFile::encodeName(dir).constData(), W_OK) == 0) return QDir(dir).filePath(name);
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath(name);
}

// Only the file path is chosen here; the records are read by the Load calls.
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
    // All 32 channels cycle through the eight default colours: channel index 8 repeats index 0,
    // index 9 repeats index 1.
    for (int i = 0; i < 32; ++i) {
        c.channelColour[i] = kDefaultChannelColours[i % 8];
        c.channelScale[i] = 0;
    }
}

void AppSettings::LoadCurveSettings() {
    uint8_t stored[CurveDisplaySettings::kStoredSize];
    // A record that cannot be read from the file is replaced by the defaults as a whole, not field
    // by field.
    if (ReadProfileStruct(filePath, kSoftwareSection, "QRB_CURVE_PARAM", stored, sizeof stored))
        DecodeCurveSettings(stored, curve);
    else
        ResetCurveSettings();
}

void AppSettings::SaveCurveSettings() {
    // Zero-filled so that bytes no field covers are stored as zero.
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
    ResetPrintSettings();
}

void AppSettings::ResetPrintSettings() {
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
        // Without a stored record, reserved takes 1; the language's 0 here is replaced by the
        // Language key's value, whose own default is 0.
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
    // The language is written both inside the record and as a plain number under the Language key,
    // the copy that loading reads.
    WriteProfileString(filePath, kLanguageSection, kLanguageKey, QByteArray::number(misc.language));
}

void AppSettings::LoadMonitorSettings() {
    // Each monitor record falls back to its defaults on its own; a missing misc record gets only
    // its first four bytes set, to the int 6.
    if (!ReadProfileStruct(filePath, kMonitorSection, "QFMONITOR_MISC_PARAM", monitorMisc.bytes, sizeof monitorMisc.bytes))
        Put<int32_t>(monitorMisc.bytes, 0, 6);

    uint8_t* comm = monitorComm.bytes;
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
        // The default data folder is the executable's folder plus /Data/, cut to 259 units with a
        // zero after it.
        PutText16(comm, 48, 260, ToField(data));
    }

    // Channels are numbered from 1 in their keys, QFMONITOR_CHNL_PARAM_CH1 and up, but stored from
    // index 0.
    for (int n = 1; n <= kMonitorChannels; ++n) {
        uint8_t* channel = monitorChannels[n - 1].bytes;
        std::string key = "QFMONITOR_CHNL_PARAM_CH" + std::to_string(n);
        if (ReadProfileStruct(filePath, kMonitorSection, key, channel, MonitorChannelSettings::kStoredSize)) continue;
        PutText16(channel, 0, 17, ToField(QStringLiteral("CH%1").arg(n)));
        // The 17-unit name field ends at byte 34, where a 9-unit unit text starts; its default is
        // the degree Celsius sign.
        PutText16(channel, 34, 9, u"\u2103");
        Put<int32_t>(channel, 52, 0);
        Put<float>(channel, 56, 500.0f);
        channel[60] = 0x02;
        channel[61] = 0x01;
    }
}

void AppSettings::LoadAllSettings() {
    LoadCurveSettings();
    LoadPrintSettings();
    LoadMiscSettings();
    LoadMonitorSettings();
}

QString AppSettings::GetLastFilePath() const { return QString::fromStdU16String(FieldText(misc.lastFilePath)); }

void AppSettings::SetLastFilePath(const QString& path) {
    std::u16string text = ToField(path);
    // At most 259 units are kept. For a 300-unit path whose 259th unit is a high surrogate, 258
    // are kept.
    size_t units = std::min<size_t>(text.size(), 259);
    // A path cut at the field's end must not end in half of a surrogate pair.
    if (units > 0 && units < text.size() && QChar::isHighSurrogate(text[units - 1])) --units;
    SetField(misc.lastFilePath, std::u16string_view(text).substr(0, units));
    // Each change is saved at once, together with the rest of the misc record and the Language
    // key.
    SaveMiscSettings();
}

namespace {
AppSettings* runSettings = nullptr;
}  // namespace

AppSettings& Settings() {
    // A settings object set by SetRunSettings takes precedence; passing nullptr returns to the
    // function's own instance, made on first use.
    if (runSettings) return *runSettings;
    static AppSettings own;
    return own;
}

void SetRunSettings(AppSettings* settings) { runSettings = settings; }

// Reads the language from whichever AppSettings Settings() returns now.
int LanguageIndex() { return Settings().misc.language; }

}  // namespace qrb
