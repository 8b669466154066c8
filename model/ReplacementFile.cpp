#include "model/ReplacementFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "model/FileView.h"

namespace qrb {

namespace {

constexpr int kNameAttempts = 100;
// A name stays within the 255 bytes a folder entry may have.
constexpr size_t kNameBytesKept = 200;
// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

CommitStepHook& StepHook() {
    static CommitStepHook hook;
    return hook;
}

// The hook's answer for a step, or 0 to go on with it.
int Hooked(CommitStep step, const std::string& path) { return StepHook() ? StepHook()(step, path) : 0; }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// ".<target name>.<six letters>": hidden, and plainly the target's while it is written.
std::string TemporaryName(const std::filesystem::path& target, std::mt19937& random) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "." + target.filename().string().substr(0, kNameBytesKept) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return (FolderOf(target) / name).string();
}

// The file a path names once its symbolic links are followed; a link to a file that does not
// exist yet names that file. 0, or the error.
int FollowLinks(const std::string& path, std::string& resolved) {
    std::filesystem::path at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info{};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = at.string();
            return 0;
        }
        std::error_code error;
        std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return error.value();
        at = next.is_absolute() ? next : FolderOf(at) / next;
    }
    return ELOOP;
}

// Whether another process holds the file as a recording window does: an exclusive lock.
bool LockedByARecordingWindow(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not block
    if (fd < 0) return false;
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

bool WriteAll(int fd, const void* bytes, size_t length, int& error) {
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t written = ::write(fd, at, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {  // a write that takes nothing would never end
            error = written < 0 ? errno : EIO;
            return false;
        }
        at += written;
        length -= size_t(written);
    }
    return true;
}

}  // namespace

CommitStepHook SetCommitStepHook(CommitStepHook hook) { return std::exchange(StepHook(), std::move(hook)); }

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

bool ReplacementFile::Fail(int error) {
    errorNumber_ = error;
    error_ = targetOpen_ ? "the file is open in this program" : std::error_code(error, std::generic_category()).message();
    return false;
}

bool ReplacementFile::CheckTargetNotOpen() {
    if (!IsHeldByARecording(resolved_) && !LockedByARecordingWindow(resolved_)) return true;
    targetOpen_ = true;
    return Fail(EBUSY);
}

bool ReplacementFile::Create() {
    Discard();
    if (int error = FollowLinks(target_, resolved_); error != 0) return Fail(error);
    struct stat earlier{};
    if (::stat(resolved_.c_str(), &earlier) == 0) {
        if (S_ISDIR(earlier.st_mode)) return Fail(EISDIR);
        if (!CheckTargetNotOpen()) return false;
        keepMode_ = S_ISREG(earlier.st_mode);
        mode_ = earlier.st_mode & 07777;
    }
    std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(resolved_, random);
        // 0666 and the process's umask, as any new file of the user's gets; the earlier file's
        // bits come at the commit, so that a library may still open the file by its name.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
}

bool ReplacementFile::Write(const void* bytes, size_t length) {
    if (fd_ < 0) return Fail(EBADF);
    int error = 0;
    return WriteAll(fd_, bytes, length, error) || Fail(error);
}

bool ReplacementFile::Commit() {
    if (fd_ < 0) return Fail(ENOENT);
    // A recording may have opened the target while the file was written.
    struct stat now{};
    if (::stat(resolved_.c_str(), &now) == 0 && !CheckTargetNotOpen()) {
        Discard();
        return false;
    }
    auto failed = [this](int error) {
        Discard();
        return Fail(error);
    };
    if (keepMode_ && ::fchmod(fd_, mode_) != 0) return failed(errno);
    if (int error = Hooked(CommitStep::SyncFile, temporary_); error != 0) return failed(error);
    if (::fsync(fd_) != 0) return failed(errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return failed(errno);
    if (int error = Hooked(CommitStep::Rename, resolved_); error != 0) return failed(error);
    if (std::rename(temporary_.c_str(), resolved_.c_str()) != 0) return failed(errno);
    committed_ = true;
    temporary_.clear();
    // The rename itself reaches the disk with the folder.
    const std::string folder = FolderOf(resolved_).string();
    if (int error = Hooked(CommitStep::SyncFolder, folder); error != 0) return Fail(error);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Fail(errno);
    // A file system that cannot flush a folder (EINVAL) keeps its renames as it can.
    int error = ::fsync(folderFd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(folderFd);
    return error == 0 || Fail(error);
}

void ReplacementFile::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error, int* errorNumber) {
    ReplacementFile file(path);
    const bool written = file.Create() && file.Write(bytes) && file.Commit();
    if (error) *error = written ? std::string() : file.Error();
    if (errorNumber) *errorNumber = written ? 0 : file.ErrorNumber();
    return written;
}

}  // namespace qrb
