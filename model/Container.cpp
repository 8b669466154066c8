#include "model/Container.h"

#include <cerrno>
#include <cstring>

namespace qrb {

namespace {

// The fixed directory of KOVUX version "QRBV01" files.
constexpr uint32_t kQrbv01Offsets[6] = {0x20, 0x420, 0xFA1440, 0xFA2558, 0xFA3670, 0xFA4788};
constexpr size_t kKovuxSlotOffsetTable = 32;
constexpr size_t kKovuxSlotSizeTable = 64;
constexpr int kExtensionSlot = 6;
constexpr size_t kWyltMinimumSize = 256;

bool TextEquals(const uint8_t* bytes, size_t size, std::string_view text) {
    size_t n = strnlen(reinterpret_cast<const char*>(bytes), size);
    return std::string_view(reinterpret_cast<const char*>(bytes), n) == text;
}

struct WyltLayout {
    const char* tag;
    uint32_t configSize;
};

constexpr WyltLayout kWyltQamv1d{"QAMV1D", 736};
constexpr WyltLayout kWyltQamv2d{"QAMV2D", 864};
constexpr WyltLayout kWyltQamv4d{"QAMV4D", 864};
constexpr WyltLayout kWyltQbmv1d{"QBMV1D", 224};

// The device model code decides the configuration layout of a WYLT file.
WyltLayout WyltLayoutFor(std::string_view codeAt120, std::string_view codeAt140) {
    auto first4 = [](std::string_view code) { return code.substr(0, 4); };
    if (codeAt120 == "QAMV1" || codeAt140 == "QAMV1") return kWyltQamv1d;
    if (codeAt140 == "QAMV3" || codeAt140 == "QAMV2") return kWyltQamv2d;
    if (codeAt140 == "QAMV4") return kWyltQamv4d;
    if (first4(codeAt140) == "QAGL" || first4(codeAt140) == "QAMV") return kWyltQamv2d;
    if (first4(codeAt120) == "QBMV") return kWyltQbmv1d;
    if (first4(codeAt120) == "QAME") return kWyltQamv1d;
    return kWyltQamv2d;
}


}  // namespace

ContainerFile::ContainerFile() : view_(MakeMappedFileView()) {}

ContainerFile::~ContainerFile() { Close(); }

bool ContainerFile::Open(const std::string& filePath, FileAccess access) {
    Close();
    path = filePath;
    if (!view_->Open(filePath, access)) {
        lastError = view_->LastError();
        return false;
    }
    return true;
}

ByteReader ContainerFile::FileBytes() const {
    return ByteReader(view_->Data(), size_t(view_->Data() ? view_->Size() : 0));
}

ByteReader ContainerFile::PartBytes(const CQRBXDocPart& part) const {
    return FileBytes().Sub(part.dataOffset, part.size);
}

CQRBXDocPart& ContainerFile::AppendPart(std::string_view name, uint32_t dataOffset, uint32_t size,
                                        uint32_t entryPosition) {
    CQRBXDocPart& part = parts.emplace_back();
    std::memcpy(part.name, name.data(), std::min(name.size(), sizeof part.name - 1));
    part.size = size;
    part.container = this;
    part.dataOffset = dataOffset;
    part.entryPosition = entryPosition;
    part.closed = true;
    return part;
}

bool ContainerFile::Recognise() {
    parsed = false;
    ByteReader file = FileBytes();
    if (!view_->IsOpen() || file.size() < 8) return false;
    const uint8_t* brandBytes = file.data();
    if (TextEquals(brandBytes, 8, "KOVUX")) parsed = ReadKovux();
    else if (TextEquals(brandBytes, 8, "Quinmor")) parsed = ReadQuinmor();
    else if (std::memcmp(brandBytes, "WYLT", 4) == 0) parsed = ReadWylt();
    return parsed;
}

bool ContainerFile::ReadQuinmor() {
    ByteReader file = FileBytes();
    if (file.size() < kContainerHeaderSize) return false;
    file.Copy(0, quinmorHeader, sizeof quinmorHeader);
    if (std::memcmp(quinmorHeader, "Quinmor\0", 8) != 0) return false;
    brand = "Quinmor";
    // Directory entries follow their parts; walk them backwards from the end of the file.
    uint64_t p = file.size() - kDirectoryEntrySize;
    // Part offsets are 32-bit: a file whose directory lies beyond 4 GiB cannot describe its parts.
    if (p > UINT32_MAX) return true;
    while (p >= kContainerHeaderSize) {
        if (file.Sum(size_t(p), kDirectoryEntrySize) != 0) break;
        uint32_t size = file.U32(size_t(p));
        if (size == 0 || uint64_t(size) + kContainerHeaderSize > p) break;
        std::string name = file.Text(size_t(p) + 4, 9);
        CQRBXDocPart part;
        part.size = size;
        std::memcpy(part.name, name.data(), name.size());
        part.check = file.U8(size_t(p) + 15);
        part.container = this;
        part.entryPosition = uint32_t(p);
        part.dataOffset = uint32_t(p - size);
        parts.push_front(part);  // the list ends in file order
        p = part.dataOffset - kDirectoryEntrySize;
    }
    return true;
}

bool ContainerFile::ReadKovux() {
    ByteReader file = FileBytes();
    if (file.size() < kContainerHeaderSize) return false;
    file.Copy(0, kovuxHeader, sizeof kovuxHeader);
    if (std::memcmp(kovuxHeader, "KOVUX\0", 6) != 0) return false;
    brand = "KOVUX";
    bool qrbv01 = TextEquals(kovuxHeader + 6, 8, "QRBV01");
    uint32_t endOffset = file.U32(28);
    if (qrbv01) {
        for (int i = 0; i < 6; ++i) slotOffsets[i] = kQrbv01Offsets[i];
        slotOffsets[6] = slotOffsets[7] = endOffset;
        for (int i = 0; i < 5; ++i) slotSizes[i] = slotOffsets[i + 1] - slotOffsets[i];
        // A damaged end offset before the accumulation slot leaves that slot empty.
        slotSizes[5] = endOffset > slotOffsets[5] ? endOffset - slotOffsets[5] : 0;
        slotSizes[6] = slotSizes[7] = 0;
    } else if (file.size() >= kKovuxHeaderBytes) {
        for (int i = 0; i < kKovuxSlots; ++i) {
            slotOffsets[i] = file.U32(kKovuxSlotOffsetTable + 4 * size_t(i));
            slotSizes[i] = file.U32(kKovuxSlotSizeTable + 4 * size_t(i));
        }
    }
    for (int i = 0; i <= kExtensionSlot; ++i) {
        if (slotSizes[i] != 0) AppendPart(std::to_string(i), slotOffsets[i], slotSizes[i], 0);
    }
    if (qrbv01) AddQrbv01ExtensionPart(endOffset);
    else if (slotSizes[kExtensionSlot] == 0 && file.size() >= kKovuxHeaderBytes && IsWritable()) AddKovuxExtensionPart();
    return true;
}

// Files of the slot-table versions get their time-label part when they have none: 1,296 zero
// bytes appended at the end of the file and entered as slot 6. The part always takes the newly
// appended bytes, so no byte that another part may own is ever given to the labels.
void ContainerFile::AddKovuxExtensionPart() {
    uint64_t offset = view_->Size();
    if (offset + kExtensionPartSize > UINT32_MAX) return;
    if (!Extend(kExtensionPartSize)) return;
    uint32_t entry[2] = {uint32_t(offset), kExtensionPartSize};
    uint8_t* bytes = view_->MutableData();
    std::memcpy(bytes + kKovuxSlotOffsetTable + 4 * kExtensionSlot, &entry[0], 4);
    std::memcpy(bytes + kKovuxSlotSizeTable + 4 * kExtensionSlot, &entry[1], 4);
    view_->Flush();
    slotOffsets[kExtensionSlot] = entry[0];
    slotSizes[kExtensionSlot] = entry[1];
    AppendPart("6", entry[0], entry[1], 0);
}

// QRBV01 files keep their labels at the header's end offset. The file grows once, to end offset
// + 1,296, only when it is shorter (and writable); the directory is fixed, so nothing else is
// written.
void ContainerFile::AddQrbv01ExtensionPart(uint32_t endOffset) {
    uint64_t size = view_->Size();
    if (endOffset < kContainerHeaderSize || endOffset > size) return;
    uint64_t needed = uint64_t(endOffset) + kExtensionPartSize;
    if (needed > UINT32_MAX) return;
    if (size < needed && !Extend(needed - size)) return;
    AppendPart("6", endOffset, kExtensionPartSize, 0);
}

bool ContainerFile::ReadWylt() {
    ByteReader file = FileBytes();
    if (file.size() < kWyltMinimumSize) return false;
    file.Copy(0, wyltHeader, sizeof wyltHeader);
    if (std::memcmp(wyltHeader + 4, "HISDATA\0", 8) != 0) return false;
    brand = "WYLT";
    std::string codeAt120(reinterpret_cast<const char*>(file.data()) + 120, 5);
    std::string codeAt140(reinterpret_cast<const char*>(file.data()) + 140, 5);
    WyltLayout layout = WyltLayoutFor(codeAt120, codeAt140);
    wyltConfigTag = layout.tag;
    uint32_t historyOffset = kContainerHeaderSize + layout.configSize;
    uint64_t historySize = file.size() > historyOffset ? file.size() - historyOffset : 0;
    AppendPart("0", kContainerHeaderSize, layout.configSize, 0);
    if (historySize > 0) AppendPart("1", historyOffset, uint32_t(std::min<uint64_t>(historySize, UINT32_MAX)), 0);
    return true;
}

const CQRBXDocPart* ContainerFile::FindPart(std::string_view name) const {
    // A directory entry holds at most 9 characters of a name ("PowerRecord" is stored as
    // "PowerReco"), so a longer name is looked up by that stored form.
    std::string_view stored = name.substr(0, sizeof(CQRBXDocPart::name) - 1);
    for (const CQRBXDocPart& part : parts)
        if (part.Name() == stored) return &part;
    return nullptr;
}

const CQRBXDocPart* ContainerFile::PartAt(size_t index) const {
    for (const CQRBXDocPart& part : parts)
        if (index-- == 0) return &part;
    return nullptr;
}

size_t ContainerFile::ReadPart(const CQRBXDocPart& part, uint64_t offset, size_t length, void* out) const {
    return view_->CopyOut(uint64_t(part.dataOffset) + offset, out, length) ? length : 0;
}

size_t ContainerFile::WritePart(const CQRBXDocPart& part, uint64_t offset, const void* bytes, size_t length) {
    if (!view_->Data()) {
        lastError = EINVAL;
        return 0;
    }
    if (!IsWritable()) {
        lastError = EROFS;
        return 0;
    }
    uint64_t at = uint64_t(part.dataOffset) + offset;
    if (at + length > view_->Size() && !Extend(at + length - view_->Size())) return 0;
    std::memcpy(view_->MutableData() + at, bytes, length);
    if (!view_->Flush()) {
        lastError = view_->LastError();
        return 0;
    }
    return length;
}

bool ContainerFile::Extend(uint64_t bytes) {
    if (view_->Extend(bytes)) return true;
    lastError = view_->LastError();
    return false;
}

void ContainerFile::Close() {
    if (output >= 0) CloseOutput();
    parts.clear();
    currentPart = nullptr;
    view_->Close();
    // Nothing recognised in this file may pass for the next one's.
    parsed = false;
    brand.clear();
    wyltConfigTag.clear();
    std::memset(kovuxHeader, 0, sizeof kovuxHeader);
    std::memset(slotOffsets, 0, sizeof slotOffsets);
    std::memset(slotSizes, 0, sizeof slotSizes);
    std::memset(wyltHeader, 0, sizeof wyltHeader);
    std::memset(quinmorHeader, 0, sizeof quinmorHeader);
}

}  // namespace qrb
