// The one way the program writes a file: beside the target, flushed to disk before it is renamed
// over the target and the folder flushed after; the earlier file's permission bits kept; a
// symbolic link followed (the link stays); a history file a recording holds refused; any failure,
// a full file system included, leaving the earlier file as it was and nothing else behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/Recording.h"
#include "model/ReplacementFile.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/SmallFileSystem.h"

namespace qrb {

// Failures name the step.
void PrintTo(CommitStep step, std::ostream* os) {
    *os << (step == CommitStep::SyncFile ? "SyncFile" : step == CommitStep::Rename ? "Rename" : "SyncFolder");
}

namespace {

using test::TempDir;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
}

unsigned ModeOf(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool IsLink(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Watches the commit's steps, and makes one of them fail when asked.
class WatchedSteps {
public:
    explicit WatchedSteps(std::optional<CommitStep> failing = std::nullopt) {
        previous_ = SetCommitStepHook([this, failing](CommitStep step, const std::string& path) {
            steps.emplace_back(step, path);
            return failing == step ? EIO : 0;
        });
    }
    ~WatchedSteps() { SetCommitStepHook(std::move(previous_)); }
    std::vector<std::pair<CommitStep, std::string>> steps;

private:
    CommitStepHook previous_;
};

unsigned Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(ReplacementFileTest, FlushesTheFileRenamesThenFlushesTheFolder) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteText(target, "earlier");
    WatchedSteps watched;
    ReplacementFile file(target);
    ASSERT_TRUE(file.Create()) << file.Error();
    const std::string temporary = file.TemporaryPath();
    EXPECT_EQ(std::filesystem::path(temporary).parent_path(), std::filesystem::path(dir.path()));
    ASSERT_TRUE(file.Write("new contents"));
    EXPECT_EQ(Contents(target), "earlier");  // nothing replaced before the commit
    ASSERT_TRUE(file.Commit()) << file.Error();
    const std::vector<std::pair<CommitStep, std::string>> expected = {
        {CommitStep::SyncFile, temporary}, {CommitStep::Rename, target}, {CommitStep::SyncFolder, dir.path()}};
    EXPECT_EQ(watched.steps, expected);
    EXPECT_EQ(Contents(target), "new contents");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"out.txt"});
}

// What the new file keeps of the earlier one: its permission bits, and the symbolic links that
// lead to it.
struct KeptCase {
    const char* name;
    // Prepares the folder and answers the path written to and the file that must hold the result.
    std::function<std::pair<std::string, std::string>(const TempDir&)> prepare;
    unsigned mode;  // the result's permission bits; 0: a new file's (0666 less the umask)
    std::vector<std::string> links;  // paths that must still be links
};

class ReplacementKeeps : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ReplacementKeeps, ModeAndLinks) {
    const KeptCase& c = GetParam();
    TempDir dir;
    const auto [written, result] = c.prepare(dir);
    ASSERT_TRUE(ReplaceFileContents(written, "replaced"));
    EXPECT_EQ(Contents(result), "replaced");
    EXPECT_EQ(ModeOf(result), c.mode ? c.mode : 0666 & ~Umask());
    for (const std::string& link : c.links) EXPECT_TRUE(IsLink(dir.File(link))) << link;
    // Nothing but the files the case made: no temporary file is left.
    for (const std::string& name : FilesIn(dir.path())) EXPECT_NE(name.front(), '.') << name;
}

std::pair<std::string, std::string> Earlier(const TempDir& dir, unsigned mode) {
    const std::string path = dir.File("data.xlsx");
    WriteText(path, "earlier");
    ::chmod(path.c_str(), mode);
    return {path, path};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementKeeps,
    ::testing::Values(
        KeptCase{"newFile", [](const TempDir& d) { return std::pair{d.File("new.pdf"), d.File("new.pdf")}; }, 0, {}},
        KeptCase{"earlier0640", [](const TempDir& d) { return Earlier(d, 0640); }, 0640, {}},
        KeptCase{"earlierReadOnly", [](const TempDir& d) { return Earlier(d, 0444); }, 0444, {}},
        KeptCase{"earlierExecutable", [](const TempDir& d) { return Earlier(d, 0750); }, 0750, {}},
        KeptCase{"linkToAFile",
                 [](const TempDir& d) {
                     Earlier(d, 0604);
                     std::filesystem::create_symlink("data.xlsx", d.File("link.xlsx"));
                     return std::pair{d.File("link.xlsx"), d.File("data.xlsx")};
                 },
                 0604, {"link.xlsx"}},
        KeptCase{"linkToALinkInAnotherFolder",
                 [](const TempDir& d) {
                     std::filesystem::create_directory(d.File("real"));
                     WriteText(d.File("real/data.xlsx"), "earlier");
                     ::chmod(d.File("real/data.xlsx").c_str(), 0600);
                     std::filesystem::create_symlink("real/data.xlsx", d.File("inner"));
                     std::filesystem::create_symlink(d.File("inner"), d.File("outer"));
                     return std::pair{d.File("outer"), d.File("real/data.xlsx")};
                 },
                 0600, {"inner", "outer"}},
        KeptCase{"linkToAFileNotThereYet",
                 [](const TempDir& d) {
                     std::filesystem::create_symlink("later.png", d.File("link.png"));
                     return std::pair{d.File("link.png"), d.File("later.png")};
                 },
                 0, {"link.png"}}),
    [](const auto& info) { return info.param.name; });

// Every refusal and failure: the earlier file stays as it was and no temporary file is left.
struct FailureCase {
    const char* name;
    std::optional<CommitStep> failingStep;
    std::function<std::string(const TempDir&)> target;  // the path written to
    int error;
    bool replaced;  // a failure after the rename leaves the new file in place
};

class ReplacementFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReplacementFails, SaysWhyAndLeavesTheEarlierFile) {
    const FailureCase& c = GetParam();
    TempDir dir;
    WriteText(dir.File("kept.txt"), "earlier");
    const std::string target = c.target(dir);
    WatchedSteps watched(c.failingStep);
    ReplacementFile file(target);
    const bool written = file.Create() && file.Write("new") && file.Commit();
    EXPECT_EQ(written, c.error == 0);
    EXPECT_EQ(file.ErrorNumber(), c.error);
    if (c.error) {
        EXPECT_FALSE(file.Error().empty());
    }
    if (target == dir.File("kept.txt")) {
        EXPECT_EQ(Contents(target), c.replaced || c.error == 0 ? "new" : "earlier");
    }
    for (const std::string& name : FilesIn(dir.path())) EXPECT_NE(name.front(), '.') << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementFails,
    ::testing::Values(
        FailureCase{"control", std::nullopt, [](const TempDir& d) { return d.File("kept.txt"); }, 0, true},
        FailureCase{"fileNotFlushed", CommitStep::SyncFile, [](const TempDir& d) { return d.File("kept.txt"); }, EIO, false},
        FailureCase{"notRenamed", CommitStep::Rename, [](const TempDir& d) { return d.File("kept.txt"); }, EIO, false},
        FailureCase{"folderNotFlushed", CommitStep::SyncFolder, [](const TempDir& d) { return d.File("kept.txt"); }, EIO,
                    true},
        FailureCase{"missingFolder", std::nullopt, [](const TempDir& d) { return d.File("none/out.txt"); }, ENOENT, false},
        FailureCase{"folder", std::nullopt, [](const TempDir& d) { return d.path(); }, EISDIR, false},
        FailureCase{"linkLoop", std::nullopt,
                    [](const TempDir& d) {
                        std::filesystem::create_symlink("b", d.File("a"));
                        std::filesystem::create_symlink("a", d.File("b"));
                        return d.File("a");
                    },
                    ELOOP, false}),
    [](const auto& info) { return info.param.name; });

// A history file a recording holds open, under its own name or through a link, is never replaced.
TEST(ReplacementFileTest, RefusesAFileARecordingHoldsOpen) {
    TempDir dir;
    const std::vector<uint8_t> bytes = BuildQuinmorFile("X", {});
    const std::string path = dir.Write("open.QRB", bytes);
    std::filesystem::create_symlink("open.QRB", dir.File("link.QRB"));
    for (FileAccess access : {FileAccess::Edit, FileAccess::Read}) {
        Recording recording;
        ASSERT_EQ(LoadRecording(recording, path, access), LoadResult::Loaded);
        for (const std::string& target : {path, dir.File("link.QRB")}) {
            ReplacementFile file(target);
            EXPECT_FALSE(file.Create()) << target;
            EXPECT_EQ(file.ErrorNumber(), EBUSY);
            EXPECT_TRUE(file.TargetIsOpenRecording());
        }
    }
    EXPECT_EQ(test::ReadFileBytes(path), bytes);
    // Closed, it is a file like any other.
    EXPECT_TRUE(ReplaceFileContents(path, "free"));
}

// A file system that fills up while the file is written: the write fails with ENOSPC, the
// earlier file stays whole, and the room the temporary file took is given back.
TEST(ReplacementFileTest, AFullFileSystemKeepsTheEarlierFile) {
    test::SmallFileSystem small(64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << small.Refusal();
    const std::string target = small.File("kept.bin");
    WriteText(target, "earlier");
    ReplacementFile file(target);
    ASSERT_TRUE(file.Create());
    const std::string big(256 * 1024, 'x');
    EXPECT_FALSE(file.Write(big));
    EXPECT_EQ(file.ErrorNumber(), ENOSPC);
    file.Discard();
    EXPECT_EQ(Contents(target), "earlier");
    EXPECT_EQ(FilesIn(small.path()), std::vector<std::string>{"kept.bin"});
    EXPECT_TRUE(ReplaceFileContents(target, "fits"));
}

}  // namespace
}  // namespace qrb
