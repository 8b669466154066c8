// Time labels in the extension part of a KOVUX file: reading, the reset of a damaged header,
// adding, removing and clearing, refusals, persistence, and that no byte outside the part is
// ever written.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::BuildExtensionPart;
using test::ExtensionPartSpec;
using test::ReadFileBytes;
using test::TempDir;

// A KOVUX file with empty event parts, the given extension part as slot 6 (none: the loader adds
// one) and a slot 7 of marked bytes right behind it, which no operation may touch.
std::vector<uint8_t> KovuxWithLabels(std::optional<std::vector<uint8_t>> extension) {
    // Slots 2, 4 and 5 are the same in every test; only slots 6 and 7 depend on the argument.
    KovuxFileSpec plan;
    plan.configTag = "QDMV24";
    plan.slots[2] = std::vector<uint8_t>(4376, 0);
    plan.slots[4] = std::vector<uint8_t>(4376, 0);
    plan.slots[5] = test::BuildAccumPart({1.0, 2.0});
    // When no extension is given, slot 7 is left unset too, so the marked bytes exist only in
    // files that carry their own extension part.
    if (extension) {
        plan.slots[6] = std::move(extension);
        std::vector<uint8_t> marked(200);
        // The bytes cycle through seven values from 0xA0, none of them zero, so any write that
        // spills past slot 6 changes them.
        for (size_t i = 0; i < marked.size(); ++i) marked[i] = uint8_t(0xA0 + i % 7);
        plan.slots[7] = marked;
    }
    return BuildKovuxFile(plan);
}

// Three labels 600 seconds apart; the middle text is given as raw code-page bytes, which the
// reading test expects back as a two-character UTF-16 text.
ExtensionPartSpec ThreeLabels() {
    ExtensionPartSpec plan;
    plan.labels = {{1'700'000'000, "start"}, {1'700'000'600, "\xce\xc2\xb6\xc8"}, {1'700'001'200, "end"}};
    return plan;
}

// Only the first count entries are taken, so slots past the count are left out here and checked
// one by one where a test needs them zeroed.
std::vector<int64_t> Times(const LabelStore& store) {
    std::vector<int64_t> times;
    for (int i = 0; i < store.count; ++i) times.push_back(store.labels[i].time);
    return times;
}

std::vector<std::u16string> Texts(const LabelStore& store) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < store.count; ++i) texts.push_back(LabelText(store.labels[i]));
    return texts;
}

// Tests call Make and then Load; Load fills partOffset, which Outside and every byte check measure
// from, so neither is meaningful before it.
class Labels : public ::testing::Test {
protected:
    // Every call writes the same name, labels.QRB, and path keeps it for Load and ReadFileBytes.
    std::string Make(std::optional<std::vector<uint8_t>> extension) {
        path = dir.Write("labels.QRB", KovuxWithLabels(std::move(extension)));
        return path;
    }

    // The file without the bytes of the extension part.
    std::vector<uint8_t> Outside(const std::vector<uint8_t>& file) const {
        // 1296 bytes is the whole part: a 16-byte header and 32 records of 40 bytes (16 + 32 × 40
        // = 1296), so everything else, slot 7's marks included, stays in the comparison.
        std::vector<uint8_t> rest(file.begin(), file.begin() + partOffset);
        rest.insert(rest.end(), file.begin() + partOffset + 1296, file.end());
        return rest;
    }

    // Besides loading, this checks that a label part was bound and keeps its data offset for the
    // byte checks.
    void Load(Recording& r) {
        ASSERT_EQ(LoadRecording(r, path), LoadResult::Loaded);
        ASSERT_NE(r.labels.part, nullptr);
        partOffset = r.labels.part->dataOffset;
    }

    TempDir dir;
    std::string path;
    size_t partOffset = 0;
};

// The reported record size of 40 matches the layout the byte checks use: an 8-byte time followed
// by a 32-byte text field.
TEST_F(Labels, ReadFromThePart) {
    ExtensionPartSpec plan = ThreeLabels();
    plan.labels[2].text = std::string(30, 'x');  // cut to 27 bytes when read
    Make(BuildExtensionPart(plan));
    Recording r;
    Load(r);
    EXPECT_EQ(r.labels.count, 3);
    EXPECT_EQ(r.labels.recordSize, 40);
    EXPECT_EQ(Times(r.labels), (std::vector<int64_t>{1'700'000'000, 1'700'000'600, 1'700'001'200}));
    EXPECT_EQ(Texts(r.labels), (std::vector<std::u16string>{u"start", u"温度", std::u16string(27, u'x')}));
}

TEST_F(Labels, HeaderCountBeyond32IsCapped) {
    ExtensionPartSpec plan;
    // Thirty-two records with times 1000 to 1031; the header then claims 40, eight more than the
    // records written.
    for (int i = 0; i < 32; ++i) plan.labels.push_back({1000 + i, "L" + std::to_string(i)});
    plan.count = 40;
    Make(BuildExtensionPart(plan));
    Recording r;
    Load(r);
    // The count is capped at 32 with the 32nd record still read, and a list of 32 is full, so
    // adding is refused.
    EXPECT_EQ(r.labels.count, 32);
    EXPECT_EQ(r.labels.labels[31].time, 1031);
    EXPECT_FALSE(AddLabel(r, 5, u"more"));
}

// A damaged header, or a record size other than 40, resets the list: a fresh header is written
// and the old records stay in the file uncounted.
struct ResetCase {
    // damagedCheck builds a header whose check does not hold; reset says whether the loader must
    // start an empty list.
    const char* name;
    bool damagedCheck;
    uint16_t recordSize;
    bool reset;
};

class LabelHeaderReset : public Labels, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(LabelHeaderReset, DamagedHeaderStartsAnEmptyList) {
    const ResetCase& c = GetParam();
    ExtensionPartSpec plan = ThreeLabels();
    plan.damagedCheck = c.damagedCheck;
    plan.recordSize = c.recordSize;
    std::vector<uint8_t> part = BuildExtensionPart(plan);
    Make(part);
    // The file is taken before any load, so the comparison catches bytes the loader itself writes.
    std::vector<uint8_t> before = ReadFileBytes(path);
    {
        // Loading alone, with no label call, must perform the reset; the Recording ends with this
        // block before the file is read back.
        Recording r;
        Load(r);
        EXPECT_EQ(r.labels.count, c.reset ? 0 : 3);
    }
    std::vector<uint8_t> after = ReadFileBytes(path);
    EXPECT_EQ(Outside(after), Outside(before));
    ByteReader header(after.data() + partOffset, 16);
    if (c.reset) {
        EXPECT_EQ(header.U16(0), 0);
        EXPECT_EQ(header.U16(2), 40);
        EXPECT_EQ(header.Sum(0, 16), 0);
        // Byte 15 is left out: bytes 2 and 3 hold the nonzero size 40 and the whole header must
        // still sum to zero, so the last byte cannot also be zero.
        for (size_t i = 4; i < 15; ++i) EXPECT_EQ(after[partOffset + i], 0) << i;
    }
    // The records themselves are never rewritten by a reset.
    EXPECT_TRUE(std::equal(part.begin() + 16, part.end(), after.begin() + long(partOffset) + 16));
}

// The control has damagedCheck false and size 40 and keeps its three labels; sizes 41 and 0 reset
// the list although the check holds.
INSTANTIATE_TEST_SUITE_P(Cases, LabelHeaderReset,
                         ::testing::Values(ResetCase{"control", false, 40, false},
                                           ResetCase{"damagedCheck", true, 40, true},
                                           ResetCase{"recordSize41", false, 41, true},
                                           ResetCase{"recordSize0", false, 0, true}),
                         [](const auto& info) { return info.param.name; });

// With no extension part in the file, loading creates one and writes a header with record size 40
// and a zero sum before any label is added.
TEST_F(Labels, NewExtensionPartStartsWithAFreshHeader) {
    Make(std::nullopt);
    Recording r;
    Load(r);
    EXPECT_EQ(r.labels.count, 0);
    std::vector<uint8_t> file = ReadFileBytes(path);
    ByteReader header(file.data() + partOffset, 16);
    EXPECT_EQ(header.U16(2), 40);
    EXPECT_EQ(header.Sum(0, 16), 0);
}

// The adds include a negative time and an empty text, both accepted; the Recording closes with its
// block, so the second load reads only what reached the file.
TEST_F(Labels, AddedLabelsPersistAfterCloseAndReopen) {
    Make(std::nullopt);
    {
        Recording r;
        Load(r);
        EXPECT_TRUE(AddLabel(r, 1'700'000'000, u"Start"));
        EXPECT_TRUE(AddLabel(r, 1'700'003'600, u"温度高报"));
        EXPECT_TRUE(AddLabel(r, -5, u""));
        EXPECT_EQ(r.labels.count, 3);
    }
    Recording again;
    Load(again);
    EXPECT_EQ(Times(again.labels), (std::vector<int64_t>{1'700'000'000, 1'700'003'600, -5}));
    EXPECT_EQ(Texts(again.labels), (std::vector<std::u16string>{u"Start", u"温度高报", u""}));
    std::vector<uint8_t> file = ReadFileBytes(path);
    // Records start after the 16-byte header, 40 bytes apart: the second one's time is at 16 + 40
    // = 56 and its text at 56 + 8 = 64, in a 32-byte field.
    ByteReader part(file.data() + partOffset, 1296);
    EXPECT_EQ(part.U16(0), 3);
    EXPECT_EQ(part.Sum(0, 16), 0);
    EXPECT_EQ(part.I64(16 + 40), 1'700'003'600);
    EXPECT_EQ(part.Text(16 + 40 + 8, 32), "\xce\xc2\xb6\xc8\xb8\xdf\xb1\xa8");  // GBK
}

// The label is in the file the moment AddLabel returns: a process killed right after keeps it.
TEST_F(Labels, LabelSurvivesTheProgramBeingKilled) {
    Make(std::nullopt);
    // The child adds one label and ends by SIGKILL, which runs no destructor or exit handler, so
    // the parent's reload sees only what AddLabel already put in the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Recording r;
        bool added = LoadRecording(r, path) == LoadResult::Loaded && AddLabel(r, 4242, u"kill");
        if (added) raise(SIGKILL);
        // Reached only when loading or adding failed; _exit skips the rest of the test body in the
        // child, and a normal exit status makes the parent's WIFSIGNALED check fail.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not add its label";
    Recording r;
    Load(r);
    ASSERT_EQ(r.labels.count, 1);
    EXPECT_EQ(r.labels.labels[0].time, 4242);
    EXPECT_EQ(LabelText(r.labels.labels[0]), u"kill");
}

TEST_F(Labels, RemovingLabel0OfThreeMovesTheOthersDown) {
    Make(BuildExtensionPart(ThreeLabels()));
    std::vector<uint8_t> before = ReadFileBytes(path);
    Recording r;
    Load(r);
    ASSERT_TRUE(RemoveLabel(r, 0));
    EXPECT_EQ(Times(r.labels), (std::vector<int64_t>{1'700'000'600, 1'700'001'200}));
    // Slot 2, now past the count, is zeroed in memory, while in the file that slot, bytes 96 to
    // 135 of the part (16 + 2 × 40), keeps its old bytes, as checked below.
    EXPECT_EQ(r.labels.labels[2].time, 0);
    std::vector<uint8_t> after = ReadFileBytes(path);
    ByteReader part(after.data() + partOffset, 1296);
    EXPECT_EQ(part.U16(0), 2);
    EXPECT_EQ(part.Sum(0, 16), 0);
    // In the file the old second record now starts at 16 and the old third at 56, with its text at
    // 64.
    EXPECT_EQ(part.I64(16), 1'700'000'600);
    EXPECT_EQ(part.I64(56), 1'700'001'200);
    EXPECT_EQ(part.Text(64, 32), "end");
    // The slot after the last record keeps its old bytes.
    EXPECT_TRUE(std::equal(before.begin() + long(partOffset) + 96, before.begin() + long(partOffset) + 136,
                           after.begin() + long(partOffset) + 96));
    EXPECT_EQ(Outside(after), Outside(before));
}

// With three labels, index 3 is one past the last and -1 below the first; both are refused.
TEST_F(Labels, RemoveRefusesABadIndex) {
    Make(BuildExtensionPart(ThreeLabels()));
    Recording r;
    Load(r);
    LabelError error = LabelError::None;
    EXPECT_FALSE(RemoveLabel(r, 3, &error));
    EXPECT_EQ(error, LabelError::NoSuchLabel);
    EXPECT_FALSE(RemoveLabel(r, -1));
    // A valid removal sets the error back to None, overwriting the NoSuchLabel of the first call.
    ASSERT_TRUE(RemoveLabel(r, 2, &error));
    EXPECT_EQ(error, LabelError::None);
    EXPECT_EQ(Texts(r.labels), (std::vector<std::u16string>{u"start", u"温度"}));
}

// Clearing writes only the header; after reopening, the count of 0 alone hides the old records
// still in bytes 16 to 1295 of the part.
TEST_F(Labels, ClearWritesAnEmptyHeader) {
    Make(BuildExtensionPart(ThreeLabels()));
    std::vector<uint8_t> before = ReadFileBytes(path);
    {
        Recording r;
        Load(r);
        ASSERT_TRUE(ClearLabels(r));
        EXPECT_EQ(r.labels.count, 0);
        EXPECT_EQ(r.labels.labels[0].time, 0);
        EXPECT_EQ(r.labels.labels[0].text[0], 0);
    }
    std::vector<uint8_t> after = ReadFileBytes(path);
    EXPECT_TRUE(std::equal(before.begin() + long(partOffset) + 16, before.begin() + long(partOffset) + 1296,
                           after.begin() + long(partOffset) + 16));  // old records stay
    Recording again;
    Load(again);
    EXPECT_EQ(again.labels.count, 0);
}

TEST_F(Labels, The33rdLabelIsRefused) {
    Make(std::nullopt);
    Recording r;
    Load(r);
    // Thirty-two adds fill every slot, the last at time 3100; the file is taken just after, so the
    // refused 33rd must change no byte.
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(AddLabel(r, 100 * i, u"label " + std::u16string(1, char16_t(u'A' + i))));
    std::vector<uint8_t> full = ReadFileBytes(path);
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(r, 9999, u"one too many", &error));
    EXPECT_EQ(error, LabelError::Full);
    EXPECT_EQ(r.labels.count, 32);
    EXPECT_EQ(ReadFileBytes(path), full);
}

struct TextCase {
    const char* name;
    std::u16string text;
    LabelError error;
};

class LabelTextFit : public Labels, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LabelTextFit, TextsThatDoNotFitAreRefusedNotCut) {
    const TextCase& c = GetParam();
    Make(std::nullopt);
    Recording r;
    Load(r);
    std::vector<uint8_t> before = ReadFileBytes(path);
    // The error starts at WriteFailed, which no case expects, so each case shows AddLabel sets it,
    // None on success included.
    LabelError error = LabelError::WriteFailed;
    EXPECT_EQ(AddLabel(r, 77, c.text, &error), c.error == LabelError::None);
    EXPECT_EQ(error, c.error);
    if (c.error == LabelError::None) {
        ASSERT_EQ(r.labels.count, 1);
        EXPECT_EQ(qrb::LabelText(r.labels.labels[0]), c.text);
    } else {
        EXPECT_EQ(r.labels.count, 0);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// The limit is 27 bytes: 27 ASCII letters fit and 28 do not; in GBK each of these Chinese
// characters takes two bytes, so 13 make 26 bytes and fit while 14 make 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelTextFit,
    ::testing::Values(TextCase{"control27Bytes", std::u16string(27, u'a'), LabelError::None},
                      TextCase{"latin28Bytes", std::u16string(28, u'a'), LabelError::TextTooLong},
                      TextCase{"chinese13Characters", u"一二三四五六七八九十甲乙丙", LabelError::None},
                      TextCase{"chinese14Characters", u"一二三四五六七八九十甲乙丙丁", LabelError::TextTooLong},
                      TextCase{"notInTheCodePage", u"smile \U0001F600", LabelError::TextNotEncodable},
                      TextCase{"embeddedNul", std::u16string(u"a\0b", 3), LabelError::TextNotEncodable}),
    [](const auto& info) { return info.param.name; });

// The label manager's OK: the edited list replaces the stored one in one write.
TEST_F(Labels, ReplacingWritesTheNewListInOneGo) {
    Make(BuildExtensionPart(ThreeLabels()));
    std::vector<uint8_t> before = ReadFileBytes(path);
    {
        Recording r;
        Load(r);
        const LabelDraft edited[] = {{1'700'000'000, u"renamed"}, {1'700'001'200, u"结束"}};
        LabelError error = LabelError::WriteFailed;
        // Like error, refused starts at a value the call must overwrite; -1 means no draft was
        // refused.
        int refused = 7;
        ASSERT_TRUE(ReplaceLabels(r, edited, &error, &refused));
        EXPECT_EQ(error, LabelError::None);
        EXPECT_EQ(refused, -1);
        EXPECT_EQ(Times(r.labels), (std::vector<int64_t>{1'700'000'000, 1'700'001'200}));
        EXPECT_EQ(Texts(r.labels), (std::vector<std::u16string>{u"renamed", u"结束"}));
        // Slot 2, past the new count of two, is zeroed in memory.
        EXPECT_EQ(r.labels.labels[2].time, 0);
    }
    std::vector<uint8_t> after = ReadFileBytes(path);
    ByteReader part(after.data() + partOffset, 1296);
    EXPECT_EQ(part.U16(0), 2);
    EXPECT_EQ(part.Sum(0, 16), 0);
    // Record 0's text is at 16 + 8 = 24 and record 1's at 16 + 40 + 8 = 64.
    EXPECT_EQ(part.Text(24, 32), "renamed");
    EXPECT_EQ(part.Text(64, 32), "\xbd\xe1\xca\xf8");  // GBK
    // The record slots after the new list keep their old bytes.
    EXPECT_TRUE(std::equal(before.begin() + long(partOffset) + 96, before.end(), after.begin() + long(partOffset) + 96));
    {
        Recording again;
        Load(again);
        EXPECT_EQ(Texts(again.labels), (std::vector<std::u16string>{u"renamed", u"结束"}));
        // An empty span is a valid list: it stores zero labels, and the reload below still finds
        // none.
        ASSERT_TRUE(ReplaceLabels(again, std::span<const LabelDraft>()));
        EXPECT_EQ(again.labels.count, 0);
    }
    Recording emptied;
    Load(emptied);
    EXPECT_EQ(emptied.labels.count, 0);
}

// One label that cannot be stored refuses the whole list: the file and the store keep the old one.
struct ReplaceCase {
    const char* name;
    std::vector<LabelDraft> labels;
    LabelError error;
    // Index of the first draft that cannot be stored, or -1 when the list is accepted.
    int refused;
};

class LabelReplaceRefusal : public Labels, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(LabelReplaceRefusal, KeepsTheOldList) {
    const ReplaceCase& c = GetParam();
    Make(BuildExtensionPart(ThreeLabels()));
    Recording r;
    Load(r);
    std::vector<uint8_t> before = ReadFileBytes(path);
    LabelError error = LabelError::WriteFailed;
    int refused = 99;
    EXPECT_EQ(ReplaceLabels(r, c.labels, &error, &refused), c.error == LabelError::None);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(refused, c.refused);
    // An accepted list may change the file, so only refusals are compared with the old state.
    if (c.error == LabelError::None) return;
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Texts(r.labels), (std::vector<std::u16string>{u"start", u"温度", u"end"}));
}

// Times run from 0 to n − 1 and every text is "L", so only the count can make such a list fail.
std::vector<LabelDraft> ManyLabels(int n) {
    std::vector<LabelDraft> labels;
    for (int i = 0; i < n; ++i) labels.push_back({i, u"L"});
    return labels;
}

// The refused index is the first bad draft even when later ones are fine, as in secondTooLong; for
// 33 drafts it is 32, the first with no slot left.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelReplaceRefusal,
    ::testing::Values(
        ReplaceCase{"control", {{1, u"a"}, {2, std::u16string(27, u'b')}}, LabelError::None, -1},
        ReplaceCase{"control32", ManyLabels(32), LabelError::None, -1},
        ReplaceCase{"secondTooLong", {{1, u"a"}, {2, std::u16string(28, u'b')}, {3, u"c"}}, LabelError::TextTooLong, 1},
        ReplaceCase{"chineseTooLong", {{1, u"一二三四五六七八九十甲乙丙丁"}}, LabelError::TextTooLong, 0},
        ReplaceCase{"thirdNotInTheCodePage", {{1, u"a"}, {2, u"b"}, {3, u"\U0001F600"}}, LabelError::TextNotEncodable, 2},
        ReplaceCase{"thirtyThree", ManyLabels(33), LabelError::Full, 32}),
    [](const auto& info) { return info.param.name; });

// The load result is not checked; what matters is that no label part is bound and every operation
// is refused without changing the file.
TEST(LabelRefusal, QuinmorAndWyltFilesHaveNoLabelPart) {
    TempDir dir;
    for (const std::vector<uint8_t>& file :
         {BuildQuinmorFile("QCMV30", {{"AccumReport", test::BuildAccumPart({1})}}),
          BuildWyltFile("", "QAMV2", {}, {})}) {
        std::string path = dir.Write("other.QRB", file);
        std::vector<uint8_t> before = ReadFileBytes(path);
        Recording r;
        LoadRecording(r, path);
        EXPECT_EQ(r.labels.part, nullptr);
        LabelError error = LabelError::None;
        EXPECT_FALSE(AddLabel(r, 1, u"x", &error));
        EXPECT_EQ(error, LabelError::NoLabelPart);
        EXPECT_FALSE(RemoveLabel(r, 0));
        EXPECT_FALSE(ClearLabels(r));
        const LabelDraft one[] = {{1, u"x"}};
        EXPECT_FALSE(ReplaceLabels(r, one, &error));
        EXPECT_EQ(error, LabelError::NoLabelPart);
        EXPECT_EQ(r.labels.count, 0);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// A file that cannot be written: the store's container has no view of the file any more.
TEST_F(Labels, FailedWritesLeaveMemoryAndFileUnchanged) {
    Make(BuildExtensionPart(ThreeLabels()));
    Recording r;
    Load(r);
    std::vector<uint8_t> before = ReadFileBytes(path);
    // Open succeeds on the empty file, but with nothing mapped every write the label store makes
    // through this container fails.
    ContainerFile unwritable;
    ASSERT_TRUE(unwritable.Open(dir.Write("empty.QRB", {})));  // open, but nothing mapped
    r.labels.container = &unwritable;
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(r, 5, u"new", &error));
    EXPECT_EQ(error, LabelError::WriteFailed);
    EXPECT_FALSE(RemoveLabel(r, 0, &error));
    EXPECT_EQ(error, LabelError::WriteFailed);
    EXPECT_FALSE(ClearLabels(r, &error));
    EXPECT_EQ(error, LabelError::WriteFailed);
    const LabelDraft replacement[] = {{9, u"new list"}};
    EXPECT_FALSE(ReplaceLabels(r, replacement, &error));
    EXPECT_EQ(error, LabelError::WriteFailed);
    // After four failed writes the list is the loaded one and slot 3, past the count, is still
    // zero, so the failed add changed nothing in memory either.
    EXPECT_EQ(r.labels.count, 3);
    EXPECT_EQ(Texts(r.labels), (std::vector<std::u16string>{u"start", u"温度", u"end"}));
    EXPECT_EQ(r.labels.labels[3].time, 0);
    EXPECT_EQ(ReadFileBytes(path), before);
    // With the recording's own container back, a removal succeeds again.
    r.labels.container = &r.container;
    EXPECT_TRUE(RemoveLabel(r, 0));
}

TEST_F(Labels, OperationsWriteOnlyInsideTheExtensionPart) {
    Make(BuildExtensionPart(ThreeLabels()));
    std::vector<uint8_t> before = ReadFileBytes(path);
    {
        Recording r;
        Load(r);
        // With the three loaded labels, 29 adds fill all 32 slots, each with a 27-byte text, the
        // longest allowed, so every text field is written at its widest.
        for (int i = 0; i < 29; ++i) ASSERT_TRUE(AddLabel(r, 10 * i, std::u16string(27, char16_t(u'a' + i % 26))));
        // Slot 31 is the last while the count is 32; once it and slot 0 are gone the count is 30,
        // and the next add makes 31.
        ASSERT_TRUE(RemoveLabel(r, 31));
        ASSERT_TRUE(RemoveLabel(r, 0));
        ASSERT_TRUE(AddLabel(r, 1, u"最后"));
        ASSERT_TRUE(ClearLabels(r));
        ASSERT_TRUE(AddLabel(r, 2, u"again"));
        std::vector<LabelDraft> full;
        for (int i = 0; i < 32; ++i) full.push_back({i, std::u16string(27, u'z')});
        ASSERT_TRUE(ReplaceLabels(r, full));
        ASSERT_TRUE(ReplaceLabels(r, std::span<const LabelDraft>()));
    }
    std::vector<uint8_t> after = ReadFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Outside(after), Outside(before));
}

// A slot table that lets the extension part share bytes with another part: labels are not bound,
// so opening the file writes nothing and no label can be added.
TEST(LabelBinding, PartOverlappingAnotherPartIsNotUsed) {
    // The part is built with a damaged check, so binding it would make the loader write a fresh
    // header; an unchanged file shows it was not bound.
    std::vector<uint8_t> file = KovuxWithLabels(BuildExtensionPart({.damagedCheck = true}));
    ByteImage image;
    image.bytes = file;
    // Slot k's offset is the U32 at 32 + 4k, so slot 5's is at 52 and slot 6's at 56.
    uint32_t accumOffset = ByteReader(file.data(), file.size()).U32(32 + 4 * 5);
    image.U32(32 + 4 * 6, accumOffset + 8);  // slot 6 now starts inside slot 5
    TempDir dir;
    std::string path = dir.Write("overlap.QRB", image.bytes);
    Recording r;
    ASSERT_EQ(LoadRecording(r, path), LoadResult::Loaded);
    EXPECT_EQ(r.labels.part, nullptr);
    EXPECT_FALSE(AddLabel(r, 1, u"x"));
    EXPECT_EQ(ReadFileBytes(path), image.bytes);
}

// A slot table whose extension part starts inside the container's header (offset 0, or inside the
// slot table): opening the file must not write a fresh label header over the brand or the table.
TEST(LabelBinding, PartInsideTheContainerHeaderIsNotUsed) {
    // Offset 0 is the file's first byte; 40 and 64 lie inside the table that starts at 32.
    for (uint32_t offset : {0u, 40u, 64u}) {
        ByteImage image;
        image.bytes = KovuxWithLabels(BuildExtensionPart({.damagedCheck = true}));
        // The U32 at 64 + 4 × 6 becomes 96 − offset, so offset plus that value is 96 in each case:
        // 0 + 96, 40 + 56, 64 + 32.
        image.U32(32 + 4 * 6, offset).U32(64 + 4 * 6, 96 - offset);  // shares no bytes with a part
        TempDir dir;
        std::string path = dir.Write("header.QRB", image.bytes);
        Recording r;
        ASSERT_EQ(LoadRecording(r, path), LoadResult::Loaded) << offset;
        EXPECT_EQ(r.labels.part, nullptr) << offset;
        EXPECT_FALSE(AddLabel(r, 1, u"x"));
        // The container is closed before the bytes are read back.
        r.container.Close();
        EXPECT_EQ(ReadFileBytes(path), image.bytes) << offset;
    }
}

// A slot-table file whose extension part is smaller than usual holds as many labels as fit.
TEST(LabelBinding, SmallPartHoldsWhatFits) {
    TempDir dir;
    std::string path = dir.Write("small.QRB", KovuxWithLabels(BuildExtensionPart({.size = 100})));
    std::vector<uint8_t> before = ReadFileBytes(path);
    Recording r;
    ASSERT_EQ(LoadRecording(r, path), LoadResult::Loaded);
    ASSERT_NE(r.labels.part, nullptr);
    EXPECT_TRUE(AddLabel(r, 1, u"one"));
    EXPECT_TRUE(AddLabel(r, 2, u"two"));
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(r, 3, u"three", &error));
    EXPECT_EQ(error, LabelError::Full);
    std::vector<uint8_t> after = ReadFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // Bytes from the part's end on, slot 7's marks included, must be unchanged.
    size_t end = r.labels.part->dataOffset + 100;
    EXPECT_TRUE(std::equal(before.begin() + long(end), before.end(), after.begin() + long(end)));
}

}  // namespace
}  // namespace qrb
