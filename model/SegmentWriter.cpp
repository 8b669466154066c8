#include "model/SegmentWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "model/ConfigurationImage.h"
#include "model/Recording.h"
#include "model/ReplacementFile.h"

namespace qrb {

namespace {

constexpr char kExportVersion[] = "QRBV30";
constexpr char kExportConfigTag[] = "QGMV100";
constexpr char kExportHistoryTag[] = "HDXV100";
constexpr uint8_t kExportLayoutVersion = 2;
constexpr size_t kHistoryHeaderSize = 32;
constexpr size_t kTrailerSize = 16;

// Records of one source segment that go into a block: `count` records from `first`.
struct Piece {
    int64_t first;
    uint64_t count;
};

// One block of the exported part: records at first, first + interval, … last, without a gap.
struct Block {
    int64_t first;
    int64_t last;
    uint16_t interval;
    uint64_t records;
    std::vector<Piece> pieces;
};

struct Plan {
    std::vector<Block> blocks;  // oldest first, the order they are written in
    std::string refusal;        // non-empty: the span cannot be written
};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The exported layout keeps intervals as whole seconds in 16 bits; any other interval would give
// the samples other times when the file is read again.
bool IsWholeSeconds(double interval) {
    return interval >= 1 && interval <= 65535 && interval == std::floor(interval);
}

std::string IntervalRefusal(double interval) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the record interval of %g s cannot be exported: an exported history file keeps whole-second "
                  "intervals from 1 to 65535 s, and the samples would lose their times",
                  interval);
    return text;
}

// The records of every segment that lie in [startTime, endTime] and in the store's range, oldest
// first. A block goes on into the next segment when that segment's first record follows the
// block's last one at the same interval.
Plan PlanBlocks(const Recording& recording, int64_t startTime, int64_t endTime) {
    Plan plan;
    const HistoryStore& store = recording.history;
    const int64_t bias = TimeZoneBias();
    for (auto run = store.runs.rbegin(); run != store.runs.rend(); ++run) {
        if (run->visibleFirst > run->visibleLast) continue;  // outside the store's range
        int64_t runFrom = std::max(startTime, run->visibleStart);
        int64_t runTo = std::min(endTime, run->visibleEnd);
        if (runFrom > runTo) continue;
        for (auto member = run->members.rbegin(); member != run->members.rend(); ++member) {
            const HistorySegment& s = store.segments[size_t(*member)];
            if (s.count == 0) continue;
            if (!IsWholeSeconds(s.interval)) {
                plan.refusal = IntervalRefusal(s.interval);
                return plan;
            }
            int64_t iv = int64_t(s.interval);
            int64_t lastK = std::min<int64_t>(int64_t(s.count) - 1, FloorDiv(s.endTime - s.startTime, iv));
            int64_t fromK = std::max<int64_t>(0, CeilDiv(runFrom - s.startTime, iv));
            int64_t toK = std::min<int64_t>(lastK, FloorDiv(runTo - s.startTime, iv));
            if (fromK > toK) continue;
            int64_t first = s.startTime + fromK * iv;
            int64_t last = s.startTime + toK * iv;
            if (first + bias < 0 || last + bias > int64_t(UINT32_MAX)) {
                plan.refusal = "the samples' times cannot be written as the file's 32-bit times";
                return plan;
            }
            Piece piece{first, uint64_t(toK - fromK + 1)};
            Block* block = plan.blocks.empty() ? nullptr : &plan.blocks.back();
            if (block && block->interval == iv && block->last + iv == first) {
                block->last = last;
            } else {
                plan.blocks.push_back({first, last, uint16_t(iv), 0, {}});
                block = &plan.blocks.back();
            }
            block->records += piece.count;
            block->pieces.push_back(piece);
        }
    }
    return plan;
}

template <size_t N>
void PutText(std::array<uint8_t, N>& bytes, size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

template <size_t N>
void PutU32(std::array<uint8_t, N>& bytes, size_t offset, uint32_t v) {
    std::memcpy(bytes.data() + offset, &v, 4);
}

template <size_t N>
void PutU16(std::array<uint8_t, N>& bytes, size_t offset, uint16_t v) {
    std::memcpy(bytes.data() + offset, &v, 2);
}

// Makes the 8-bit sum of all bytes 0.
template <size_t N>
void PutCheck(std::array<uint8_t, N>& bytes) {
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < N; ++i) sum = uint8_t(sum + bytes[i]);
    bytes[N - 1] = uint8_t(-sum);
}

// A part time as the recorder writes it: local wall-clock seconds.
uint32_t PartTime(int64_t t) { return uint32_t(t + TimeZoneBias()); }

class Writer {
public:
    Writer(const Recording& recording, const std::string& path, const SegmentProgress& progress)
        : recording_(recording), path_(path), progress_(progress), target_(path) {}

    SegmentWriteResult Write(const Plan& plan) {
        SegmentWriteResult result;
        // A file that a recording holds open (the source included) is refused by the target.
        if (!target_.Create()) return Fail(target_.ErrorNumber(), target_.Error());
        for (const Block& block : plan.blocks) total_ += block.records;
        if (!output_.CreateOutput(target_.TemporaryPath())) return Fail(output_.lastError);
        bool ok = WriteHeader() && output_.BeginPart("Config") && WriteConfiguration() &&
                  output_.BeginPart("HistData") && WriteHistoryHeader(plan);
        for (size_t i = 0; ok && i < plan.blocks.size(); ++i) ok = WriteBlock(plan.blocks[i]);
        ok = ok && output_.ClosePart() && output_.CloseOutput();
        if (!ok) return Fail(output_.lastError ? output_.lastError : EIO);
        if (!target_.Commit()) return Fail(target_.ErrorNumber(), target_.Error());
        result.ok = true;
        result.records = total_;
        result.blocks = uint32_t(plan.blocks.size());
        return result;
    }

private:
    SegmentWriteResult Fail(int error, std::string message = {}) {
        output_.Close();
        target_.Discard();  // a partly written file must not pass for an exported one
        SegmentWriteResult result;
        result.error = error;
        result.message = message.empty() ? std::strerror(error) : std::move(message);
        return result;
    }

    bool WriteHeader() {
        std::array<uint8_t, kContainerHeaderSize> header{};
        PutText(header, 0, "Quinmor");
        PutText(header, 8, kExportVersion);
        PutText(header, 16, kExportConfigTag);
        std::memcpy(output_.quinmorHeader, header.data(), header.size());
        return output_.WriteOutput(header.data(), header.size());
    }

    bool WriteConfiguration() {
        std::vector<uint8_t> image = ConfigurationImage(recording_);
        image.resize(kConfigurationImageSize, 0);
        return output_.AppendToPart(image.data(), image.size());
    }

    bool WriteHistoryHeader(const Plan& plan) {
        const HistoryStore& store = recording_.history;
        std::array<uint8_t, kHistoryHeaderSize> header{};
        PutText(header, 0, kExportHistoryTag);
        if (!plan.blocks.empty()) {
            PutU32(header, 8, PartTime(plan.blocks.front().first));
            PutU32(header, 12, PartTime(plan.blocks.back().last));
        }
        double interval = std::isfinite(store.interval) ? std::clamp(store.interval, 0.0, 65535.0) : 0.0;
        PutU16(header, 16, uint16_t(interval));
        header[18] = uint8_t(recording_.config.channelCount);
        header[19] = kExportLayoutVersion;
        header[20] = uint8_t(store.recordLength);
        PutCheck(header);
        return output_.AppendToPart(header.data(), header.size());
    }

    bool WriteBlock(const Block& block) {
        const HistoryStore& store = recording_.history;
        const size_t length = store.recordLength;
        std::vector<uint8_t> buffer(length * kMaxRecordsPerCopy);
        for (const Piece& piece : block.pieces) {
            int64_t t = piece.first;
            for (uint64_t left = piece.count; left > 0;) {
                // A record the store cannot give (never for a planned time) is written as zeros,
                // so the block still holds what its trailer says.
                std::fill(buffer.begin(), buffer.end(), 0);
                int n = store.ReadRecordsFrom(t, buffer);
                uint64_t take = n > 0 ? std::min<uint64_t>(uint64_t(n), left) : 1;
                if (!output_.AppendToPart(buffer.data(), size_t(take) * length)) return false;
                t += int64_t(take) * block.interval;
                left -= take;
                written_ += take;
                if (progress_ && !progress_(written_, total_)) {
                    output_.lastError = ECANCELED;
                    return false;
                }
            }
        }
        std::array<uint8_t, kTrailerSize> trailer{};
        PutU32(trailer, 0, PartTime(block.first));
        PutU32(trailer, 4, PartTime(block.last));
        uint64_t bytes = block.records * length;
        if (bytes > UINT32_MAX) {
            output_.lastError = EFBIG;
            return false;
        }
        PutU32(trailer, 8, uint32_t(bytes));
        PutU16(trailer, 12, block.interval);
        PutCheck(trailer);
        return output_.AppendToPart(trailer.data(), trailer.size());
    }

    const Recording& recording_;
    const std::string path_;
    const SegmentProgress& progress_;
    ReplacementFile target_;  // the file being written beside path, renamed over it when complete
    ContainerFile output_;
    uint64_t total_ = 0;
    uint64_t written_ = 0;
};

}  // namespace

SegmentWriteResult WriteSegment(const Recording& recording, const std::string& path, int64_t startTime,
                                int64_t endTime, const SegmentProgress& progress) {
    Plan plan = PlanBlocks(recording, startTime, endTime);
    const uint16_t length = recording.history.recordLength;
    if (plan.refusal.empty() && !plan.blocks.empty() && (length == 0 || length > 255))
        plan.refusal = "records of " + std::to_string(length) + " bytes cannot be exported (1 to 255 bytes)";
    if (!plan.refusal.empty()) {
        SegmentWriteResult refused;
        refused.message = plan.refusal;
        return refused;
    }
    return Writer(recording, path, progress).Write(plan);
}

}  // namespace qrb
