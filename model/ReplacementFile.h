#pragma once
// Every file the program writes (exports, pictures, PDF pages, the settings file) is written beside
// its target under a temporary name and renamed over the target only when it is complete. A
// cancelled or failed write leaves an earlier file at the target as it was, and a crash at any
// moment leaves either the earlier file or the new one whole: the temporary file reaches the disk
// before the rename, and the rename before the commit answers.
//
// A symbolic link at the target is followed: the link stays and the file it names is replaced.
// The new file keeps the earlier file's permission bits. A history file held open by a recording
// (of this process, or a recording window of another instance) is never replaced.
//
// Use: Create(); write the temporary file (Write(), the Descriptor(), or a library that opens
// TemporaryPath() itself); Commit(). Anything but a successful Commit() removes the temporary file.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qrb {

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates an empty temporary file in the folder of the file the target names; false with the
    // reason in Error(): among others EBUSY for a history file that a recording holds open, EISDIR
    // for a folder, ELOOP for links that never end.
    bool Create();
    // The file that will be replaced: the target with its symbolic links followed.
    const std::string& ResolvedTarget() const { return resolved_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // The temporary file, open for writing until Commit() or Discard(); -1 before Create().
    int Descriptor() const { return fd_; }
    // Appends bytes to the temporary file; false with the reason in Error().
    bool Write(const void* bytes, size_t length);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Gives the temporary file the earlier file's permission bits, flushes it to disk, renames it
    // over the target and flushes the folder. On failure the temporary file is removed (a failure
    // after the rename leaves the new file in place) and Error() says why.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    const std::string& Error() const { return error_; }
    // The system's error code behind Error(); 0 while nothing failed.
    int ErrorNumber() const { return errorNumber_; }
    // The refusal of a target that a recording holds open (ErrorNumber() is then EBUSY).
    bool TargetIsOpenRecording() const { return targetOpen_; }

private:
    bool Fail(int error);
    bool CheckTargetNotOpen();

    std::string target_;
    std::string resolved_;
    std::string temporary_;
    int fd_ = -1;
    bool keepMode_ = false;
    unsigned mode_ = 0;
    std::string error_;
    int errorNumber_ = 0;
    bool targetOpen_ = false;
    bool committed_ = false;
};

// The whole of `bytes` written to `path` through a replacement file; false with the reason in
// `error` and the system's code in `errorNumber` (both optional).
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         int* errorNumber = nullptr);

// The steps of a commit that make it durable, in the order they run.
enum class CommitStep { SyncFile, Rename, SyncFolder };
// Called before each step with the path it concerns (the temporary file, the target, the folder);
// an answer other than 0 makes the step fail with that error code. Tests watch the order with it
// and make a step fail. Returns the previous hook.
using CommitStepHook = std::function<int(CommitStep step, const std::string& path)>;
CommitStepHook SetCommitStepHook(CommitStepHook hook);

}  // namespace qrb
