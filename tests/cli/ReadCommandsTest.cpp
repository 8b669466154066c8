// qrbtool's read commands only read: over a file of each container kind (a KOVUX file without a
// label part among them, which the program's own opening extends) not a byte, the size nor the
// modification time changes; a file another process holds open in a recording window is read all
// the same, and so is a file the user may not write, by a user without root's rights. Only the
// label changes write, and they are refused as read-only on such a file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include "model/DemoRecording.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/Fixtures.h"
#include "tests/fixtures/RecordingFiles.h"
#include "tests/fixtures/SplitRecording.h"

namespace qrb {
namespace {

using test::TempDir;
using test::Tool;
using test::ToolRun;

// What a command that only reads must leave as it was.
struct FileState {
    QByteArray sha256;
    off_t size = -1;
    timespec modified{};

    static FileState Of(const std::string& path) {
        FileState state;
        const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
        state.sha256 = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                QCryptographicHash::Sha256).toHex();
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0) {
            state.size = info.st_size;
            state.modified = info.st_mtim;
        }
        return state;
    }
    bool operator==(const FileState& other) const {
        return sha256 == other.sha256 && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

void PrintTo(const FileState& s, std::ostream* os) {
    *os << s.sha256.left(12).toStdString() << ", " << s.size << " bytes, modified " << s.modified.tv_sec << "."
        << s.modified.tv_nsec;
}

struct KindCase {
    const char* name;
    std::vector<uint8_t> (*file)();
};

const KindCase kKinds[] = {
    {"demo", [] { return BuildDemoRecording(); }},
    {"quinmor", test::QuinmorRecordingFile},
    {"kovuxWithLabels", test::FullKovuxFile},
    {"kovuxWithoutLabelPart",
     [] {
         KovuxFileSpec plan = test::FullKovuxPlan();
         plan.slots[6].reset();
         return BuildKovuxFile(plan);
     }},
    {"wylt", test::WyltRecordingFile},
};

// Every command that only reads; OUT stands for a file of the command's own. Large steps keep the
// demo week's tables short.
const std::vector<std::vector<std::string>> kReadCommands = {
    {"info"},
    {"info", "--json"},
    {"rows", "--limit", "20"},
    {"rows", "--format", "json", "--desc", "--step", "2", "--limit", "20"},
    {"stats", "--json"},
    {"render", "OUT.png", "--width", "400", "--height", "300"},
    {"xlsx", "OUT.xlsx", "--step", "5000"},
    {"print", "OUT.pdf", "--page", "curve"},
    {"print", "OUT.pdf", "--page", "table", "--step", "5000"},
    {"labels", "list", "--json"},
};

// The command's arguments for the file, with its output in the folder.
std::vector<std::string> Arguments(const std::vector<std::string>& command, const std::string& file, const TempDir& dir) {
    std::vector<std::string> args = {command[0], file};
    for (size_t i = 1; i < command.size(); ++i)
        args.push_back(command[i].rfind("OUT", 0) == 0 ? dir.File(command[i]) : command[i]);
    return args;
}

// The files' texts are in the recorders' default code page, whatever a test before chose.
class DefaultCodePage {
public:
    DefaultCodePage() : previous_(CodePage()) { SetCodePage("GBK"); }
    ~DefaultCodePage() { SetCodePage(previous_); }

private:
    std::string previous_;
};

class ReadCommands : public ::testing::TestWithParam<KindCase> {
protected:
    DefaultCodePage codePage;
};

TEST_P(ReadCommands, LeaveTheFileAsItIs) {
    TempDir dir;
    const std::string path = dir.Write("f.QRB", GetParam().file());
    const FileState before = FileState::Of(path);
    for (const std::vector<std::string>& command : kReadCommands) {
        const ToolRun run = Tool(Arguments(command, path, dir));
        EXPECT_EQ(run.exit, cli::kExitOk) << command[0] << ": " << run.err;
        EXPECT_EQ(FileState::Of(path), before) << command[0] << " " << (command.size() > 1 ? command[1] : "");
    }
}

// A file a recording window holds (its exclusive lock) is read; changing its labels waits for the
// window, and says so.
TEST_P(ReadCommands, ReadAFileTheProgramHoldsOpen) {
    TempDir dir;
    const std::string path = dir.Write("f.QRB", GetParam().file());
    Recording window;
    ASSERT_FALSE(LoadResultIsFatal(LoadRecording(window, path)));
    const FileState before = FileState::Of(path);
    for (const std::vector<std::string>& command : kReadCommands) {
        const ToolRun run = Tool(Arguments(command, path, dir));
        EXPECT_EQ(run.exit, cli::kExitOk) << command[0] << ": " << run.err;
    }
    const ToolRun add = Tool({"labels", path, "add", "1700000000", "x"});
    EXPECT_EQ(add.exit, cli::kExitNotLoaded);
    EXPECT_NE(add.err.find("open in the program"), std::string::npos) << add.err;
    EXPECT_EQ(FileState::Of(path), before);
}

// Files linked to FILE are only read as well; so are the files a segment is cut from.
TEST(ReadCommandsOverLinkedFiles, LeaveEveryFileAsItIs) {
    DefaultCodePage codePage;
    TempDir dir;
    const test::SplitDemo split = test::WriteSplitDemo(dir, {{0, 3 * 86400 - 10}, {3 * 86400, 7 * 86400 - 10}});
    const FileState first = FileState::Of(split.pieces[0]), second = FileState::Of(split.pieces[1]);
    std::vector<std::vector<std::string>> commands = kReadCommands;
    const std::string boundary = std::to_string(split.facts.firstTime + 3 * 86400);
    commands.push_back({"segment", "OUT.QRB"});
    commands.push_back({"measure", "--a", std::to_string(split.facts.firstTime), "--b", boundary});
    for (const std::vector<std::string>& command : commands) {
        if (command[0] == "labels") continue;  // it changes one file: it takes no linked files
        std::vector<std::string> args = Arguments(command, split.pieces[1], dir);
        args.insert(args.end(), {"--link", split.pieces[0]});
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.exit, cli::kExitOk) << command[0] << ": " << run.err;
        EXPECT_EQ(FileState::Of(split.pieces[0]), first) << command[0];
        EXPECT_EQ(FileState::Of(split.pieces[1]), second) << command[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadCommands, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

// A file of mode 444 read by a user who is not root and may not write it: the commands read it, a
// label change is refused as read-only, and the file stays as it was. Needs root to become
// another user.
TEST(ReadOnlyFile, ReadByAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming an unprivileged user needs root";
    DefaultCodePage codePage;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string path = dir.Write("ro.QRB", BuildDemoRecording());
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const FileState before = FileState::Of(path);
    auto asNobody = [](const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                           QStringLiteral("--clear-groups"), QStringLiteral(QRBTOOL_EXECUTABLE)} +
                                                  arguments);
        tool.waitForFinished(60000);
        return std::pair{tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
    };
    const QString file = QString::fromStdString(path);
    const auto [infoExit, info] = asNobody({QStringLiteral("info"), file});
    ASSERT_EQ(infoExit, cli::kExitOk) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("KOVUX"))) << info.toStdString();
    const auto [statsExit, stats] = asNobody({QStringLiteral("stats"), file, QStringLiteral("--json")});
    EXPECT_EQ(statsExit, cli::kExitOk) << stats.toStdString();
    const auto [addExit, add] = asNobody({QStringLiteral("labels"), file, QStringLiteral("add"), QStringLiteral("1700000000"),
                                          QStringLiteral("x")});
    EXPECT_EQ(addExit, cli::kExitRefused) << add.toStdString();
    EXPECT_TRUE(add.contains(QStringLiteral("read-only"))) << add.toStdString();
    EXPECT_EQ(FileState::Of(path), before);
}

}  // namespace
}  // namespace qrb
