// Writing mode of the container: a new Quinmor-kind file, written part by part, each part closed
// by its directory entry.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "model/Container.h"

namespace qrb {

// Any earlier output is closed first, so its open part gets its directory entry. Clearing parts
// keeps FindPart's duplicate check to this output's parts only.
bool ContainerFile::CreateOutput(const std::string& outputPath) {
    if (output >= 0) CloseOutput();
    output = ::open(outputPath.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
    if (output < 0) {
        lastError = errno;
        return false;
    }
    path = outputPath;
    outputSize_ = 0;
    parts.clear();
    currentPart = nullptr;
    return true;
}

// The loop retries short writes and EINTR. A write that returns 0 is reported as EIO. outputSize_
// counts every byte written, which gives the offsets of parts and entries.
bool ContainerFile::WriteOutput(const void* bytes, size_t length) {
    if (output < 0) {
        lastError = EBADF;
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t written = ::write(output, at, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            lastError = written < 0 ? errno : EIO;
            return false;
        }
        at += written;
        length -= size_t(written);
        outputSize_ += uint64_t(written);
    }
    return true;
}

// Closing the open part first puts its entry between that part's data and the new part's. A name
// holds 1 to 9 characters, the stored limit, and must be unique.
bool ContainerFile::BeginPart(std::string_view name) {
    if (!ClosePart()) return false;
    if (name.empty() || name.size() > 9 || FindPart(name)) {
        lastError = EINVAL;
        return false;
    }
    if (outputSize_ > UINT32_MAX) {
        lastError = EFBIG;
        return false;
    }
    CQRBXDocPart& part = AppendPart(name, uint32_t(outputSize_), 0, 0);
    part.closed = false;
    currentPart = &part;
    return true;
}

bool ContainerFile::AppendToPart(const void* bytes, size_t length) {
    if (!currentPart) {
        lastError = EINVAL;
        return false;
    }
    // Part sizes are 32-bit in the directory, so growth past UINT32_MAX is refused.
    if (uint64_t(currentPart->size) + length > UINT32_MAX) {
        lastError = EFBIG;
        return false;
    }
    if (!WriteOutput(bytes, length)) return false;
    currentPart->size += uint32_t(length);
    return true;
}

// The entry is the 4-byte size, the 10-byte name, a zero byte and a check byte that makes the 16
// bytes sum to zero mod 256. ReadQuinmor requires that sum. For example, a byte sum of 0x37 gives
// a check of 0xC9.
bool ContainerFile::ClosePart() {
    if (!currentPart) return true;
    uint8_t entry[kDirectoryEntrySize] = {};
    std::memcpy(entry, &currentPart->size, 4);
    std::memcpy(entry + 4, currentPart->name, sizeof currentPart->name);
    uint8_t sum = 0;
    for (size_t i = 0; i < 15; ++i) sum = uint8_t(sum + entry[i]);
    entry[15] = uint8_t(-sum);
    currentPart->check = entry[15];
    currentPart->entryPosition = uint32_t(outputSize_);
    if (!WriteOutput(entry, sizeof entry)) return false;
    currentPart->closed = true;
    currentPart = nullptr;
    return true;
}

// The close always runs and output becomes -1 even after a failure. Only the first error stays in
// lastError.
bool ContainerFile::CloseOutput() {
    if (output < 0) return true;
    bool ok = ClosePart();
    if (ok && ::fsync(output) != 0) {
        lastError = errno;
        ok = false;
    }
    if (::close(output) != 0 && ok) {
        lastError = errno;
        ok = false;
    }
    output = -1;
    return ok;
}

}  // namespace qrb
