// A thousand files link under a descriptor limit of 256: a file that is only read gives its
// descriptor back once mapped, so the linked recording holds none and reads every file. Files
// opened for editing each keep theirs (and their lock); running out of descriptors is then a
// defined failure that leaves none behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "model/LinkedRecording.h"
#include "model/Recording.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/LargeHistoryFile.h"

namespace qrb {
namespace {

constexpr int kFiles = 1000;
constexpr uint32_t kRecords = 10;
constexpr uint32_t kT0 = 1'700'000'000;
constexpr rlim_t kDescriptorLimit = 256;

uint16_t Value(uint32_t sample, int channel) { return uint16_t(sample * 2 + uint32_t(channel)); }

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Lowers the soft limit of open descriptors for its lifetime.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// kFiles files of kRecords one-second records of two channels, back to back: file i holds
// samples i × kRecords … of one recording.
class ThousandFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        paths_ = new std::vector<std::string>;
        for (uint32_t i = 0; i < kFiles; ++i) {
            paths_->push_back(dir_->File("piece" + std::to_string(i) + ".QRB"));
            const uint32_t first = i * kRecords;
            ASSERT_TRUE(test::WriteLinearHistoryFile(paths_->back(), {kT0 + first, kRecords, 2},
                                                     [first](uint32_t k, int c) { return Value(first + k, c); }));
        }
    }
    static void TearDownTestSuite() {
        delete paths_;
        delete dir_;
    }

    static test::TempDir* dir_;
    static std::vector<std::string>* paths_;
};

test::TempDir* ThousandFiles::dir_ = nullptr;
std::vector<std::string>* ThousandFiles::paths_ = nullptr;

TEST_F(ThousandFiles, ReadOnlyLinkHoldsNoDescriptorUnderTheLimit) {
    const int before = OpenDescriptors();
    DescriptorLimit limit(kDescriptorLimit);
    Recording linked;
    const LinkResult result = LoadLinkedRecording(linked, *paths_, FileAccess::Read);
    ASSERT_EQ(result.status, LinkStatus::Linked) << result.path << ": " << int(result.load);
    EXPECT_EQ(OpenDescriptors(), before);
    ASSERT_EQ(linked.linkedFiles.size(), size_t(kFiles));
    const HistoryStore& store = linked.history;
    ASSERT_EQ(int64_t(store.LastSample()) - store.FirstSample() + 1, int64_t(kFiles) * kRecords);
    // The first, a middle and the last sample, each read from its own file's mapping.
    for (uint32_t sample : {0u, kFiles / 2 * kRecords + 3, kFiles * kRecords - 1}) {
        int16_t raw = 0;
        ASSERT_TRUE(store.RawAtTime(1, store.FirstTime() + sample, raw)) << sample;
        EXPECT_EQ(raw, int16_t(Value(sample, 1))) << sample;
    }
}

TEST_F(ThousandFiles, RunningOutOfDescriptorsWhileEditingFailsAndClosesEveryFile) {
    const int before = OpenDescriptors();
    {
        DescriptorLimit limit(kDescriptorLimit);
        Recording linked;
        const LinkResult result = LoadLinkedRecording(linked, *paths_, FileAccess::Edit);
        EXPECT_EQ(result.status, LinkStatus::NotLoaded);
        EXPECT_EQ(result.load, LoadResult::NotOpened);
        EXPECT_FALSE(linked.IsLinked());
        EXPECT_EQ(OpenDescriptors(), before);
    }
    // Every file was let go: each opens for editing again.
    Recording again;
    EXPECT_EQ(LoadRecording(again, paths_->front()), LoadResult::Loaded);
}

}  // namespace
}  // namespace qrb
