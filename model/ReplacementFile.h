#pragma once
// A file written beside its target under a temporary name and renamed over the target only when
// it is complete, so a cancelled or failed write leaves an earlier file at the target as it was.
#include <string>

namespace qrb {

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates an empty temporary file in the target's folder; false with the reason in Error().
    bool Create();
    const std::string& TemporaryPath() const { return temporary_; }
    // Renames the written temporary file over the target; on failure the temporary file is
    // removed and Error() says why.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    const std::string& Error() const { return error_; }
    // The system's error code behind Error(); 0 while nothing failed.
    int ErrorNumber() const { return errorNumber_; }

private:
    bool Fail(int error);

    std::string target_;
    std::string temporary_;
    std::string error_;
    int errorNumber_ = 0;
    bool committed_ = false;
};

}  // namespace qrb
