// The three container kinds: recognition, part lists, the KOVUX extension part, the loader's
// routing and the file's opening rules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "model/RowSet.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/HistoryFixtures.h"
#include "tests/fixtures/RecordingFiles.h"

namespace qrb {
namespace {

using test::FullKovuxFile;
using test::FullKovuxPlan;
using test::ReadFileBytes;
using test::TempDir;

// Returns `size` bytes that start with `text` and are zero everywhere else, so short brand strings
// sit in a file of the exact length under test; `size` must be at least the text's length.
std::vector<uint8_t> Bytes(std::string_view text, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// One recognition case: the bytes written as the file and the brand `Recognise` is expected to
// report.
struct BrandCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* brand;  // "" = not recognised
};

class Recognition : public ::testing::TestWithParam<BrandCase> {};

// Every case's file opens, because opening never depends on the contents. `Recognise` returns
// true, and sets `parsed`, exactly when the case expects a brand, and `brand` must then equal it;
// otherwise it stays empty.
TEST_P(Recognition, ByTheFirstBytes) {
    const BrandCase& c = GetParam();
    TempDir dir;
    ContainerFile file;
    ASSERT_TRUE(file.Open(dir.Write("f.QRB", c.bytes)));
    // An empty expected brand converts to false, meaning not recognised.
    EXPECT_EQ(file.Recognise(), *c.brand != 0);
    EXPECT_EQ(file.parsed, *c.brand != 0);
    EXPECT_EQ(file.brand, c.brand);
}

// The short cases mark the length limits: a 31-byte KOVUX file and a 31-byte Quinmor file are
// refused, and WYLT needs "WYLTHISDATA" in a file of at least 256 bytes, so 255 is refused. The
// last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recognition,
    ::testing::Values(BrandCase{"kovux", Bytes("KOVUX\0QRBV20", 96), "KOVUX"},
                      BrandCase{"kovuxWithoutItsZero", Bytes("KOVUXY", 96), ""},
                      BrandCase{"kovuxTooShort", Bytes("KOVUX", 31), ""},
                      BrandCase{"quinmor", Bytes("Quinmor", 32), "Quinmor"},
                      BrandCase{"quinmorTooShort", Bytes("Quinmor", 31), ""},
                      BrandCase{"wylt", Bytes("WYLTHISDATA", 256), "WYLT"},
                      BrandCase{"wyltWithoutHisdata", Bytes("WYLTXISDATA", 256), ""},
                      BrandCase{"wyltTooShort", Bytes("WYLTHISDATA", 255), ""},
                      BrandCase{"sevenBytes", Bytes("Quinmo", 7), ""},
                      BrandCase{"empty", {}, ""},
                      BrandCase{"foreign", Bytes("PK\3\4", 4096), ""}),
    [](const auto& info) { return info.param.name; });

// A Quinmor file is a 32-byte header and then, for each part, its data followed by its 16-byte
// directory entry. The walk lists the parts in the order they lie in the file.
TEST(Quinmor, DirectoryWalkListsPartsInFileOrder) {
    TempDir dir;
    // Each part is filled with its own byte value, so a read can show which part it came from.
    std::vector<uint8_t> config(100, 1), history(300, 2), other(7, 3);
    ContainerFile file;
    ASSERT_TRUE(file.Open(dir.Write("q.QRB", BuildQuinmorFile("QCMV30", {{"Config", config},
                                                                          {"HistData", history},
                                                                          {"ExtraLongName", other}}))));
    ASSERT_TRUE(file.Recognise());
    ASSERT_EQ(file.parts.size(), 3u);
    const CQRBXDocPart* c = file.PartAt(0);
    const CQRBXDocPart* h = file.PartAt(1);
    const CQRBXDocPart* x = file.PartAt(2);
    EXPECT_EQ(c->Name(), "Config");
    EXPECT_EQ(c->dataOffset, 32u);
    EXPECT_EQ(c->size, 100u);
    // 132 = 32 + 100: the Config entry follows its 100 data bytes.
    EXPECT_EQ(c->entryPosition, 132u);
    EXPECT_EQ(h->Name(), "HistData");
    // 148 = 132 + 16: the next part's data starts just after the previous 16-byte entry.
    EXPECT_EQ(h->dataOffset, 148u);
    EXPECT_EQ(x->Name(), "ExtraLong");  // cut to 9 characters
    EXPECT_EQ(file.FindPart("HistData"), h);
    // A name that is only a prefix of a stored name matches nothing.
    EXPECT_EQ(file.FindPart("Hist"), nullptr);
    EXPECT_EQ(file.FindPart("ExtraLongName"), x);  // looked up by its stored form
    // An index past the last part gives nullptr rather than failing.
    EXPECT_EQ(file.PartAt(3), nullptr);
    uint8_t byte = 0;
    // Offset 299 is the last byte of the 300-byte part, so the read returns one byte of fill value
    // 2.
    EXPECT_EQ(file.ReadPart(*h, 299, 1, &byte), 1u);
    EXPECT_EQ(byte, 2);
    // A read that would cross the end returns 0, not a short count.
    EXPECT_EQ(file.ReadPart(*x, 0, 100, &byte), 0u);  // passes the end of the file
}

// The `true` flag gives that part's entry a failing check. When the last entry fails, nothing is
// listed. When the middle one fails, only C survives. So the walk starts at the file's end, goes
// backwards, and drops everything before the first bad entry.
TEST(Quinmor, BadChecksEndTheWalk) {
    TempDir dir;
    std::vector<uint8_t> a(10, 1), b(20, 2), c(30, 3);
    ContainerFile last, middle;
    ASSERT_TRUE(last.Open(dir.Write("last.QRB", BuildQuinmorFile("X", {{"A", a}, {"B", b}, {"C", c, true}}))));
    ASSERT_TRUE(last.Recognise());
    EXPECT_TRUE(last.parts.empty());
    ASSERT_TRUE(middle.Open(dir.Write("mid.QRB", BuildQuinmorFile("X", {{"A", a}, {"B", b, true}, {"C", c}}))));
    ASSERT_TRUE(middle.Recognise());
    ASSERT_EQ(middle.parts.size(), 1u);
    EXPECT_EQ(middle.PartAt(0)->Name(), "C");
}

// An entry appended to a valid file claims 1000 bytes of data. That would start before the 32-byte
// header, since the whole file before it is far shorter.
TEST(Quinmor, EntryReachingBeforeTheHeaderEndsTheWalk) {
    TempDir dir;
    ByteImage image;
    image.Bytes(0, BuildQuinmorFile("X", {{"A", std::vector<uint8_t>(10, 1)}}));
    size_t entry = image.size();
    // The entry gets a size, a 10-byte name and a check over its first 15 bytes at byte 15. This
    // leaves the impossible size as the only thing wrong with it.
    image.U32(entry, 1000).Text(entry + 4, "Huge", 10).Check(entry + 15, entry, 15);
    ContainerFile file;
    ASSERT_TRUE(file.Open(dir.Write("q.QRB", image.bytes)));
    ASSERT_TRUE(file.Recognise());
    // Because the walk stops at that entry, part A, which lies before it, is dropped too.
    EXPECT_TRUE(file.parts.empty());
}

// One valid part and its entry are placed so that their offsets exceed 32 bits. Parts are then
// refused as a whole rather than listed at truncated offsets.
TEST(Quinmor, DirectoryBeyondFourGibibytesListsNoParts) {
    TempDir dir;
    ByteImage tail;  // a valid part and entry placed past 4 GiB in a sparse file
    tail.Bytes(0, BuildQuinmorFile("X", {{"Config", std::vector<uint8_t>(10, 7)}}));
    // These are the bytes after the 32-byte header: Config's 10 data bytes and its entry.
    std::vector<uint8_t> part(tail.bytes.begin() + 32, tail.bytes.end());
    std::string path = dir.Write("big.QRB", BuildQuinmorFile("X", {}));
    // Extending the file to UINT32_MAX + 100 pushes everything appended afterwards beyond any
    // offset a 32-bit value can hold.
    ASSERT_EQ(::truncate(path.c_str(), off_t(UINT32_MAX) + 100), 0);
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    std::fwrite(part.data(), 1, part.size(), f);
    std::fclose(f);
    ContainerFile file;
    ASSERT_TRUE(file.Open(path) && file.Recognise());
    EXPECT_TRUE(file.parts.empty());  // rather than parts at offsets cut to 32 bits
}

// The only part has a failing entry. The file therefore has no parts, yet it still loads as an
// empty recording.
TEST(Quinmor, FileWithoutPartsLoadsEmpty) {
    TempDir dir;
    Recording r;
    std::string path = dir.Write("q.QRB", BuildQuinmorFile("X", {{"A", std::vector<uint8_t>(5, 1), true}}));
    EXPECT_EQ(LoadRecording(r, path), LoadResult::Loaded);
    EXPECT_TRUE(r.loaded);
    // The recording keeps only the file's own name, not the temporary directory.
    EXPECT_EQ(r.fileName, "q.QRB");
    // -1 means the history holds no samples.
    EXPECT_EQ(r.history.FirstSample(), -1);
}

// Each listed slot gets 40 + slot bytes, all equal to the slot number; for example, slot 3 gets 43
// bytes of 3.
KovuxFileSpec KovuxWithSlots(std::initializer_list<int> slots) {
    KovuxFileSpec plan;
    plan.configTag = "QCMV30";
    for (int slot : slots) plan.slots[size_t(slot)] = std::vector<uint8_t>(size_t(40 + slot), uint8_t(slot));
    return plan;
}

// KOVUX parts are named by their slot number in decimal, and empty slots are left out. Slot 3's
// data follows the 96-byte header and the 40 bytes of slot 0 and 41 of slot 1; the empty slot 2
// takes no space.
TEST(Kovux, SlotTableListsPartsByNumber) {
    TempDir dir;
    ContainerFile file;
    ASSERT_TRUE(file.Open(dir.Write("k.QRB", BuildKovuxFile(KovuxWithSlots({0, 1, 3, 5, 6})))));
    ASSERT_TRUE(file.Recognise());
    std::vector<std::string> names;
    for (const CQRBXDocPart& p : file.parts) names.emplace_back(p.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "3", "5", "6"}));
    EXPECT_EQ(file.FindPart("3")->dataOffset, 96u + 40 + 41);
    EXPECT_EQ(file.FindPart("3")->size, 43u);
}

// Recognising a KOVUX file that lacks slot 6 opened for editing appends a 1296-byte zero part at
// the old end. It records that part's offset at byte 56 and its size at byte 88, and a second open
// must not append again.
TEST(Kovux, MissingExtensionPartIsAppendedOnce) {
    TempDir dir;
    std::vector<uint8_t> original = BuildKovuxFile(KovuxWithSlots({0, 1, 2, 3, 4, 5}));
    std::string path = dir.Write("k.QRB", original);
    {
        // The scope closes the file before its bytes are read back.
        ContainerFile file;
        ASSERT_TRUE(file.Open(path) && file.Recognise());
        const CQRBXDocPart* ext = file.FindPart("6");
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(ext->dataOffset, original.size());
        EXPECT_EQ(ext->size, 1296u);
    }
    std::vector<uint8_t> grown = ReadFileBytes(path);
    ASSERT_EQ(grown.size(), original.size() + 1296);
    ByteReader bytes(grown.data(), grown.size());
    EXPECT_EQ(bytes.U32(56), original.size());
    EXPECT_EQ(bytes.U32(88), 1296u);
    // Everything else is as it was, and the new bytes are zero.
    grown[56] = grown[57] = grown[58] = grown[59] = grown[88] = grown[89] = 0;
    // Only two bytes of the size field are cleared, because 1296 fits in 16 bits and the other two
    // bytes still match the original.
    EXPECT_TRUE(std::equal(original.begin(), original.end(), grown.begin()));
    // The appended bytes add up to zero, so the new part is all zero bytes.
    EXPECT_EQ(bytes.Sum(original.size(), 1296), 0);
    {
        ContainerFile again;
        ASSERT_TRUE(again.Open(path) && again.Recognise());
        EXPECT_EQ(again.FindPart("6")->dataOffset, original.size());
    }
    // The second open found the appended part and grew nothing.
    EXPECT_EQ(ReadFileBytes(path).size(), original.size() + 1296);
}

// With only 80 bytes, there is no room for the slot table that a 96-byte header holds. The file
// therefore lists no parts and is not given an extension part.
TEST(Kovux, FileWithoutSlotTableHasNoPartsAndStaysAsItIs) {
    TempDir dir;
    std::string path = dir.Write("k.QRB", Bytes("KOVUX\0QRBV20", 80));
    ContainerFile file;
    ASSERT_TRUE(file.Open(path) && file.Recognise());
    EXPECT_TRUE(file.parts.empty());
    EXPECT_EQ(ReadFileBytes(path).size(), 80u);
}

// QRBV01 files have a fixed directory; the labels live at the header's end offset.
class Qrbv01 : public ::testing::Test {
protected:
    // 16'402'312 is 0xFA4788, where part 5 starts; adding its 256 bytes gives the offset where the
    // label part begins.
    static constexpr uint32_t kEnd = 16'402'312 + 256;

    // Builds a header with the brand, the QRBV01 version, the configuration tag and the end offset
    // at byte 28. The file is then truncated or extended with zeros to `size`.
    std::string Make(uint64_t size) {
        ByteImage header;
        header.Text(0, "KOVUX", 6).Text(6, "QRBV01", 8).Text(14, "QAMV10", 10).U32(28, kEnd);
        header.U32(56, 0xDEADBEEF);  // bytes of the configuration part, never rewritten
        std::string path = dir.Write("v01.QRB", header.bytes);
        EXPECT_EQ(::truncate(path.c_str(), off_t(size)), 0);
        return path;
    }

    TempDir dir;
};

// The directory is fixed and needs no walk. Each part runs to the start of the next, so parts 2, 3
// and 4 are each 0x1118 = 4376 bytes and part 0 is 0x400.
TEST_F(Qrbv01, FixedDirectoryAndOneTimeGrowth) {
    std::string path = Make(kEnd);
    {
        ContainerFile file;
        ASSERT_TRUE(file.Open(path) && file.Recognise());
        std::vector<std::pair<std::string, uint32_t>> parts;
        for (const CQRBXDocPart& p : file.parts) parts.emplace_back(std::string(p.Name()), p.dataOffset);
        EXPECT_EQ(parts, (std::vector<std::pair<std::string, uint32_t>>{{"0", 0x20},
                                                                         {"1", 0x420},
                                                                         {"2", 0xFA1440},
                                                                         {"3", 0xFA2558},
                                                                         {"4", 0xFA3670},
                                                                         {"5", 0xFA4788},
                                                                         {"6", kEnd}}));
        // 0xFA1020 = 0xFA1440 - 0x420: part 1 ends where part 2 starts.
        EXPECT_EQ(file.FindPart("1")->size, 0xFA1020u);
        EXPECT_EQ(file.FindPart("5")->size, 256u);
        EXPECT_EQ(file.FindPart("6")->size, 1296u);
    }
    // The first editing open grew the file by 1296 bytes for the label part; the second must leave
    // it at that size.
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(uint64_t(info.st_size), kEnd + 1296u);
    {
        ContainerFile again;
        ASSERT_TRUE(again.Open(path) && again.Recognise());
    }
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(uint64_t(info.st_size), kEnd + 1296u);
    ByteReader header(ReadFileBytes(path).data(), 64);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Growth writes nothing at byte 56. In a slot-table KOVUX file that byte holds slot 6's
    // offset, but here it is configuration data.
    EXPECT_EQ(ByteReader(bytes.data(), 64).U32(56), 0xDEADBEEFu);
}

// In a file of exactly kEnd bytes opened for reading, no label bytes exist and the file may not
// grow, so slot 6 is absent.
TEST_F(Qrbv01, ShortFileOnlyReadGetsNoLabelPartAndDoesNotGrow) {
    std::string path = Make(kEnd);
    ContainerFile file;
    ASSERT_TRUE(file.Open(path, FileAccess::Read) && file.Recognise());
    EXPECT_EQ(file.FindPart("6"), nullptr);
    EXPECT_EQ(ReadFileBytes(path).size(), kEnd);
}

// A file longer than kEnd already holds the label part, so it is listed without growth. When the
// end offset lies beyond the file, no labels are listed and the file is not extended to reach it.
TEST_F(Qrbv01, LongerFileIsNotGrownAndEndBeyondTheFileGivesNoLabels) {
    std::string longer = Make(kEnd + 5000);
    {
        ContainerFile file;
        ASSERT_TRUE(file.Open(longer) && file.Recognise());
        EXPECT_NE(file.FindPart("6"), nullptr);
    }
    EXPECT_EQ(ReadFileBytes(longer).size(), kEnd + 5000u);
    std::string shorter = Make(kEnd - 10);
    ContainerFile file;
    ASSERT_TRUE(file.Open(shorter) && file.Recognise());
    EXPECT_EQ(file.FindPart("6"), nullptr);
    EXPECT_EQ(file.Size(), kEnd - 10u);
}

// `code120` and `code140` are the two five-character model codes in the WYLT header. `tag` is the
// layout expected from them, and `configSize` is that layout's configuration size.
struct WyltCase {
    const char* code120;
    const char* code140;
    const char* tag;
    uint32_t configSize;
};

class WyltModelCode : public ::testing::TestWithParam<WyltCase> {};

// The configuration part always starts at 32, and its size follows the chosen layout. The 100-byte
// history part comes straight after it.
TEST_P(WyltModelCode, SelectsLayoutAndPartPositions) {
    const WyltCase& c = GetParam();
    TempDir dir;
    ContainerFile file;
    ASSERT_TRUE(file.Open(dir.Write("w.DTD", BuildWyltFile(c.code120, c.code140, std::vector<uint8_t>(c.configSize, 0),
                                                           std::vector<uint8_t>(100, 7)))));
    ASSERT_TRUE(file.Recognise());
    EXPECT_EQ(file.wyltConfigTag, c.tag);
    ASSERT_EQ(file.parts.size(), 2u);
    EXPECT_EQ(file.PartAt(0)->dataOffset, 32u);
    EXPECT_EQ(file.PartAt(0)->size, c.configSize);
    EXPECT_EQ(file.PartAt(1)->dataOffset, 32u + c.configSize);
    EXPECT_EQ(file.PartAt(1)->size, 100u);
}

// QAMV1 in either field gives QAMV1D, and QAMV4 gives QAMV4D. QBMV1 with QAMV3 gives QAMV2D, but
// QBMV9 with XXXXX gives QBMV1D with 224 bytes. Codes such as ZZZZZ fall back to QAMV2D with 864
// bytes.
INSTANTIATE_TEST_SUITE_P(Cases, WyltModelCode,
                         ::testing::Values(WyltCase{"QAMV1", "", "QAMV1D", 736}, WyltCase{"", "QAMV1", "QAMV1D", 736},
                                           WyltCase{"QBMV1", "QAMV3", "QAMV2D", 864},
                                           WyltCase{"", "QAMV2", "QAMV2D", 864}, WyltCase{"", "QAMV4", "QAMV4D", 864},
                                           WyltCase{"", "QAGL7", "QAMV2D", 864}, WyltCase{"", "QAMV9", "QAMV2D", 864},
                                           WyltCase{"QBMV9", "XXXXX", "QBMV1D", 224},
                                           WyltCase{"QAME5", "", "QAMV1D", 736},
                                           WyltCase{"ZZZZZ", "ZZZZZ", "QAMV2D", 864}));

// A file open in a recording window opens in no other window, but it can be read; a missing file
// or a folder opens in neither way.
TEST(Opening, HeldFilesOpenOnlyForReadingAndMissingOnesNotAtAll) {
    TempDir dir;
    std::string path = dir.Write("q.QRB", BuildQuinmorFile("X", {}));
    Recording first;
    // The first load opens for editing and holds the file for as long as `first` lives.
    ASSERT_EQ(LoadRecording(first, path), LoadResult::Loaded);
    EXPECT_FALSE(first.IsReadOnly());
    Recording second;
    EXPECT_EQ(LoadRecording(second, path), LoadResult::NotOpened);
    EXPECT_FALSE(second.loaded);
    // EWOULDBLOCK is the error a file held by another opener gives when the open does not wait.
    EXPECT_EQ(second.container.lastError, EWOULDBLOCK);
    Recording reader;
    // Reading needs no hold, so it succeeds while `first` still holds the file, and the recording
    // is read-only.
    EXPECT_EQ(LoadRecording(reader, path, FileAccess::Read), LoadResult::Loaded);
    EXPECT_TRUE(reader.IsReadOnly());

    // Both a missing name and the directory itself fail in either access mode.
    for (FileAccess access : {FileAccess::Edit, FileAccess::Read}) {
        Recording missing;
        EXPECT_EQ(LoadRecording(missing, dir.File("none.QRB"), access), LoadResult::NotOpened);
        EXPECT_EQ(LoadRecording(missing, dir.path(), access), LoadResult::NotOpened);
    }
}

// A file is only read when a command only reads it, and when the user may not write it (mode 444,
// for root as well): it loads, not a byte, its size nor its modification time changes (a KOVUX file
// gets no label part, a damaged label header is not reset, a short QRBV01 file does not grow), and
// every label change is refused as read-only where the file could hold labels.
struct ReadOnlyCase {
    const char* name;
    // Builds the file's bytes.
    std::vector<uint8_t> (*file)();
    // The error every one of the four label operations must report.
    LabelError refusal;
    int labels;  // labels read
};

// The second parameter chooses how the file is kept from writes. True sets mode 0444 and loads for
// editing; false leaves the file writable and loads it for reading only.
class ReadOnlyFile : public ::testing::TestWithParam<std::tuple<ReadOnlyCase, bool>> {};

// This full KOVUX file lacks slot 6, and an editing load would normally append one.
std::vector<uint8_t> KovuxWithoutLabelPart() {
    KovuxFileSpec plan = FullKovuxPlan();
    plan.slots[6].reset();
    return BuildKovuxFile(plan);
}
// The label part's header fails its check, so no label is read, and a read-only load must not
// reset it.
std::vector<uint8_t> KovuxWithDamagedLabelHeader() {
    KovuxFileSpec plan = FullKovuxPlan();
    test::ExtensionPartSpec labels;
    labels.labels = {{1'700'000'000, "kept"}};
    labels.damagedCheck = true;
    plan.slots[6] = test::BuildExtensionPart(labels);
    return BuildKovuxFile(plan);
}

TEST_P(ReadOnlyFile, LoadsAndStaysAsItIs) {
    const auto& [c, userMayNotWrite] = GetParam();
    TempDir dir;
    const std::vector<uint8_t> bytes = c.file();
    const std::string path = dir.Write("f.QRB", bytes);
    if (userMayNotWrite) {
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    }
    struct stat before{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        Recording r;
        // A load that is not fatal counts here, whether or not it is exactly `Loaded`. A 0444 file
        // opened for editing must still load, as read-only.
        ASSERT_FALSE(LoadResultIsFatal(LoadRecording(r, path, userMayNotWrite ? FileAccess::Edit : FileAccess::Read)));
        EXPECT_TRUE(r.IsReadOnly());
        EXPECT_EQ(r.labels.count, c.labels);
        const std::vector<LabelDraft> drafts = {{1'700'000'000, u"new"}};
        LabelError add = LabelError::None, remove = LabelError::None, clear = LabelError::None, replace = LabelError::None;
        EXPECT_FALSE(AddLabel(r, 1'700'000'000, u"new", &add));
        EXPECT_FALSE(RemoveLabel(r, 0, &remove));
        EXPECT_FALSE(ClearLabels(r, &clear));
        EXPECT_FALSE(ReplaceLabels(r, drafts, &replace));
        // Every operation is refused with the same error, and none may change the file.
        for (LabelError error : {add, remove, clear, replace}) EXPECT_EQ(error, c.refusal);
    }
    struct stat after{};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

// Quinmor and WYLT files have no place for labels, so they report `NoLabelPart`. KOVUX files
// report `ReadOnly` even without a label part, because one could be added.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyFile,
    ::testing::Combine(
        ::testing::Values(ReadOnlyCase{"quinmor", test::QuinmorRecordingFile, LabelError::NoLabelPart, 0},
                          ReadOnlyCase{"wylt", test::WyltRecordingFile, LabelError::NoLabelPart, 0},
                          ReadOnlyCase{"kovuxWithLabels", FullKovuxFile, LabelError::ReadOnly, 1},
                          ReadOnlyCase{"kovuxWithoutLabelPart", KovuxWithoutLabelPart, LabelError::ReadOnly, 0},
                          ReadOnlyCase{"kovuxDamagedLabelHeader", KovuxWithDamagedLabelHeader, LabelError::ReadOnly, 0}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Mode444" : "OnlyRead");
    });

// Destroying `first` releases its hold, so a second editing load succeeds.
TEST(Opening, ClosingReleasesTheFile) {
    TempDir dir;
    std::string path = dir.Write("q.QRB", BuildQuinmorFile("X", {}));
    {
        Recording first;
        ASSERT_EQ(LoadRecording(first, path), LoadResult::Loaded);
    }
    Recording again;
    EXPECT_EQ(LoadRecording(again, path), LoadResult::Loaded);
}


// Loading into a recording that already holds a full file must reset every field the first load
// set.
TEST(Opening, ASecondLoadStartsFromACleanState) {
    TempDir dir;
    Recording r;
    // The full file has history, one alarm, an accumulation report and one label, so each reset
    // below is a real change.
    ASSERT_EQ(LoadRecording(r, dir.Write("full.QRB", FullKovuxFile())), LoadResult::Loaded);
    ASSERT_GT(r.history.SegmentCount(), 0);
    ASSERT_EQ(r.alarms.count, 1);
    ASSERT_TRUE(r.accumReport.loaded);
    ASSERT_EQ(r.labels.count, 1);

    // A file with no part the loader reads: nothing of the first file may remain.
    ASSERT_EQ(LoadRecording(r, dir.Write("empty.QRB", BuildQuinmorFile("X", {{"Notes", {1, 2, 3}}}))),
              LoadResult::Loaded);
    EXPECT_EQ(r.fileName, "empty.QRB");
    EXPECT_EQ(r.container.brand, "Quinmor");
    EXPECT_EQ(r.container.parts.size(), 1u);
    EXPECT_EQ(r.config.channelCount, 0);
    EXPECT_EQ(r.config.configTag[0], 0);
    EXPECT_EQ(r.channels[0].tag[0], 0);
    EXPECT_EQ(r.channels[0].rangeHigh, 0);
    EXPECT_EQ(r.history.part, nullptr);
    EXPECT_EQ(r.history.SegmentCount(), 0);
    EXPECT_TRUE(r.history.runs.empty());
    EXPECT_EQ(r.history.FirstSample(), -1);
    EXPECT_EQ(r.history.LastSample(), -1);
    EXPECT_EQ(r.history.historyTag[0], 0);
    EXPECT_EQ(r.history.RecordLength(), 0);
    EXPECT_EQ(r.alarms.count, 0);
    EXPECT_FALSE(r.alarms.loaded);
    EXPECT_FALSE(r.accumReport.loaded);
    EXPECT_EQ(r.accumReport.values[0], 0);
    EXPECT_EQ(r.labels.part, nullptr);
    EXPECT_EQ(r.labels.count, 0);
    int16_t raw = 0;
    // Without history, no sample can be read, not even the newest.
    EXPECT_FALSE(r.history.RawAtSample(0, kNewestSampleNumber, raw));
    RowSet rows;
    rows.SetTimeRange(r.history, 0, INT64_MAX / 4);
    rows.Compute(r.history);
    // A row set over a wide time range finds no rows in an empty history.
    EXPECT_EQ(rows.rowCount, 0);
    LabelError error = LabelError::None;
    EXPECT_FALSE(AddLabel(r, 1'700'000'000, u"x", &error));
    // The Quinmor file has no label part, so adding a label is refused as `NoLabelPart`.
    EXPECT_EQ(error, LabelError::NoLabelPart);

    // A file that does not open leaves no brand or part behind either.
    EXPECT_EQ(LoadRecording(r, dir.File("none.QRB")), LoadResult::NotOpened);
    // A failed open also clears the brand, the parts and the file name left by the previous load.
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.container.brand, "");
    EXPECT_TRUE(r.container.parts.empty());
    EXPECT_EQ(r.fileName, "");
}

// Slot 6 holds 46 bytes and lies at the end of the file. Writing 4 bytes at offset 100 extends the
// file to dataOffset + 104. Reading the file while it is still open shows that the writes have
// already reached it.
TEST(Writing, WritePartGrowsTheFileAndFlushes) {
    TempDir dir;
    std::string path = dir.Write("k.QRB", BuildKovuxFile(KovuxWithSlots({0, 5, 6})));
    size_t before = ReadFileBytes(path).size();
    ContainerFile file;
    ASSERT_TRUE(file.Open(path) && file.Recognise());
    const CQRBXDocPart* ext = file.FindPart("6");
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(file.WritePart(*ext, 0, data, 4), 4u);
    EXPECT_EQ(file.WritePart(*ext, 100, data, 4), 4u);  // past the end: the file grows
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), ext->dataOffset + 104u);
    EXPECT_GT(bytes.size(), before);
    // Byte 101 of the part is data[1], from the second write.
    EXPECT_EQ(bytes[ext->dataOffset + 101], 2);
}

// The loader hands each part to its reader and stops at the first one that fails.
struct RouteCase {
    const char* name;
    std::vector<uint8_t> file;
    LoadResult result;
};

// A 64-byte history part made of two 32-byte header copies, both tagged HDV2000.
std::vector<uint8_t> DamagedHistory() {
    ByteImage h;
    h.Text(0, "HDV2000", 8).Text(32, "HDV2000", 8).Resize(64);
    h.U8(31, 1).U8(63, 1);  // both header copies fail their check
    return h.bytes;
}

// A 4376-byte event part that starts with 3 and has 0x55 at byte 23, which its reader rejects.
std::vector<uint8_t> DamagedEvents() {
    ByteImage e(4376);
    e.U16(0, 3).U8(23, 0x55);
    return e.bytes;
}

class Routing : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routing, ResultOfTheFirstFailingPart) {
    TempDir dir;
    Recording r;
    EXPECT_EQ(LoadRecording(r, dir.Write("f.QRB", GetParam().file)), GetParam().result);
    // `loaded` is set only when the load result is `Loaded`.
    EXPECT_EQ(r.loaded, GetParam().result == LoadResult::Loaded);
}

// Puts the configuration in slot 0, the history in slot 1 and the alarms in slot 3. Empty vectors
// still fill their slots.
KovuxFileSpec KovuxParts(std::string tag, std::vector<uint8_t> config, std::vector<uint8_t> history,
                         std::vector<uint8_t> alarms) {
    KovuxFileSpec plan;
    plan.configTag = std::move(tag);
    plan.slots[0] = std::move(config);
    plan.slots[1] = std::move(history);
    plan.slots[3] = std::move(alarms);
    return plan;
}

// A Quinmor file with no parts loads, and an unknown tag with a Config part is `BadConfig`. A
// damaged history with no configuration is still `BadHistory`, and each event part's name selects
// its own result. The 300-byte WYLT configuration is shorter than the 736 bytes that QAMV1
// selects.
INSTANTIATE_TEST_SUITE_P(
    Cases, Routing,
    ::testing::Values(
        RouteCase{"control", BuildQuinmorFile("QAMV11", {}), LoadResult::Loaded},
        RouteCase{"quinmorUnknownTag", BuildQuinmorFile("QAMV11", {{"Config", std::vector<uint8_t>(4000)}}),
                  LoadResult::BadConfig},
        RouteCase{"quinmorHistoryWithoutConfig", BuildQuinmorFile("X", {{"HistData", DamagedHistory()}}),
                  LoadResult::BadHistory},
        RouteCase{"quinmorAlarms", BuildQuinmorFile("X", {{"AlarmList", DamagedEvents()}}), LoadResult::BadAlarms},
        RouteCase{"quinmorPower", BuildQuinmorFile("X", {{"PowerRecord", DamagedEvents()}}), LoadResult::BadPower},
        RouteCase{"quinmorLog", BuildQuinmorFile("X", {{"SystemLog", DamagedEvents()}}), LoadResult::BadLog},
        RouteCase{"kovuxUnknownTag", BuildKovuxFile(KovuxParts("QAMV11", std::vector<uint8_t>(4000), {}, {})),
                  LoadResult::BadConfig},
        RouteCase{"wyltShortConfig", BuildWyltFile("QAMV1", "", std::vector<uint8_t>(300), {}),
                  LoadResult::BadConfig}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qrb
