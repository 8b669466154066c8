#pragma once
// The model's only door to a history file on disk: the whole file mapped, bounds-checked copies
// out, and, for a file opened for editing that the user may write, writes that grow the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qrb {

// How a history file is opened.
enum class FileAccess {
    // A recording window's file: held with an exclusive lock (one window per file, and no other
    // instance writes it), read-write when the user may write it, else read-only.
    Edit,
    // A command that only reads: read-only, no lock, so that neither a byte nor a time stamp of
    // the file changes and a file open in the program can be read.
    Read,
};

class FileView {
public:
    virtual ~FileView() = default;

    // Opens an existing regular file and maps it whole. A file that cannot be mapped (an empty
    // one) stays open without a view.
    virtual bool Open(const std::string& path, FileAccess access) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether the open file takes writes: opened for editing, and the user may write it.
    virtual bool IsWritable() const = 0;

    virtual const uint8_t* Data() const = 0;  // null without a view
    virtual uint8_t* MutableData() = 0;       // null without a view or when not writable
    virtual uint64_t Size() const = 0;

    // Makes the file `bytes` longer (zero filled) and maps it again; on failure the old
    // length and mapping are restored. Fails with EROFS when the file is not writable.
    virtual bool Extend(uint64_t bytes) = 0;
    virtual bool Flush() = 0;
    virtual int LastError() const = 0;

    // Copies length bytes at offset when they lie wholly inside the file; else copies nothing.
    bool CopyOut(uint64_t offset, void* out, size_t length) const;
    bool Contains(uint64_t offset, uint64_t length) const {
        return Data() && offset <= Size() && length <= Size() - offset;
    }
};

std::unique_ptr<FileView> MakeMappedFileView();

// Whether a file view of this process holds the file at `path` open (by this name or another name
// of the same file), whatever its access.
bool IsHeldByARecording(const std::string& path);

}  // namespace qrb
