/*
 * Loads and saves the settings as fixed-size byte records in a profile file. Each record has one
 * field list of byte offsets; the Encode and Decode pairs run it with a writer or a reader, and
 * LoadRecord and StoreRecord move the bytes under keys of the program's own section. A record that
 * cannot be read leaves its defaults in memory. Each save builds a ProfileFile from the path, sets
 * its keys, writes the file and records the outcome through Saved. Settings() hands out the
 * registered set or else one the process owns.
 */
#include "ui/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "model/Text.h"
#include "resources/DataDirectory.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/FileErrors.h"
#include "ui/ProfileFile.h"

namespace qrb {

namespace {

constexpr std::string_view kSoftwareSection = "QRB_SOFTWARE_SETTINGS";
constexpr std::string_view kMonitorSection = "QFMONITOR_SETTINGS";
constexpr std::string_view kLanguageSection = "Settings";
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kCurveEnvelopeKey = "QRB_CURVE_ENVELOPE";

// Moves fields to or from their stored bytes at fixed offsets, little-endian. Each record has one
// field list, which serves both directions, so saving and loading cannot disagree about an offset.
struct StoredWriter {
    // Copies exactly sizeof field bytes, so an array field goes whole: scale1Unit's 64 units take
    // bytes 53..180. Copying field by field also keeps the padding of the struct in memory out of
    // the record.
    uint8_t* out;
    template <typename T>
    void operator()(size_t offset, const T& field) const { std::memcpy(out + offset, &field, sizeof field); }
};
struct StoredReader {
    const uint8_t* in;
    template <typename T>
    void operator()(size_t offset, T& field) const { std::memcpy(&field, in + offset, sizeof field); }
};

// Writes exactly `units` units and zeroes the rest; the last unit is always 0, so at most units −
// 1 units of text are kept. With 17 units, "CH3" becomes C, H, 3 and fourteen zeros.
void PutText16(uint8_t* out, size_t offset, size_t units, std::u16string_view text) {
    const StoredWriter put{out};
    for (size_t i = 0; i < units; ++i) put(offset + 2 * i, char16_t(i < text.size() && i + 1 < units ? text[i] : 0));
}

std::u16string ToField(const QString& s) { return s.toStdU16String(); }

constexpr uint32_t kDefaultChannelColours[8] = {0x000000A0, 0x0000A000, 0x00A00000, 0x00808000,
                                                0x00800080, 0x00008080, 0x00FF0000, 0x000080FF};

// Arrays (texts, the per-channel colours and scales) are stored whole, little-endian.
template <typename Io, typename Record>
void CurveFields(const Io& io, Record& s) {
    // showGrid is a single byte, so lineWidth starts at 33 and the fields after it are unaligned.
    // Each array is 128 bytes: 53 + 128 = 181, 317 + 128 = 445, and 445 + 128 = 573, the stored
    // size.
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
    // The title's 64 units run from 16 to 144, and the footers' 8 × 32 units take 512 bytes,
    // ending at 656.
    io(0, s.colourMode);
    io(4, s.printChannelNumbers);
    io(8, s.printChannelColourAndTag);
    io(12, s.hideTime);
    io(16, s.title);
    io(144, s.footer);
}

template <typename Io, typename Record>
void MiscFields(const Io& io, Record& s) {
    // The 260-unit path runs from 8 to 528, the stored size.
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

namespace {

// A record of the program's own section, decoded into record; false without a valid one.
template <typename Record>
bool LoadRecord(const ProfileFile& file, std::string_view key, Record& record,
                void (*decode)(const uint8_t*, Record&)) {
    // On a failed read the record is not decoded, so its fields keep what they held.
    uint8_t stored[Record::kStoredSize];
    if (!ReadProfileStruct(file, kSoftwareSection, key, stored, sizeof stored)) return false;
    decode(stored, record);
    return true;
}

template <typename Record>
void StoreRecord(ProfileFile& file, std::string_view key, const Record& record,
                 void (*encode)(const Record&, uint8_t*)) {
    uint8_t stored[Record::kStoredSize] = {};
    encode(record, stored);
    // This only sets the key in memory; the caller's Save writes it.
    file.SetValue(kSoftwareSection, key, EncodeProfileStruct(stored, sizeof stored));
}

// One record written into the file as it is now; false with the system's error code.
template <typename Record>
bool SaveRecord(const QString& path, std::string_view key, const Record& record,
                void (*encode)(const Record&, uint8_t*), int& error) {
    ProfileFile file(path);
    StoreRecord(file, key, record, encode);
    return file.Save(&error);
}

}  // namespace

// Reads the four bytes in host order, the way LoadMonitorSettings writes the default address, so
// that default reads back as 192.168.1.100.
uint32_t MonitorCommSettings::IpAddress() const {
    uint32_t address = 0;
    StoredReader{bytes}(28, address);
    return address;
}

// The 260 units take bytes 48..567, the end of the 568-byte record.
QString MonitorCommSettings::DataDirectory() const {
    char16_t field[260];
    StoredReader{bytes}(48, field);
    return QString::fromStdU16String(FieldText(field));
}

QString SettingsFilePath() {
    const QString name = QStringLiteral("QRB-Config.ini");
    QString dir = ExecutableFolder();
    // An installed program keeps them in the user's folder even where the user may write its
    // folder (root and /usr/bin).
    if (!RunsInstalled(dir) && ::access(QFile::encodeName(dir).constData(), W_OK) == 0) return QDir(dir).filePath(name);
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath(name);
}

// The records keep their zero defaults until a load.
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
    // The 32 channels cycle through the eight default colours: channel 9 (i = 8) takes channel 1's
    // colour.
    for (int i = 0; i < 32; ++i) {
        c.channelColour[i] = kDefaultChannelColours[i % 8];
        c.channelScale[i] = 0;
    }
}

void AppSettings::LoadCurveSettings() { LoadCurveSettings(ProfileFile(filePath)); }

// The public overload reads the file itself; LoadAllSettings passes one file that it has already
// read to every load.
void AppSettings::LoadCurveSettings(const ProfileFile& file) {
    if (!LoadRecord(file, "QRB_CURVE_PARAM", curve, DecodeCurveSettings)) ResetCurveSettings();
    // The envelope is read whether or not the record was valid; a missing key gives 0, so the
    // envelope is off.
    curveEnvelope = ReadProfileInt(file, kSoftwareSection, kCurveEnvelopeKey, 0) != 0;
}

bool AppSettings::Saved(bool written, int error) {
    // A failed write that reports no error code still leaves a nonzero code: written false with
    // error 0 stores EIO.
    lastSaveError_ = written ? 0 : (error != 0 ? error : EIO);
    return written;
}

QString AppSettings::SaveFailureText() const {
    // It reads lastSaveError_, so it tells the reason only after a save that failed.
    return FormatText(LoadText(text::SettingsNotSaved), {QDir::toNativeSeparators(filePath), FileErrorText(lastSaveError_)});
}

bool AppSettings::SaveCurveSettings() {
    int error = 0;
    const bool written = SaveRecord(filePath, "QRB_CURVE_PARAM", curve, EncodeCurveSettings, error);
    return Saved(written, error);
}

bool AppSettings::SaveCurveEnvelope() {
    ProfileFile file(filePath);
    // Stored as the text "1" or "0", which ReadProfileInt reads back.
    file.SetValue(kSoftwareSection, kCurveEnvelopeKey, QByteArray::number(curveEnvelope ? 1 : 0));
    int error = 0;
    const bool written = file.Save(&error);
    return Saved(written, error);
}

void AppSettings::LoadPrintSettings() { LoadPrintSettings(ProfileFile(filePath)); }

void AppSettings::LoadPrintSettings(const ProfileFile& file) {
    if (!LoadRecord(file, "QRB_PRINT_PARAM", print, DecodePrintSettings)) ResetPrintSettings();
}

void AppSettings::ResetPrintSettings() {
    print.colourMode = 1;
    print.printChannelNumbers = 1;
    print.hideTime = 0;
    // The title comes from the interface language's default text; the footers are cleared.
    SetField(print.title, ToField(LoadText(text::PrintTitleDefault)), 63);
    for (auto& footer : print.footer) SetField(footer, u"");
}

bool AppSettings::SavePrintSettings() {
    int error = 0;
    const bool written = SaveRecord(filePath, "QRB_PRINT_PARAM", print, EncodePrintSettings, error);
    return Saved(written, error);
}

void AppSettings::LoadMiscSettings() { LoadMiscSettings(ProfileFile(filePath)); }

void AppSettings::LoadMiscSettings(const ProfileFile& file) {
    // A record that cannot be read changes only reserved; lastFilePath keeps what it held.
    if (!LoadRecord(file, "QRB_MISC_PARAM", misc, DecodeMiscSettings)) misc.reserved = 1;
    // The stored copy of the language is never read back: the "Language" key decides.
    misc.language = ReadProfileInt(file, kLanguageSection, kLanguageKey, 0);
}

bool AppSettings::SaveMiscSettings() {
    ProfileFile file(filePath);
    StoreRecord(file, "QRB_MISC_PARAM", misc, EncodeMiscSettings);
    // The record and the language key go into one write, so they are saved together.
    file.SetValue(kLanguageSection, kLanguageKey, QByteArray::number(misc.language));
    int error = 0;
    const bool written = file.Save(&error);
    return Saved(written, error);
}

void AppSettings::LoadMonitorSettings() { LoadMonitorSettings(ProfileFile(filePath)); }

void AppSettings::LoadMonitorSettings(const ProfileFile& file) {
    // Each monitor record that cannot be read gets its defaults written straight into its bytes; a
    // record that was read is kept as stored.
    if (!ReadProfileStruct(file, kMonitorSection, "QFMONITOR_MISC_PARAM", monitorMisc.bytes, sizeof monitorMisc.bytes))
        StoredWriter{monitorMisc.bytes}(0, int32_t(6));

    uint8_t* comm = monitorComm.bytes;
    if (!ReadProfileStruct(file, kMonitorSection, "QFMONITOR_COMM_PARAM", comm, sizeof monitorComm.bytes)) {
        const StoredWriter put{comm};
        put(4, int32_t(1));
        put(16, int32_t(9600));
        put(20, int32_t(0));
        put(24, int32_t(100));
        put(28, uint32_t(kDefaultRecorderAddress));
        put(32, int32_t(502));
        put(36, int32_t(2));
        put(40, int32_t(5));
        put(44, int32_t(1));
        // The default data folder is the executable's folder with "/Data/" appended, cut to 259
        // units by PutText16.
        QString data = ExecutableFolder() + QStringLiteral("/Data/");
        PutText16(comm, 48, 260, ToField(data));
    }

    // Channels 1..32 use keys ending CH1..CH32. A missing one is named "CH<n>" (17 units at 0)
    // with the unit "℃" (9 units at 34), then the values at 52, 56, 60 and 61.
    for (int n = 1; n <= kMonitorChannels; ++n) {
        uint8_t* channel = monitorChannels[n - 1].bytes;
        std::string key = "QFMONITOR_CHNL_PARAM_CH" + std::to_string(n);
        if (ReadProfileStruct(file, kMonitorSection, key, channel, MonitorChannelSettings::kStoredSize)) continue;
        PutText16(channel, 0, 17, ToField(QStringLiteral("CH%1").arg(n)));
        PutText16(channel, 34, 9, u"\u2103");
        const StoredWriter put{channel};
        put(52, int32_t(0));
        put(56, 500.0f);
        channel[60] = 0x02;
        channel[61] = 0x01;
    }
}

void AppSettings::LoadAllSettings() {
    const ProfileFile file(filePath);
    LoadCurveSettings(file);
    LoadPrintSettings(file);
    LoadMiscSettings(file);
    LoadMonitorSettings(file);
}

QString AppSettings::GetLastFilePath() const { return QString::fromStdU16String(FieldText(misc.lastFilePath)); }

bool AppSettings::SetLastFilePath(const QString& path) {
    std::u16string text = ToField(path);
    // 259 units leave room for the terminating zero in the 260-unit field.
    size_t units = std::min<size_t>(text.size(), 259);
    // A path cut at the field's end must not end in half of a surrogate pair.
    if (units > 0 && units < text.size() && QChar::isHighSurrogate(text[units - 1])) --units;
    SetField(misc.lastFilePath, std::u16string_view(text).substr(0, units));
    // The new path is saved at once, together with the language key; the answer is that save's
    // result.
    return SaveMiscSettings();
}

namespace {
// Not owned; the caller keeps the registered set alive while it is set.
AppSettings* runSettings = nullptr;
}  // namespace

AppSettings& Settings() {
    if (runSettings) return *runSettings;
    // Built on first use, only when no set is registered.
    static AppSettings own;
    return own;
}

void SetRunSettings(AppSettings* settings) { runSettings = settings; }

// Holds the file's language only after LoadMiscSettings or LoadAllSettings.
int LanguageIndex() { return Settings().misc.language; }

}  // namespace qrb
