#pragma once
// The model's only door to a history file on disk: the whole file mapped read-write,
// bounds-checked copies out, writes that grow the file, flush.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qrb {

class FileView {
public:
    virtual ~FileView() = default;

    // Opens an existing file for reading and writing, held exclusively, and maps it whole.
    // A file that cannot be mapped (an empty one) stays open without a view.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual const uint8_t* Data() const = 0;  // null without a view
    virtual uint8_t* MutableData() = 0;
    virtual uint64_t Size() const = 0;

    // Makes the file `bytes` longer (zero filled) and maps it again; on failure the old
    // length and mapping are restored.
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

}  // namespace qrb
