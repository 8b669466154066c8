// POSIX implementation of FileView: mmap of the whole file. A file opened for editing is held with
// an exclusive advisory lock, so that a file open in one window cannot be opened for editing again
// (in this process or another) until it is closed; a file opened for reading takes no lock.
#include "model/FileView.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qrb {

bool FileView::CopyOut(uint64_t offset, void* out, size_t length) const {
    if (!Contains(offset, length)) return false;
    if (length) std::memcpy(out, Data() + offset, length);
    return true;
}

namespace {

// The files this process holds open, by device and inode.
using FileId = std::pair<dev_t, ino_t>;

class OpenFiles {
public:
    void Add(FileId id) {
        std::lock_guard lock(mutex_);
        ids_.insert(id);
    }
    void Remove(FileId id) {
        std::lock_guard lock(mutex_);
        if (auto at = ids_.find(id); at != ids_.end()) ids_.erase(at);
    }
    bool Holds(FileId id) {
        std::lock_guard lock(mutex_);
        return ids_.count(id) > 0;
    }

private:
    std::mutex mutex_;
    std::multiset<FileId> ids_;
};

// Never destroyed: a file view held by another static object may close after exit has begun.
OpenFiles& Registry() {
    static OpenFiles& files = *new OpenFiles;
    return files;
}

class MappedFileView final : public FileView {
public:
    ~MappedFileView() override { Close(); }

    bool Open(const std::string& path, FileAccess access) override {
        Close();
        struct stat info{};
        if (::stat(path.c_str(), &info) != 0) return Fail(errno);
        if (!S_ISREG(info.st_mode)) return Fail(EISDIR);
        fd_ = access == FileAccess::Edit ? OpenForEditing(path, info) : OpenForReading(path);
        if (fd_ < 0) return Fail(errno);
        if (access == FileAccess::Edit && !Lock()) return FailOpen();
        if (::fstat(fd_, &info) != 0) return FailOpen();
        size_ = uint64_t(info.st_size);
        file_ = {info.st_dev, info.st_ino};
        Registry().Add(file_);
        open_ = true;
        Map();
        // A file that is only read needs its descriptor no longer than its mapping does: many
        // linked files stay open without holding a descriptor each.
        if (access == FileAccess::Read) ::close(std::exchange(fd_, -1));
        return true;
    }

    void Close() override {
        Unmap();
        if (fd_ >= 0) ::close(fd_);
        if (open_) Registry().Remove(file_);
        open_ = false;
        fd_ = -1;
        size_ = 0;
        writable_ = false;
    }

    bool IsOpen() const override { return open_; }
    bool IsWritable() const override { return fd_ >= 0 && writable_; }
    const uint8_t* Data() const override { return view_; }
    uint8_t* MutableData() override { return writable_ ? view_ : nullptr; }
    uint64_t Size() const override { return size_; }
    int LastError() const override { return lastError_; }

    bool Extend(uint64_t bytes) override {
        if (fd_ < 0) return Fail(EBADF);
        if (!writable_) return Fail(EROFS);
        uint64_t oldSize = size_;
        Unmap();
        if (!Grow(oldSize, bytes)) {
            int error = errno;
            if (::ftruncate(fd_, off_t(oldSize)) == 0) size_ = oldSize;
            Map();
            return Fail(error);
        }
        size_ = oldSize + bytes;
        if (!Map()) {
            int error = lastError_;
            if (::ftruncate(fd_, off_t(oldSize)) == 0) size_ = oldSize;
            Map();
            return Fail(error);
        }
        return true;
    }

    bool Flush() override {
        if (!view_) return Fail(EINVAL);
        if (!writable_) return Fail(EROFS);
        if (::msync(view_, size_t(size_), MS_SYNC) != 0) return Fail(errno);
        return true;
    }

private:
    // Read-write when the owner's write permission is set (for root as well: a file without it is
    // read-only) and the system lets the user write it; read-only otherwise.
    int OpenForEditing(const std::string& path, const struct stat& info) {
        writable_ = false;
        if (info.st_mode & S_IWUSR) {
            int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) {
                writable_ = true;
                return fd;
            }
            if (errno != EACCES && errno != EROFS && errno != EPERM && errno != ETXTBSY) return -1;
        }
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }

    // Without touching the access time where the system lets this user ask for that.
    int OpenForReading(const std::string& path) {
        writable_ = false;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME);
        if (fd < 0 && errno == EPERM) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd;
    }

    // The exclusive lock of a window's file. Some shares lock only files open for writing: a
    // read-only file there is shown without the lock rather than not at all; a file another window
    // holds is refused.
    bool Lock() {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        return !writable_ && errno != EWOULDBLOCK && errno != EINTR;
    }

    bool FailOpen() {
        int error = errno;
        Unmap();
        ::close(std::exchange(fd_, -1));
        writable_ = false;
        return Fail(error);
    }

    // Reserves the new bytes on disk, so that writing into them through the mapping can never
    // fault on a full disk; file systems without reservation grow the file sparsely instead.
    bool Grow(uint64_t oldSize, uint64_t bytes) {
        int error = ::posix_fallocate(fd_, off_t(oldSize), off_t(bytes));
        if (error == 0) return true;
        if (error != EOPNOTSUPP && error != EINVAL) {
            errno = error;
            return false;
        }
        return ::ftruncate(fd_, off_t(oldSize + bytes)) == 0;
    }

    bool Fail(int error) {
        lastError_ = error;
        return false;
    }

    bool Map() {
        if (fd_ < 0 || size_ == 0) return false;
        const int protection = writable_ ? PROT_READ | PROT_WRITE : PROT_READ;
        void* view = ::mmap(nullptr, size_t(size_), protection, MAP_SHARED, fd_, 0);
        if (view == MAP_FAILED) return Fail(errno);
        view_ = static_cast<uint8_t*>(view);
        return true;
    }

    void Unmap() {
        if (view_) ::munmap(view_, size_t(size_));
        view_ = nullptr;
    }

    int fd_ = -1;
    bool open_ = false;
    bool writable_ = false;
    FileId file_{};
    uint8_t* view_ = nullptr;
    uint64_t size_ = 0;
    int lastError_ = 0;
};

}  // namespace

std::unique_ptr<FileView> MakeMappedFileView() { return std::make_unique<MappedFileView>(); }

bool IsHeldByARecording(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && Registry().Holds({info.st_dev, info.st_ino});
}

}  // namespace qrb
