#pragma once
// The program's settings: six fixed-layout records kept in "QRB-Config.ini" byte for byte, plus
// the language key. Other windows read the records directly; only the operations below write.
#include <QString>
#include <cstdint>

namespace qrb {

class ProfileFile;

constexpr int kMonitorChannels = 32;

struct CurveDisplaySettings {
    static constexpr size_t kStoredSize = 573;
    int32_t scale1Mode = 0;
    int32_t gridLineStyle = 0;
    float scale1Low = 0;
    float scale2Low = 0;
    float scale1High = 0;
    float scale2High = 0;
    int32_t timeGridCount = 0;
    int32_t valueGridCount = 0;
    uint8_t showGrid = 0;
    int32_t lineWidth = 0;
    int32_t scale1Vacuum = 0;
    int32_t scale2Vacuum = 0;
    int32_t reserved1 = 0;
    int32_t scale2Enabled = 0;
    char16_t scale1Unit[64] = {};
    char16_t scale2Unit[64] = {};
    uint32_t gridColour = 0;        // 0x00BBGGRR
    uint32_t backgroundColour = 0;  // 0x00BBGGRR
    uint32_t channelColour[32] = {};
    int32_t channelScale[32] = {};
};

// The division counts of the value axis and of the time axis that the display settings accept:
// with none the curve loses its grid and time texts, and beyond 100 the grid lines and the scale
// texts of a screen run together.
constexpr int kMinGridCount = 1;
constexpr int kMaxGridCount = 100;

struct PrintSettings {
    static constexpr size_t kStoredSize = 656;
    int32_t colourMode = 0;
    int32_t printChannelNumbers = 0;
    int32_t printChannelColourAndTag = 0;
    int32_t hideTime = 0;
    char16_t title[64] = {};
    char16_t footer[8][32] = {};
};

struct MiscSettings {
    static constexpr size_t kStoredSize = 528;
    int32_t language = 0;
    int32_t reserved = 0;
    char16_t lastFilePath[260] = {};
};

// The live monitor's records: read, defaulted and never written; this program uses no value.
// Fields the monitor's layout does not name here are kept as raw bytes.
struct MonitorMiscSettings {
    static constexpr size_t kStoredSize = 8;
    uint8_t bytes[kStoredSize] = {};
};

struct MonitorChannelSettings {
    static constexpr size_t kStoredSize = 64;
    uint8_t bytes[kStoredSize] = {};
};

struct MonitorCommSettings {
    static constexpr size_t kStoredSize = 568;
    uint8_t bytes[kStoredSize] = {};
    // The recorder's IPv4 address at offset 28, most significant byte first part of the address.
    uint32_t IpAddress() const;
    QString DataDirectory() const;  // offset 48, 260 UTF-16 units
};

// Default IPv4 address of a recorder in the local network: 192.168.1.100.
constexpr uint32_t kDefaultRecorderAddress = (192u << 24) | (168u << 16) | (1u << 8) | 100u;

// Stored form of the records (little-endian, packed, in the order of the file layout).
void EncodeCurveSettings(const CurveDisplaySettings& s, uint8_t* out);
void DecodeCurveSettings(const uint8_t* in, CurveDisplaySettings& s);
void EncodePrintSettings(const PrintSettings& s, uint8_t* out);
void DecodePrintSettings(const uint8_t* in, PrintSettings& s);
void EncodeMiscSettings(const MiscSettings& s, uint8_t* out);
void DecodeMiscSettings(const uint8_t* in, MiscSettings& s);

// "QRB-Config.ini" beside the executable, or in the user's configuration folder
// (~/.config/qrb) when the program runs installed or its folder is not writable.
QString SettingsFilePath();

class AppSettings {
public:
    AppSettings();

    MonitorMiscSettings monitorMisc;
    MonitorChannelSettings monitorChannels[kMonitorChannels];
    MonitorCommSettings monitorComm;
    MiscSettings misc;
    CurveDisplaySettings curve;
    PrintSettings print;
    // The curves' min/max envelope (off by default): each plot column draws the extremes of every
    // sample it covers. Kept under a key of its own beside the display record, whose stored form
    // never changes.
    bool curveEnvelope = false;

    // The file every operation reads and writes: SettingsFilePath() unless set otherwise.
    QString filePath;

    // Each save answers whether the file was written. The records in memory stay as they are
    // either way; LastSaveError() keeps the system's error code of the last save (0 when written).
    // The display record comes with the envelope's key (the defaults leave the envelope alone).
    void LoadCurveSettings();
    void ResetCurveSettings();
    bool SaveCurveSettings();
    // Writes the envelope's key; the file's other lines stay as they are.
    bool SaveCurveEnvelope();
    void LoadPrintSettings();
    // The print defaults in memory (printChannelColourAndTag untouched); the file is not written.
    void ResetPrintSettings();
    bool SavePrintSettings();
    void LoadMiscSettings();
    bool SaveMiscSettings();
    void LoadMonitorSettings();
    // Reads the file once for every record.
    void LoadAllSettings();
    QString GetLastFilePath() const;
    bool SetLastFilePath(const QString& path);

    int LastSaveError() const { return lastSaveError_; }
    // The message of a save that failed: the file and the reason, in the interface language.
    QString SaveFailureText() const;

private:
    bool Saved(bool written, int error);

    int lastSaveError_ = 0;

    // The loads above, from the file as already read.
    void LoadCurveSettings(const ProfileFile& file);
    void LoadPrintSettings(const ProfileFile& file);
    void LoadMiscSettings(const ProfileFile& file);
    void LoadMonitorSettings(const ProfileFile& file);
};

// The run's settings: those the application object registered, or else a set of this process's
// own (a test, qrbtool). Every window reads its records here.
AppSettings& Settings();
void SetRunSettings(AppSettings* settings);  // null goes back to the process's own set
// The run's interface language index (0 Simplified Chinese, 1 English, 2 Traditional Chinese,
// 3 Russian).
int LanguageIndex();

}  // namespace qrb
