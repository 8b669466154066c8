#include "model/ReplacementFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace qrb {

namespace {

constexpr int kNameAttempts = 100;
// A name stays within the 255 bytes a folder entry may have.
constexpr size_t kNameBytesKept = 200;

// ".<target name>.<six letters>": hidden, and plainly the target's while it is written.
std::string TemporaryName(const std::filesystem::path& target, std::mt19937& random) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "." + target.filename().string().substr(0, kNameBytesKept) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::path folder = target.parent_path();
    return (folder.empty() ? std::filesystem::path(".") : folder).append(name).string();
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

bool ReplacementFile::Fail(int error) {
    errorNumber_ = error;
    error_ = std::error_code(error, std::generic_category()).message();
    return false;
}

bool ReplacementFile::Create() {
    std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(target_, random);
        // 0666 and the process's umask, as any new file of the user's gets.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
}

bool ReplacementFile::Commit() {
    if (temporary_.empty()) return Fail(ENOENT);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int error = errno;
        Discard();
        return Fail(error);
    }
    committed_ = true;
    temporary_.clear();
    return true;
}

void ReplacementFile::Discard() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace qrb
