// qrbtool over linked files: a read command given the demo week cut into pieces (FILE and
// --link FILE ...) prints what it prints for the reference file that holds the same samples in one
// piece, whatever order the pieces come in; segment writes the joined span as the segment writer
// does from the reference; info lists the files; a link of another configuration is refused and a
// damaged linked file is not loaded, each with its own message and exit code.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "model/DemoRecording.h"
#include "model/SegmentWriter.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/SplitRecording.h"
#include "tests/xlsx/XlsxReader.h"

namespace qrb {
namespace {

using test::TempDir;
using test::Tool;
using test::ToolRun;

// Seconds in a day; the piece spans below are offsets in seconds from the demo week's first sample
// time.
constexpr int64_t kDay = 86400;

// The demo week in two pieces back to back, the first holding its first three days.
class LinkedPieces : public ::testing::Test {
protected:
    // Writes the pieces and the reference once for every test of the suite, so the files must live
    // until TearDownTestSuite; the first piece covers offsets 0 to 3 days less 10 s, and the
    // second starts at exactly 3 days.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        split_ = new test::SplitDemo(test::WriteSplitDemo(*dir_, {{0, 3 * kDay - 10}, {3 * kDay, 7 * kDay - 10}}));
    }
    // Frees the split before the folder it was written into, the reverse of SetUpTestSuite.
    static void TearDownTestSuite() {
        delete split_;
        delete dir_;
    }

    static const test::SplitDemo& Split() { return *split_; }
    static std::string File(const std::string& name) { return dir_->File(name); }
    // An hour on either side of the boundary between the pieces.
    static std::string AroundBoundary(int64_t seconds) {
        return std::to_string(split_->facts.firstTime + 3 * kDay + seconds);
    }
    // The command over the pieces (FILE and --link) in the order given, then its other arguments.
    static std::vector<std::string> OverPieces(const std::vector<std::string>& command, const std::vector<int>& order,
                                               const std::vector<std::string>& rest = {}) {
        // For example, command {rows}, order {1, 0} and rest {--limit, 30} give rows PIECE1 --link
        // PIECE0 --limit 30; at() throws on an order index that names no piece.
        std::vector<std::string> args = command;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i) args.push_back("--link");
            args.push_back(split_->pieces.at(size_t(order[i])));
        }
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }
    // The same command over the single reference file, followed by its options.
    static std::vector<std::string> OverReference(const std::vector<std::string>& command,
                                                  const std::vector<std::string>& rest = {}) {
        std::vector<std::string> args = command;
        args.push_back(split_->reference);
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }

private:
    // Owned by the suite: set in SetUpTestSuite and deleted in TearDownTestSuite.
    static TempDir* dir_;
    static test::SplitDemo* split_;
};

TempDir* LinkedPieces::dir_ = nullptr;
test::SplitDemo* LinkedPieces::split_ = nullptr;

// Commands that print their result: the same bytes over the linked pieces as over the reference.
TEST_F(LinkedPieces, PrintWhatTheReferencePrints) {
    // Two hours centred on the boundary, so these rows, stats and measurements need samples from
    // both pieces.
    const std::string from = AroundBoundary(-3600), to = AroundBoundary(3600);
    // The last measure spans offsets of 3 days less 10 s and 3 days: the first piece's end and the
    // second piece's start.
    const std::vector<std::vector<std::string>> commands = {
        {"rows", "--format", "csv", "--from", from, "--to", to},
        {"rows", "--format", "json", "--desc", "--step", "7", "--from", from, "--to", to},
        {"rows", "--limit", "30"},
        {"stats", "--json", "--from", from, "--to", to},
        {"stats"},
        {"measure", "--a", from, "--b", to},
        {"measure", "--a", from, "--b", to, "--json"},
        {"measure", "--a", AroundBoundary(-10), "--b", AroundBoundary(0), "--json"},
    };
    for (const std::vector<std::string>& command : commands) {
        const std::vector<std::string> options(command.begin() + 1, command.end());
        // The reference runs once per command; both orders of the pieces must print its bytes
        // exactly, with nothing on stderr.
        const ToolRun reference = Tool(OverReference({command[0]}, options));
        ASSERT_EQ(reference.exit, cli::kExitOk) << reference.err;
        for (const std::vector<int>& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
            const ToolRun linked = Tool(OverPieces({command[0]}, order, options));
            std::string name;
            // The trace names the command and the piece given as FILE.
            for (const std::string& word : command) name += word + ' ';
            SCOPED_TRACE(name + "with piece " + std::to_string(order[0]) + " first");
            EXPECT_EQ(linked.exit, cli::kExitOk) << linked.err;
            EXPECT_EQ(linked.err, "");
            EXPECT_EQ(linked.out, reference.out);
        }
    }
}

// Renders two hours on either side of the boundary at 500x300, once from the reference and once
// from the pieces, and compares the images.
TEST_F(LinkedPieces, RenderTheReferencesPixels) {
    const std::vector<std::string> span = {"--width", "500", "--height", "300", "--from", AroundBoundary(-7200),
                                           "--to", AroundBoundary(7200)};
    std::vector<std::string> reference = {"render", Split().reference, File("reference.png")};
    reference.insert(reference.end(), span.begin(), span.end());
    ASSERT_EQ(Tool(reference).exit, cli::kExitOk);
    std::vector<std::string> rest = {File("linked.png")};
    rest.insert(rest.end(), span.begin(), span.end());
    // FILE OUT.png: the output stands after the first file, the link after it.
    std::vector<std::string> linked = {"render", Split().pieces[1], File("linked.png"), "--link", Split().pieces[0]};
    linked.insert(linked.end(), span.begin(), span.end());
    const ToolRun run = Tool(linked);
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    const QImage expected(QString::fromStdString(File("reference.png")));
    const QImage actual(QString::fromStdString(File("linked.png")));
    // Without this check, two images that both failed to load would compare equal.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(actual, expected);
}

// Exports half an hour on either side of the boundary with --step 3, this time with the pieces in
// time order, and compares the first sheet cell by cell.
TEST_F(LinkedPieces, ExportTheReferencesCells) {
    const std::vector<std::string> span = {"--from", AroundBoundary(-1800), "--to", AroundBoundary(1800), "--step", "3"};
    std::vector<std::string> reference = {"xlsx", Split().reference, File("reference.xlsx")};
    reference.insert(reference.end(), span.begin(), span.end());
    ASSERT_EQ(Tool(reference).exit, cli::kExitOk);
    std::vector<std::string> linked = {"xlsx", Split().pieces[0], File("linked.xlsx"), "--link", Split().pieces[1]};
    linked.insert(linked.end(), span.begin(), span.end());
    const ToolRun run = Tool(linked);
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    const std::optional<test::XlsxWorkbook> expected = test::ReadXlsx(File("reference.xlsx"));
    const std::optional<test::XlsxWorkbook> actual = test::ReadXlsx(File("linked.xlsx"));
    ASSERT_TRUE(expected && actual);
    ASSERT_EQ(actual->sheets.size(), expected->sheets.size());
    const test::XlsxSheet& want = expected->sheets.at(0);
    const test::XlsxSheet& got = actual->sheets.at(0);
    ASSERT_GT(want.rowCount, 100);  // the span's rows across the boundary and the header
    ASSERT_EQ(got.rowCount, want.rowCount);
    // Each reference cell must exist in the linked sheet with the same kind, number, text and
    // number format; together with the equal row count, this covers the span.
    for (const auto& [row, cells] : want.rows) {
        for (const auto& [column, cell] : cells) {
            const test::XlsxCell* other = got.Cell(row, column);
            ASSERT_TRUE(other) << row << "," << column;
            EXPECT_EQ(other->isNumber, cell.isNumber) << row << "," << column;
            EXPECT_EQ(other->number, cell.number) << row << "," << column;
            EXPECT_EQ(other->text, cell.text) << row << "," << column;
            EXPECT_EQ(other->numberFormat, cell.numberFormat) << row << "," << column;
        }
    }
}

// Linked files written as one: the bytes the segment writer writes from the reference.
TEST_F(LinkedPieces, SegmentWritesTheReferencesBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> span;
    } cases[] = {
        {"acrossTheBoundary", {"--from", AroundBoundary(-3600), "--to", AroundBoundary(3600)}},
        {"everything", {}},
    };
    // Each case writes the reference's segment and the linked segment to the same two paths,
    // overwriting the files of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reference = {"segment", Split().reference, File("reference-segment.QRB")};
        reference.insert(reference.end(), c.span.begin(), c.span.end());
        const ToolRun expected = Tool(reference);
        ASSERT_EQ(expected.exit, cli::kExitOk) << expected.err;
        std::vector<std::string> linked = {"segment", Split().pieces[1], File("linked-segment.QRB"), "--link",
                                           Split().pieces[0]};
        linked.insert(linked.end(), c.span.begin(), c.span.end());
        const ToolRun run = Tool(linked);
        ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
        const std::vector<uint8_t> want = test::ReadFileBytes(File("reference-segment.QRB"));
        // The size check keeps two empty outputs from passing as equal.
        ASSERT_GT(want.size(), 1000u);
        EXPECT_TRUE(test::ReadFileBytes(File("linked-segment.QRB")) == want);
    }
}

// Three files back to back, given in no order, read as the reference.
TEST(LinkedThree, ReadAsTheReferenceInAnyOrder) {
    TempDir dir;
    // In the order written, the spans are the last, first and middle parts of the week.
    const test::SplitDemo split =
        test::WriteSplitDemo(dir, {{5 * kDay, 7 * kDay - 10}, {0, 2 * kDay - 10}, {2 * kDay, 5 * kDay - 10}});
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"rows", "--format", "csv", "--step", "97"}, std::vector<std::string>{"stats"}}) {
        std::vector<std::string> reference = {command[0], split.reference};
        reference.insert(reference.end(), command.begin() + 1, command.end());
        const ToolRun expected = Tool(reference);
        ASSERT_EQ(expected.exit, cli::kExitOk) << expected.err;
        // FILE is the middle piece, followed by the last and the first as links, so neither FILE
        // nor the link order follows time.
        std::vector<std::string> linked = {command[0], split.pieces[2], "--link", split.pieces[0], "--link",
                                           split.pieces[1]};
        linked.insert(linked.end(), command.begin() + 1, command.end());
        const ToolRun run = Tool(linked);
        EXPECT_EQ(run.exit, cli::kExitOk) << run.err;
        EXPECT_EQ(run.out, expected.out) << command[0];
    }
}

// Runs the tool, expects kExitOk and parses stdout as a JSON object; output that does not parse
// yields an empty object, so the lookups below fail their checks.
QJsonObject InfoJson(const std::vector<std::string>& args) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.exit, cli::kExitOk) << run.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

// The files in time order, given in any order: their own spans, the samples each supplies and
// the seconds an overlap cuts off the earlier one's end.
TEST(LinkedInfo, ListsTheFilesAndTheOverlap) {
    TempDir dir;
    // The pieces overlap by a day: the second ends at 4 days and the first starts at 3.
    const test::SplitDemo split = test::WriteSplitDemo(dir, {{3 * kDay, 7 * kDay - 10}, {0, 4 * kDay}});
    const int64_t base = split.facts.firstTime;
    // The reference lists itself as its only file, untrimmed, spanning the whole week.
    const QJsonObject reference = InfoJson({"info", split.reference, "--json"});
    const QJsonArray referenceFiles = reference["files"].toArray();
    ASSERT_EQ(referenceFiles.size(), 1);
    EXPECT_EQ(referenceFiles[0]["path"].toString().toStdString(), split.reference);
    EXPECT_EQ(referenceFiles[0]["trimmed_seconds"].toInteger(), 0);
    EXPECT_EQ(referenceFiles[0]["first_time"].toInteger(), base);
    EXPECT_EQ(referenceFiles[0]["last_time"].toInteger(), base + 7 * kDay - 10);

    const QJsonObject linked = InfoJson({"info", split.pieces[0], "--link", split.pieces[1], "--json"});
    const QJsonArray files = linked["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    // first and last give each file's own span before trimming; trimmed is what the overlap cuts
    // from the earlier file, kDay + 10 = 86410 s, the figure the text form prints below.
    struct Expected {
        std::string path;
        int64_t first, last, trimmed;
    } expected[] = {
        // Its last day comes from the later file: a day of overlap and the sample at its end.
        {split.pieces[1], base, base + 4 * kDay, kDay + 10},
        {split.pieces[0], base + 3 * kDay, base + 7 * kDay - 10, 0},
    };
    // The files come in time order, although pieces[0], the later one, was given as FILE.
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(files[i]["path"].toString().toStdString(), expected[i].path);
        EXPECT_EQ(files[i]["first_time"].toInteger(), expected[i].first);
        EXPECT_EQ(files[i]["last_time"].toInteger(), expected[i].last);
        EXPECT_EQ(files[i]["trimmed_seconds"].toInteger(), expected[i].trimmed);
    }
    // The two files' samples add up to the reference's count, so the overlap is counted once.
    EXPECT_EQ(files[0]["samples"].toInteger() + files[1]["samples"].toInteger(),
              referenceFiles[0]["samples"].toInteger());
    // The later file loses nothing: its count matches info run on that piece alone.
    const QJsonObject later = InfoJson({"info", split.pieces[0], "--json"});
    EXPECT_EQ(files[1]["samples"], later["files"][0]["samples"]);
    EXPECT_EQ(linked["history"]["totalSamples"], reference["history"]["totalSamples"]);
    EXPECT_EQ(linked["channels"], reference["channels"]);
    EXPECT_EQ(linked["brand"], reference["brand"]);

    const ToolRun text = Tool({"info", split.pieces[1], "--link", split.pieces[0]});
    ASSERT_EQ(text.exit, cli::kExitOk) << text.err;
    // The text form numbers the files from 1 in time order.
    EXPECT_NE(text.out.find("Files:       2 linked\n    1  " + split.pieces[1] + "\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  trimmed 86410 s (overlap with the next file)\n"), std::string::npos) << text.out;
}

// Zero-fills the 17-unit field before copying, so no characters of an older, longer text remain
// after a shorter one.
void SetText(char16_t (&field)[17], std::u16string_view text) {
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy(text.begin(), text.end(), field);
}

// Two copies of one file: every event and label twice, each list merged in time order.
TEST(LinkedInfo, MergesTheEventListsInTimeOrder) {
    // Two builds of the same demo recording, so each event has an equal twin; facts holds the
    // counts of one copy.
    TempDir dir;
    DemoFacts facts;
    const std::string first = dir.Write("a.QRB", BuildDemoRecording(&facts));
    const std::string copy = dir.Write("b.QRB", BuildDemoRecording());
    const QJsonObject info = InfoJson({"info", copy, "--link", first, "--json"});
    struct List {
        const char* key;
        const char* time;
        int count;
    } lists[] = {{"alarms", "time", facts.alarms},
                 {"powerRecords", "offTime", facts.powerFailures},
                 {"systemLog", "time", facts.logEntries}};
    for (const List& list : lists) {
        SCOPED_TRACE(list.key);
        // More than one entry per copy, so each merged list has entries from more than one time to
        // put in order.
        ASSERT_GT(list.count, 1);
        const QJsonObject object = info[list.key].toObject();
        EXPECT_EQ(object["count"].toInteger(), 2 * list.count);
        const QJsonArray entries = object["entries"].toArray();
        ASSERT_EQ(entries.size(), 2 * list.count);
        // LE rather than LT, because the twins share their times.
        for (qsizetype i = 1; i < entries.size(); ++i)
            EXPECT_LE(entries[i - 1][list.time].toInteger(), entries[i][list.time].toInteger()) << i;
    }
    EXPECT_EQ(info["labels"]["count"].toInteger(), 2 * facts.labels);
    EXPECT_TRUE(info["labels"]["bound"].toBool());
    const ToolRun text = Tool({"info", copy, "--link", first});
    EXPECT_NE(text.out.find("Alarms:      " + std::to_string(2 * facts.alarms) + "\n"), std::string::npos) << text.out;
}

// A file that differs from FILE in what linking needs is refused by name, field and channel; the
// control row links.
TEST_F(LinkedPieces, RefuseAFileOfAnotherConfiguration) {
    struct Case {
        const char* name;
        void (*change)(Recording&);
        const char* difference;  // "" for the control row
    } cases[] = {
        {"same", [](Recording&) {}, ""},
        {"unit", [](Recording& r) { SetText(r.channels[3].unit, u"bar"); }, "channel 4 differs in unit"},
        {"tag", [](Recording& r) { SetText(r.channels[0].tag, u"OTHER"); }, "channel 1 differs in tag"},
        {"rangeHigh", [](Recording& r) { r.channels[15].rangeHigh += 1; }, "channel 16 differs in range high"},
        {"decimals", [](Recording& r) { r.channels[1].decimals += 1; }, "channel 2 differs in decimals"},
    };
    // Each case loads the second piece, changes one field, writes the whole recording (INT64_MIN
    // to INT64_MAX) to a new file with the segment writer, and links that file to the first piece.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording other;
        ASSERT_FALSE(LoadResultIsFatal(LoadRecording(other, Split().pieces[1], FileAccess::Read)));
        c.change(other);
        const std::string path = File(std::string("other-") + c.name + ".QRB");
        ASSERT_TRUE(WriteSegment(other, path, INT64_MIN, INT64_MAX).ok);
        const ToolRun run = Tool({"stats", Split().pieces[0], "--link", path, "--json"});
        if (*c.difference == '\0') {
            // The unchanged copy links, which shows that loading and rewriting alone cause no
            // refusal.
            EXPECT_EQ(run.exit, cli::kExitOk) << run.err;
            continue;
        }
        // Channels are numbered from 1 in the message, so channels[3] is reported as channel 4; a
        // refusal prints nothing to stdout and names both files and the difference.
        EXPECT_EQ(run.exit, cli::kExitRefused);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, path + " cannot be linked with " + Split().pieces[0] + ": " + c.difference + "\n");
    }
}

// A damaged file among the linked ones ends the command with its own load message, naming it,
// wherever it stands.
TEST_F(LinkedPieces, NameADamagedFileWithItsLoadMessage) {
    // The truncated case starts from the second piece's real bytes; resize keeps the first 20.
    std::vector<uint8_t> truncated = test::ReadFileBytes(Split().pieces[1]);
    truncated.resize(20);  // cut within the container's header
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"garbage", std::vector<uint8_t>(100, 'x')},
        {"truncated", truncated},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string damaged = dir.Write(std::string(c.name) + ".QRB", c.bytes);
        Recording alone;
        // Each damaged file must fail on its own first; the expected message is the text
        // LoadMessage gives for that result, prefixed by the file's path.
        const LoadResult result = LoadRecording(alone, damaged, FileAccess::Read);
        ASSERT_TRUE(LoadResultIsFatal(result)) << int(result);
        const std::string message = damaged + ": " + cli::LoadMessage(result) + "\n";
        // The damaged file stands as the only link, as FILE, and as the last of two links; segment
        // must also leave no output file behind.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"rows", Split().pieces[0], "--link", damaged, "--limit", "1"},
              std::vector<std::string>{"info", damaged, "--link", Split().pieces[0]},
              std::vector<std::string>{"segment", Split().pieces[0], dir.File("out.QRB"), "--link", Split().pieces[1],
                                       "--link", damaged}}) {
            const ToolRun run = Tool(args);
            EXPECT_EQ(run.exit, cli::kExitNotLoaded) << args[0];
            EXPECT_EQ(run.out, "") << args[0];
            EXPECT_EQ(run.err, message) << args[0];
        }
        // Each case has its own folder, so this sees only what this case's segment run wrote.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.QRB")));
    }
}

// Label changes write into one file: the command takes no linked files.
TEST_F(LinkedPieces, LabelsTakeNoLinkedFiles) {
    // labels rejects --link as an unknown option at the start of stderr; rfind from position 0
    // works as a prefix test.
    const ToolRun run = Tool({"labels", Split().pieces[0], "list", "--link", Split().pieces[1]});
    EXPECT_EQ(run.exit, cli::kExitUsage);
    EXPECT_EQ(run.err.rfind("unknown option --link\n", 0), 0u) << run.err;
    // The same command without --link succeeds, so the refusal comes from the option alone.
    EXPECT_EQ(Tool({"labels", Split().pieces[0], "list"}).exit, cli::kExitOk);
}

}  // namespace
}  // namespace qrb
