#pragma once
// What the history layout readers share: the part being read, the check rule of headers and
// trailers, the time conversion and the fitting of a segment into the bytes that hold it.
// ReadHistory (HistoryReaders.cpp) chooses one reader per part.
#include <cstdint>

#include "model/ByteReader.h"
#include "model/Recording.h"

namespace qrb::history {

// Times a linear header leaves unset read 0x7FFFFFFF or more.
constexpr uint32_t kUnsetEndTime = 0x7FFFFFFF;

struct HistoryInput {
    Recording& recording;
    HistoryStore& store;
    ByteReader bytes;  // the history part, clipped to the end of the file

    uint64_t Size() const { return bytes.size(); }
    // A recorder's wall-clock seconds as UTC seconds.
    static int64_t FromPartTime(uint32_t partTime) { return int64_t(partTime) - TimeZoneBias(partTime); }
};

// A header or trailer of `length` bytes at `offset` whose last byte is its check: accepted when
// the 8-bit sum of all its bytes is 0 (two's complement) or 0xFF (one's complement). A range
// that does not lie wholly inside the part never passes.
bool CheckHolds(const ByteReader& bytes, uint64_t offset, uint64_t length);

// Records from start to end at interval, both ends included: (end - start) / interval + 1
// truncated; 0 when the interval is unusable or end lies before start.
uint64_t CountFromTimes(int64_t start, int64_t end, double interval);

// Records of `recordLength` bytes that fit in `bytes` bytes (contiguous, or in 512-byte pages).
uint64_t RecordCapacity(uint64_t bytes, uint32_t recordLength, bool paged);

// Keeps a segment inside the `capacity` records its bytes hold: the count is cut to the
// capacity and the end time to the last record that exists, so that no time of the segment maps
// to a record past its bytes. Records lie from the segment's start onwards.
void FitToCapacity(HistorySegment& segment, uint64_t capacity);

// Appends a segment that holds at least one record; false when the store is full (the caller
// stops reading). A segment without records is not kept: it would end the building of runs.
bool AppendIfAny(HistoryStore& store, const HistorySegment& segment);

// The layout readers. Each fills the store's fields and segments; completing is left to the
// caller. False means the part cannot be read (load result 2).
bool ReadHdv2001(HistoryInput& in);
bool ReadHdv2000(HistoryInput& in);
bool ReadHdv1000(HistoryInput& in);
bool ReadHdv0002(HistoryInput& in);
bool ReadHdv0001(HistoryInput& in);
bool ReadHdv0000(HistoryInput& in);
bool ReadHdxv100(HistoryInput& in);
bool ReadDtdv100(HistoryInput& in);

}  // namespace qrb::history
