// Time labels kept in the extension part of a KOVUX file: a 16-byte header (count, record size,
// check) and up to 32 records of 40 bytes (time, 8-bit text). Every change goes into the mapped
// file and is flushed at once; the store in memory follows only a write that succeeded.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "model/Recording.h"

namespace qrb {

namespace {

constexpr size_t kLabelHeaderSize = 16;
constexpr size_t kLabelCheckOffset = 15;
constexpr size_t kLabelTextOffset = 8;

using LabelHeader = std::array<uint8_t, kLabelHeaderSize>;
using LabelRecord = std::array<uint8_t, kLabelRecordSize>;

LabelHeader MakeHeader(uint16_t count) {
    LabelHeader header{};
    uint16_t recordSize = kLabelRecordSize;
    std::memcpy(header.data(), &count, 2);
    std::memcpy(header.data() + 2, &recordSize, 2);
    uint8_t sum = 0;
    for (size_t i = 0; i < kLabelCheckOffset; ++i) sum = uint8_t(sum + header[i]);
    header[kLabelCheckOffset] = uint8_t(-sum);
    return header;
}

void AppendRecord(std::vector<uint8_t>& out, const TimeLabel& label) {
    LabelRecord record{};
    std::memcpy(record.data(), &label.time, 8);
    std::memcpy(record.data() + kLabelTextOffset, label.text, kLabelTextMaxUsed);
    out.insert(out.end(), record.begin(), record.end());
}

// The part's bytes that label writes may use: inside the part, inside the file, not in the
// container's header and slot table, and not shared with any other part (a damaged slot table
// must not let labels overwrite the header, history or events).
size_t UsableBytes(const ContainerFile& container, const CQRBXDocPart& part) {
    uint64_t begin = part.dataOffset;
    uint64_t end = begin + part.size;
    if (begin < kKovuxHeaderBytes) return 0;
    for (const CQRBXDocPart& other : container.parts) {
        if (&other == &part || other.size == 0) continue;
        uint64_t otherBegin = other.dataOffset, otherEnd = otherBegin + other.size;
        if (begin < otherEnd && otherBegin < end) return 0;
    }
    return std::min<size_t>(container.PartBytes(part).size(), kExtensionPartSize);
}

bool Write(LabelStore& store, uint64_t offset, const void* bytes, size_t length) {
    return store.container->WritePart(*store.part, offset, bytes, length) == length;
}

bool Refuse(LabelError* error, LabelError reason) {
    if (error) *error = reason;
    return false;
}

// Why the recording's labels cannot change at all, or None. A read-only KOVUX file is refused as
// read-only even without a label part: writing would have given it one.
LabelError StoreRefusal(const Recording& recording) {
    const LabelStore& store = recording.labels;
    const bool couldHoldLabels = store.part || recording.container.brand == "KOVUX";
    if (couldHoldLabels && recording.IsReadOnly()) return LabelError::ReadOnly;
    if (!store.part || !store.container) return LabelError::NoLabelPart;
    return LabelError::None;
}

// The label as stored, or the reason its text cannot be stored.
LabelError MakeLabel(int64_t time, std::u16string_view text, TimeLabel& label) {
    std::string ansi;
    if (!WideToAnsi(text, ansi) || ansi.find('\0') != std::string::npos) return LabelError::TextNotEncodable;
    if (ansi.size() > size_t(kLabelTextMaxUsed)) return LabelError::TextTooLong;
    label = TimeLabel{};
    label.time = time;
    std::memcpy(label.text, ansi.data(), ansi.size());
    return LabelError::None;
}

}  // namespace

void ReadLabels(Recording& recording, const CQRBXDocPart& part) {
    LabelStore& store = recording.labels;
    store.part = nullptr;
    store.count = 0;
    store.recordSize = kLabelRecordSize;
    store.capacity = 0;
    std::fill(std::begin(store.labels), std::end(store.labels), TimeLabel{});
    size_t usable = store.container ? UsableBytes(*store.container, part) : 0;
    if (usable < kLabelHeaderSize) return;
    store.part = &part;
    store.capacity = uint16_t(std::min<size_t>(kMaxLabels, (usable - kLabelHeaderSize) / kLabelRecordSize));
    ByteReader bytes = store.container->PartBytes(part);
    if (bytes.Sum(0, kLabelHeaderSize) != 0 || bytes.U16(2) != kLabelRecordSize) {
        // A damaged header starts an empty list; the old records stay but are not counted. A file
        // that is only read keeps its header as it is.
        LabelHeader header = MakeHeader(0);
        if (store.container->IsWritable()) Write(store, 0, header.data(), header.size());
        return;
    }
    int count = std::min<int>(bytes.U16(0), store.capacity);
    for (int i = 0; i < count; ++i) {
        size_t at = kLabelHeaderSize + kLabelRecordSize * size_t(i);
        TimeLabel& label = store.labels[i];
        label.time = bytes.I64(at);
        bytes.Copy(at + kLabelTextOffset, label.text, kLabelTextMaxUsed);
        size_t used = strnlen(label.text, kLabelTextMaxUsed);
        std::memset(label.text + used, 0, sizeof label.text - used);
    }
    store.count = uint16_t(count);
}

namespace {

// ---- Labels of a linked recording: each goes to the file whose span holds its time -----------

// The file whose span holds t: the newest such file, which supplies the seconds where two meet.
Recording* FileHolding(Recording& recording, int64_t t) {
    for (auto file = recording.linkedFiles.rbegin(); file != recording.linkedFiles.rend(); ++file) {
        const int64_t reach = std::max<int64_t>(int64_t(file->recording->history.interval) - 1, 0);
        if (file->hasSamples && file->firstTime <= t && t <= file->lastTime + reach) return file->recording.get();
    }
    return nullptr;
}

bool AddLinkedLabel(Recording& recording, int64_t time, std::u16string_view text, LabelError* error) {
    Recording* file = FileHolding(recording, time);
    if (!file) return Refuse(error, LabelError::OutsideFiles);
    return AddLabel(*file, time, text, error);
}

bool RemoveLinkedLabel(Recording& recording, int index, LabelError* error) {
    for (LinkedFile& file : recording.linkedFiles) {
        const int count = int(StoredLabels(file.recording->labels).size());
        if (index >= 0 && index < count) return RemoveLabel(*file.recording, index, error);
        index -= count;
    }
    return Refuse(error, LabelError::NoSuchLabel);
}

// Every file that holds labels is checked before any is cleared.
bool ClearLinkedLabels(Recording& recording, LabelError* error) {
    for (const LinkedFile& file : recording.linkedFiles) {
        if (StoredLabels(file.recording->labels).empty()) continue;
        if (LabelError refusal = StoreRefusal(*file.recording); refusal != LabelError::None) return Refuse(error, refusal);
    }
    for (LinkedFile& file : recording.linkedFiles)
        if (!StoredLabels(file.recording->labels).empty() && !ClearLabels(*file.recording, error)) return false;
    if (error) *error = LabelError::None;
    return true;
}

// The file each label of an edited list belongs to: a label the list held before stays in the
// file that holds it (matched by time, in the files' order), a new one goes to the file whose
// span holds its time; -1 for a new label that no file's span holds.
std::vector<int> FilesOfLabels(Recording& recording, std::span<const LabelDraft> labels) {
    std::vector<std::multiset<int64_t>> stored;
    for (const LinkedFile& file : recording.linkedFiles) {
        stored.emplace_back();
        for (const TimeLabel& label : StoredLabels(file.recording->labels)) stored.back().insert(label.time);
    }
    std::vector<int> files;
    for (const LabelDraft& label : labels) {
        int owner = -1;
        for (size_t f = 0; f < stored.size() && owner < 0; ++f) {
            if (auto at = stored[f].find(label.time); at != stored[f].end()) {
                stored[f].erase(at);
                owner = int(f);
            }
        }
        if (owner < 0) {
            Recording* holder = FileHolding(recording, label.time);
            for (size_t f = 0; f < recording.linkedFiles.size() && holder && owner < 0; ++f)
                if (recording.linkedFiles[f].recording.get() == holder) owner = int(f);
        }
        files.push_back(owner);
    }
    return files;
}

bool SameList(std::span<const TimeLabel> stored, const std::vector<TimeLabel>& list) {
    return std::equal(stored.begin(), stored.end(), list.begin(), list.end(), [](const TimeLabel& a, const TimeLabel& b) {
        return a.time == b.time && std::strncmp(a.text, b.text, sizeof a.text) == 0;
    });
}

// Each label is given to its file and checked before anything is written; then only the files
// whose list changes are written, each in one write.
bool ReplaceLinkedLabels(Recording& recording, std::span<const LabelDraft> labels, LabelError* error, int* refused) {
    auto refuse = [&](int row, LabelError reason) {
        if (refused) *refused = row;
        return Refuse(error, reason);
    };
    const std::vector<int> owners = FilesOfLabels(recording, labels);
    std::vector<std::vector<LabelDraft>> drafts(recording.linkedFiles.size());
    std::vector<std::vector<TimeLabel>> lists(recording.linkedFiles.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        if (owners[i] < 0) return refuse(int(i), LabelError::OutsideFiles);
        TimeLabel label;
        if (LabelError reason = MakeLabel(labels[i].time, labels[i].text, label); reason != LabelError::None)
            return refuse(int(i), reason);
        drafts[size_t(owners[i])].push_back(labels[i]);
        lists[size_t(owners[i])].push_back(label);
    }
    std::vector<size_t> changed;
    for (size_t f = 0; f < lists.size(); ++f) {
        const Recording& file = *recording.linkedFiles[f].recording;
        if (SameList(StoredLabels(file.labels), lists[f])) continue;
        // The row of the file's first label names a refusal where there is one; none when the file
        // only loses labels.
        const auto first = std::find(owners.begin(), owners.end(), int(f));
        const int row = first == owners.end() ? -1 : int(first - owners.begin());
        if (LabelError refusal = StoreRefusal(file); refusal != LabelError::None) return refuse(row, refusal);
        if (lists[f].size() > file.labels.capacity) {
            int over = -1;
            for (size_t i = 0, seen = 0; i < owners.size() && over < 0; ++i)
                if (owners[i] == int(f) && ++seen > file.labels.capacity) over = int(i);
            return refuse(over, LabelError::Full);
        }
        changed.push_back(f);
    }
    for (size_t f : changed)
        if (!ReplaceLabels(*recording.linkedFiles[f].recording, drafts[f], error)) return refuse(-1, error ? *error : LabelError::WriteFailed);
    if (error) *error = LabelError::None;
    return true;
}

}  // namespace

std::vector<TimeLabel> RecordingLabels(const Recording& recording) {
    std::vector<TimeLabel> labels;
    for (const Recording* file : recording.Files()) {
        std::span<const TimeLabel> stored = StoredLabels(file->labels);
        labels.insert(labels.end(), stored.begin(), stored.end());
    }
    return labels;
}

bool HasLabelPart(const Recording& recording) {
    const std::vector<const Recording*> files = recording.Files();
    return std::any_of(files.begin(), files.end(), [](const Recording* file) { return file->labels.part != nullptr; });
}

bool AddLabel(Recording& recording, int64_t time, std::u16string_view text, LabelError* error) {
    if (recording.IsLinked()) return AddLinkedLabel(recording, time, text, error);
    LabelStore& store = recording.labels;
    if (LabelError refusal = StoreRefusal(recording); refusal != LabelError::None) return Refuse(error, refusal);
    if (store.count >= store.capacity) return Refuse(error, LabelError::Full);
    TimeLabel label;
    if (LabelError reason = MakeLabel(time, text, label); reason != LabelError::None) return Refuse(error, reason);
    std::vector<uint8_t> record;
    AppendRecord(record, label);
    // The record goes first: until the header counts it, a record written beyond the count is
    // ignored by every reader.
    LabelHeader header = MakeHeader(uint16_t(store.count + 1));
    if (!Write(store, kLabelHeaderSize + kLabelRecordSize * size_t(store.count), record.data(), record.size()) ||
        !Write(store, 0, header.data(), header.size()))
        return Refuse(error, LabelError::WriteFailed);
    store.labels[store.count++] = label;
    if (error) *error = LabelError::None;
    return true;
}

bool RemoveLabel(Recording& recording, int index, LabelError* error) {
    if (recording.IsLinked()) return RemoveLinkedLabel(recording, index, error);
    LabelStore& store = recording.labels;
    if (LabelError refusal = StoreRefusal(recording); refusal != LabelError::None) return Refuse(error, refusal);
    if (store.count == 0 || index < 0 || index >= store.count) return Refuse(error, LabelError::NoSuchLabel);
    uint16_t remaining = uint16_t(store.count - 1);
    // Header and the remaining records in one write; the slot after the last keeps its bytes.
    LabelHeader header = MakeHeader(remaining);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int i = 0; i < store.count; ++i)
        if (i != index) AppendRecord(bytes, store.labels[i]);
    if (!Write(store, 0, bytes.data(), bytes.size())) return Refuse(error, LabelError::WriteFailed);
    std::copy(store.labels + index + 1, store.labels + store.count, store.labels + index);
    store.labels[remaining] = TimeLabel{};
    store.count = remaining;
    if (error) *error = LabelError::None;
    return true;
}

bool ClearLabels(Recording& recording, LabelError* error) {
    if (recording.IsLinked()) return ClearLinkedLabels(recording, error);
    LabelStore& store = recording.labels;
    if (LabelError refusal = StoreRefusal(recording); refusal != LabelError::None) return Refuse(error, refusal);
    LabelHeader header = MakeHeader(0);
    if (!Write(store, 0, header.data(), header.size())) return Refuse(error, LabelError::WriteFailed);
    std::fill(std::begin(store.labels), std::end(store.labels), TimeLabel{});
    store.count = 0;
    if (error) *error = LabelError::None;
    return true;
}

bool ReplaceLabels(Recording& recording, std::span<const LabelDraft> labels, LabelError* error, int* refused) {
    if (refused) *refused = -1;
    if (recording.IsLinked()) return ReplaceLinkedLabels(recording, labels, error, refused);
    LabelStore& store = recording.labels;
    if (LabelError refusal = StoreRefusal(recording); refusal != LabelError::None) return Refuse(error, refusal);
    if (labels.size() > store.capacity) {
        if (refused) *refused = store.capacity;
        return Refuse(error, LabelError::Full);
    }
    TimeLabel stored[kMaxLabels] = {};
    for (size_t i = 0; i < labels.size(); ++i) {
        if (LabelError reason = MakeLabel(labels[i].time, labels[i].text, stored[i]); reason != LabelError::None) {
            if (refused) *refused = int(i);
            return Refuse(error, reason);
        }
    }
    const uint16_t count = uint16_t(labels.size());
    LabelHeader header = MakeHeader(count);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int i = 0; i < count; ++i) AppendRecord(bytes, stored[i]);
    if (!Write(store, 0, bytes.data(), bytes.size())) return Refuse(error, LabelError::WriteFailed);
    std::copy(std::begin(stored), std::end(stored), store.labels);
    store.count = count;
    if (error) *error = LabelError::None;
    return true;
}

std::span<const TimeLabel> StoredLabels(const LabelStore& store) {
    if (!store.part) return {};
    return std::span<const TimeLabel>(store.labels, size_t(std::min<int>(store.count, kMaxLabels)));
}

std::u16string LabelText(const TimeLabel& label) {
    return AnsiToWide(std::string_view(label.text, strnlen(label.text, sizeof label.text)));
}

}  // namespace qrb
