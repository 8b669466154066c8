#pragma once
// The history file as a container of named parts, in its three kinds (Quinmor, KOVUX, WYLT).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "model/ByteReader.h"
#include "model/FileView.h"

namespace qrb {

class Recording;
class ContainerFile;

enum class LoadResult : int {
    NotOpened = 0,     // file not opened, or no known container kind
    BadConfig = 1,
    BadHistory = 2,
    BadPower = 3,
    BadAlarms = 4,
    BadLog = 5,
    BadAccum = 6,
    BadExtension = 7,  // never produced
    Reserved = 8,      // never produced
    Loaded = 9,
};

// String id of the message that a load result selects.
constexpr int LoadResultMessageId(LoadResult r) { return 2000 + int(r); }
// Results that keep the recording window from opening.
constexpr bool LoadResultIsFatal(LoadResult r) { return int(r) <= 2; }

struct CQRBXDocPart {
    uint32_t size = 0;
    char name[10] = {};
    uint8_t reserved = 0;
    uint8_t check = 0;
    ContainerFile* container = nullptr;
    uint32_t entryPosition = 0;
    uint32_t dataOffset = 0;
    bool closed = true;

    std::string_view Name() const { return std::string_view(name, strnlen(name, sizeof name)); }
};

constexpr size_t kDirectoryEntrySize = 16;
constexpr size_t kContainerHeaderSize = 32;
constexpr uint32_t kExtensionPartSize = 1296;
constexpr int kKovuxSlots = 8;
constexpr uint32_t kKovuxHeaderBytes = 96;  // brand, version, tag, end offset and the slot table

class ContainerFile {
public:
    ContainerFile();
    ~ContainerFile();
    ContainerFile(const ContainerFile&) = delete;
    ContainerFile& operator=(const ContainerFile&) = delete;

    bool Open(const std::string& path, FileAccess access = FileAccess::Edit);
    // Whether the file takes writes (labels, the label part): opened for editing, and writable.
    bool IsWritable() const { return view_->IsWritable(); }
    bool Recognise();
    const CQRBXDocPart* FindPart(std::string_view name) const;
    const CQRBXDocPart* PartAt(size_t index) const;
    // Copies length bytes at part.dataOffset + offset when they lie wholly inside the file.
    size_t ReadPart(const CQRBXDocPart& part, uint64_t offset, size_t length, void* out) const;
    // Writes into the mapped file, growing it first when needed, then flushes; answers length or 0
    // (lastError EROFS for a file that takes no writes).
    size_t WritePart(const CQRBXDocPart& part, uint64_t offset, const void* bytes, size_t length);
    bool Extend(uint64_t bytes);
    void Close();

    // The part's bytes as they lie in the file, clipped to the file's end.
    ByteReader PartBytes(const CQRBXDocPart& part) const;
    ByteReader FileBytes() const;
    uint64_t Size() const { return view_ ? view_->Size() : 0; }

    // Writing mode (segment export): a new Quinmor-kind file written part by part.
    bool CreateOutput(const std::string& path);
    bool WriteOutput(const void* bytes, size_t length);
    bool BeginPart(std::string_view name);
    bool AppendToPart(const void* bytes, size_t length);
    bool ClosePart();
    bool CloseOutput();

    int lastError = 0;
    std::string path;
    uint8_t kovuxHeader[32] = {};
    uint32_t slotOffsets[kKovuxSlots] = {};
    uint32_t slotSizes[kKovuxSlots] = {};
    uint8_t wyltHeader[32] = {};
    uint8_t quinmorHeader[32] = {};
    bool parsed = false;
    std::string brand;
    std::string wyltConfigTag;
    std::list<CQRBXDocPart> parts;  // a list: readers keep references to parts
    CQRBXDocPart* currentPart = nullptr;
    int output = -1;  // descriptor of the file being written, -1 while reading

private:
    bool ReadQuinmor();
    bool ReadKovux();
    bool ReadWylt();
    void AddKovuxExtensionPart();
    void AddQrbv01ExtensionPart(uint32_t endOffset);
    CQRBXDocPart& AppendPart(std::string_view name, uint32_t dataOffset, uint32_t size, uint32_t entryPosition);

    std::unique_ptr<FileView> view_;
    uint64_t outputSize_ = 0;
};

// Opens, recognises and reads a history file into recording (the whole load). The load starts
// by clearing recording: a file it held before is closed and nothing read from it remains.
// Opened for reading, the file stays as it is: a KOVUX file gets no label part it lacks, and a
// damaged label header is read as an empty list without being rewritten.
LoadResult LoadRecording(Recording& recording, const std::string& path, FileAccess access = FileAccess::Edit);

// The part readers the loader hands the parts to.
bool ReadConfiguration(Recording& recording, const CQRBXDocPart& part, std::string_view tag);
bool ReadHistory(Recording& recording, const CQRBXDocPart& part);
bool ReadAlarms(Recording& recording, const CQRBXDocPart& part);
bool ReadPowerRecords(Recording& recording, const CQRBXDocPart& part);
bool ReadSystemLog(Recording& recording, const CQRBXDocPart& part);
bool ReadAccumReport(Recording& recording, const CQRBXDocPart& part);
void ReadLabels(Recording& recording, const CQRBXDocPart& part);

}  // namespace qrb
