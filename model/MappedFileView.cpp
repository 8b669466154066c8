// POSIX implementation of FileView: mmap of the whole file, and an exclusive advisory lock so that
// a file open in one window cannot be opened again (in this process or another) until it is closed.
#include "model/FileView.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrb {

bool FileView::CopyOut(uint64_t offset, void* out, size_t length) const {
    if (!Contains(offset, length)) return false;
    if (length) std::memcpy(out, Data() + offset, length);
    return true;
}

namespace {

class MappedFileView final : public FileView {
public:
    ~MappedFileView() override { Close(); }

    bool Open(const std::string& path) override {
        Close();
        struct stat info{};
        if (::stat(path.c_str(), &info) != 0) return Fail(errno);
        if (!S_ISREG(info.st_mode)) return Fail(EISDIR);
        // A file without the owner's write permission is read-only, for root as well.
        if (!(info.st_mode & S_IWUSR)) return Fail(EACCES);
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return Fail(errno);
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            Close();
            return Fail(error);
        }
        if (::fstat(fd_, &info) != 0) {
            int error = errno;
            Close();
            return Fail(error);
        }
        size_ = uint64_t(info.st_size);
        Map();
        return true;
    }

    void Close() override {
        Unmap();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        size_ = 0;
    }

    bool IsOpen() const override { return fd_ >= 0; }
    const uint8_t* Data() const override { return view_; }
    uint8_t* MutableData() override { return view_; }
    uint64_t Size() const override { return size_; }
    int LastError() const override { return lastError_; }

    bool Extend(uint64_t bytes) override {
        if (fd_ < 0) return Fail(EBADF);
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
        if (::msync(view_, size_t(size_), MS_SYNC) != 0) return Fail(errno);
        return true;
    }

private:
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
        void* view = ::mmap(nullptr, size_t(size_), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (view == MAP_FAILED) return Fail(errno);
        view_ = static_cast<uint8_t*>(view);
        return true;
    }

    void Unmap() {
        if (view_) ::munmap(view_, size_t(size_));
        view_ = nullptr;
    }

    int fd_ = -1;
    uint8_t* view_ = nullptr;
    uint64_t size_ = 0;
    int lastError_ = 0;
};

}  // namespace

std::unique_ptr<FileView> MakeMappedFileView() { return std::make_unique<MappedFileView>(); }

}  // namespace qrb
