// qrbtool measure: the measuring cursors' numbers of the demo recording against a brute-force pass
// over every sample (across a power failure's gap, a log channel, B before A), its JSON keys and
// texts, and its usage errors.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "model/DemoRecording.h"
#include "model/Measurement.h"
#include "views/curve/ViewExport.h"
#include "tests/cli/ToolRun.h"
#include "tests/fixtures/RecordFixtures.h"

namespace qrb {
namespace {

using test::Tool;
using test::ToolRun;

// Each test gets a fresh temp dir in which qrbtool itself writes the demo recording, while the
// facts of that recording are built in-process; the recording is loaded only when a test asks for
// it.
class MeasureCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is written by the tool under test, so a failing `demo` command stops the test
        // here before any measuring.
        ASSERT_EQ(Tool({"demo", path}).exit, cli::kExitOk);
        BuildDemoRecording(&facts);
    }
    // Loaded once qrbtool is done with the file (a loaded file is held exclusively).
    const Recording& Loaded() {
        // Only the first call loads; later calls return the same recording. A fatal load is
        // recorded as a failure, but the recording is still returned.
        if (!recording.loaded) {
            EXPECT_FALSE(LoadResultIsFatal(LoadRecording(recording, path)));
        }
        return recording;
    }

    test::TempDir dir;
    // `path` is made from `dir`, so `dir` must stay declared above it: members are initialised in
    // declaration order.
    std::string path = dir.File("demo.QRB");
    DemoFacts facts;
    Recording recording;
};

QJsonObject Parse(const std::string& json) { return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object(); }

TEST_F(MeasureCommand, JsonAgreesWithEverySample) {
    // B before A, from a day in across the first power failure (30.5 h to 33 h in).
    const int64_t a = facts.firstTime + 24 * 3600 + 7, b = facts.firstTime + 40 * 3600;
    const ToolRun run = Tool({"measure", path, "--a", std::to_string(b), "--b", std::to_string(a), "--json"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    const QJsonObject json = Parse(run.out);
    // `QJsonObject::keys()` is sorted, so comparing the whole list catches both extra and missing
    // keys.
    EXPECT_EQ(json.keys(), QStringList({"a", "b", "channels", "dt_seconds", "dt_text"}));
    EXPECT_EQ(json["a"].toInteger(), a);
    EXPECT_EQ(json["b"].toInteger(), b);
    EXPECT_EQ(json["dt_seconds"].toInteger(), b - a);
    EXPECT_EQ(json["dt_text"].toString(), QStringLiteral("0天15小时59分53秒"));

    const ShownChannelList shown = Loaded().ShownChannels();
    const std::span<const int> channels(shown.begin(), shown.end());
    // The reference summaries come from a pass over every sample, in the same channel order as the
    // JSON rows.
    const std::vector<ValueSummary> expected = test::EverySampleSummaries(recording, a, b, channels);
    const QJsonArray rows = json["channels"].toArray();
    ASSERT_EQ(rows.size(), shown.count);
    bool sawLog = false;
    for (int i = 0; i < shown.count; ++i) {
        const int c = channels[size_t(i)];
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row.keys(), QStringList({"at_a", "at_b", "channel", "difference", "max", "mean", "min", "tag", "unit"}));
        // JSON channel numbers are one-based: index `c` is reported as `c + 1`.
        EXPECT_EQ(row["channel"].toInt(), c + 1);
        EXPECT_EQ(row["tag"].toString().toStdString(), FieldUtf8(recording.channels[c].tag));
        ASSERT_FALSE(expected[size_t(i)].Empty()) << c;
        EXPECT_EQ(row["min"].toDouble(), expected[size_t(i)].min) << c;
        EXPECT_EQ(row["max"].toDouble(), expected[size_t(i)].max) << c;
        // The mean may differ from the brute-force sum in rounding, so it is allowed a relative
        // error of 1e-9. Min and max must match exactly.
        EXPECT_NEAR(row["mean"].toDouble(), expected[size_t(i)].Mean(), 1e-9 * std::fabs(expected[size_t(i)].Mean()))
            << c;
        double atA = 0, atB = 0;
        // For a log channel the difference must be the raw decoded difference. For a linear
        // channel it must equal the difference rounded by `FormatChannelValue` and parsed back,
        // i.e. the precision the table shows.
        if (recording.channels[c].logScale) {
            sawLog = true;
            recording.DecodeLogAtTime(c, a, &atA, nullptr, nullptr);
            recording.DecodeLogAtTime(c, b, &atB, nullptr, nullptr);
            EXPECT_DOUBLE_EQ(row["difference"].toDouble(), atB - atA) << c;
        } else {
            recording.DecodeAtTime(c, a, &atA, nullptr);
            recording.DecodeAtTime(c, b, &atB, nullptr);
            EXPECT_EQ(row["difference"].toDouble(), std::stod(FormatChannelValue(atB - atA, recording.channels[c]))) << c;
        }
        // The cursor values themselves are exact decoded values for both kinds of channel.
        EXPECT_EQ(row["at_a"].toDouble(), atA) << c;
        EXPECT_EQ(row["at_b"].toDouble(), atB) << c;
    }
    // Without this check, the log branch could silently go untested.
    EXPECT_TRUE(sawLog) << "the demo has a log channel";
}

TEST_F(MeasureCommand, TextsWhereTheTableShowsTexts) {
    // A inside the gap: no value there, the spans start after it.
    const int64_t gapStart = facts.firstTime + 31 * 3600;
    const ToolRun json = Tool({"measure", path, "--a", std::to_string(gapStart), "--b", std::to_string(gapStart + 60), "--json"});
    ASSERT_EQ(json.exit, cli::kExitOk) << json.err;
    // Only the first shown channel is checked.
    const QJsonObject row = Parse(json.out)["channels"].toArray()[0].toObject();
    EXPECT_EQ(row["at_a"].toString(), QStringLiteral("---"));
    EXPECT_EQ(row["difference"].toString(), QStringLiteral("---"));
    EXPECT_EQ(row["min"].toString(), QStringLiteral("---"));

    // Without `--json` the header gives A, B and Δt before the "通道" column heading; a 59 s span
    // reads "0天0小时0分59秒".
    const ToolRun text = Tool({"measure", path, "--a", std::to_string(facts.firstTime), "--b",
                               std::to_string(facts.firstTime + 59)});
    ASSERT_EQ(text.exit, cli::kExitOk) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find("通道")),
              "A   " + FormatLocalTime(facts.firstTime) + "\nB   " + FormatLocalTime(facts.firstTime + 59) +
                  "\nΔt  0天0小时0分59秒\n");
    const ShownChannelList shown = Loaded().ShownChannels();
    // The same span is measured in-process so that the output can be searched for the exact texts
    // the table would show for the first channel.
    const Measurement m = Measure(recording, facts.firstTime, facts.firstTime + 59,
                                  std::span<const int>(shown.begin(), shown.end()));
    const MeasurementTexts first = TextsOf(recording, m.channels[0]);
    EXPECT_NE(text.out.find(first.atA), std::string::npos);
    EXPECT_NE(text.out.find(first.mean), std::string::npos);
}

// rows --format csv --bom writes what the curve's "export view as CSV" writes for the same span.
TEST_F(MeasureCommand, RowsWithTheMarkAreTheViewExportsBytes) {
    // A 30 h to 34 h span covers the gap, so the CSV export's handling of the gap is compared too.
    const int64_t start = facts.firstTime + 30 * 3600, end = facts.firstTime + 34 * 3600;
    const ToolRun run = Tool({"rows", path, "--from", std::to_string(start), "--to", std::to_string(end), "--format",
                              "csv", "--bom"});
    ASSERT_EQ(run.exit, cli::kExitOk) << run.err;
    std::string view;
    // The sink appends every chunk it is given and returns true, so `view` ends up holding the
    // full CSV the curve view would export.
    WriteCsv(Loaded(), ViewCsvTable(Loaded(), start, end), [&view](std::string_view bytes) {
        view += bytes;
        return true;
    });
    // `--bom` must start the output with the UTF-8 byte order mark EF BB BF.
    EXPECT_EQ(run.out.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(run.out, view);
}

TEST_F(MeasureCommand, UsageErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
    };
    // The control case shows that the file and times are otherwise accepted, so each other case
    // fails only for its one change. The 64 bytes of 'x' are not a recording, which gives a load
    // failure rather than a usage error.
    const Case cases[] = {
        {"control", {"measure", path, "--a", "1700000000", "--b", "1700000100"}, cli::kExitOk},
        {"no B", {"measure", path, "--a", "1700000000"}, cli::kExitUsage},
        {"A not a time", {"measure", path, "--a", "noon", "--b", "1700000100"}, cli::kExitUsage},
        {"no file", {"measure", "--a", "1700000000", "--b", "1700000100"}, cli::kExitUsage},
        {"unknown option", {"measure", path, "--a", "1", "--b", "2", "--csv"}, cli::kExitUsage},
        {"unloadable file", {"measure", dir.Write("x.QRB", std::vector<uint8_t>(64, 'x')), "--a", "1", "--b", "2"},
         cli::kExitNotLoaded},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exit, c.exit) << c.name << ": " << run.err;
        // Only usage exits must print the command's usage line on stderr.
        if (c.exit == cli::kExitUsage) {
            EXPECT_NE(run.err.find("usage: qrbtool measure FILE [--link FILE]... --a T --b T [--json]"), std::string::npos) << c.name;
        }
    }
}

}  // namespace
}  // namespace qrb
