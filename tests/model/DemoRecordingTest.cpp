// The demo recording reads back with everything it is meant to show.
#include <gtest/gtest.h>

#include <set>

#include "model/DemoRecording.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

// The builder reports the facts the demo is meant to contain. The bytes are written to disk and
// read back through LoadRecording, and later tests compare against both.
class DemoRecording : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = BuildDemoRecording(&facts);
        path = dir.Write("DEMO.QRB", bytes);
        ASSERT_EQ(LoadRecording(r, path), LoadResult::Loaded);
    }

    test::TempDir dir;
    DemoFacts facts;
    std::vector<uint8_t> bytes;
    std::string path;
    Recording r;
};

TEST_F(DemoRecording, AWeekOf16ChannelsEvery10SecondsWithTwoGaps) {
    EXPECT_EQ(r.container.brand, "KOVUX");
    EXPECT_EQ(FieldUtf8(r.config.configTag), "QDMV24");
    EXPECT_EQ(r.config.deviceType, 3);
    EXPECT_EQ(r.config.channelCount, 16);
    EXPECT_EQ(r.config.interval, 10.0);
    EXPECT_EQ(std::string(r.history.historyTag), "HDV1000");
    // Three runs leave the two gaps that facts.gaps reports.
    EXPECT_EQ(r.history.runs.size(), 3u);
    EXPECT_EQ(r.history.FirstTime(), facts.firstTime);
    EXPECT_EQ(r.history.LastTime(), facts.lastTime);
    EXPECT_EQ(FormatLocalTime(facts.firstTime), "2024-03-04 08:00:00");
    // One 10 s interval short of a full week, since the first and last samples are both inside it.
    EXPECT_GE(facts.lastTime - facts.firstTime, 7 * 86400 - 10);
    // The sample numbers are inclusive at both ends, hence the + 1.
    EXPECT_EQ(uint32_t(r.history.LastSample() - r.history.FirstSample() + 1), facts.samples);
    EXPECT_EQ(facts.gaps, 2);
}

TEST_F(DemoRecording, ChannelsShowLogScaleAndCrossTheirLimits) {
    int logScale = 0, checked = 0;
    std::set<int> crossed;
    for (int c = 0; c < r.config.channelCount; ++c) {
        const ChannelInfo& ch = r.channels[c];
        logScale += ch.logScale != 0;
        if (!ch.alarmCheck) continue;
        ++checked;
        // The recording is probed every 600 s. Every alarm-checked channel must be in alarm at one
        // or more probes.
        for (int64_t t = r.history.FirstTime(); t <= r.history.LastTime(); t += 600) {
            double v = 0;
            if (r.DecodeAtTime(c, t, &v, nullptr) && ch.InAlarm(v)) crossed.insert(c);
        }
    }
    // Exactly one channel is on a log scale.
    EXPECT_EQ(logScale, 1);
    EXPECT_GE(checked, 3);
    EXPECT_EQ(int(crossed.size()), checked);
    // The vacuum channel spans several decades.
    double lowest = 1e9, highest = 0;
    for (int64_t t = r.history.FirstTime(); t <= r.history.LastTime(); t += 600) {
        double v = 0, exponent = 0;
        if (!r.DecodeLogAtTime(8, t, &v, &exponent, nullptr)) continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Below 1e-2 and above 10 means more than three decades are covered.
    EXPECT_LT(lowest, 1e-2);
    EXPECT_GT(highest, 10);
}

TEST_F(DemoRecording, EventsAccumulationAndLabels) {
    EXPECT_TRUE(r.alarms.loaded);
    EXPECT_EQ(r.alarms.count, facts.alarms);
    std::set<uint32_t> kinds, states;
    for (int i = 0; i < r.alarms.count; ++i) {
        kinds.insert(r.alarms.entries[i].kind);
        states.insert(r.alarms.entries[i].state);
        EXPECT_TRUE(r.channels[r.alarms.entries[i].channel].alarmCheck);
        if (i > 0) {
            // Alarm entries are stored newest first, so times never increase down the list.
            EXPECT_LE(r.alarms.entries[i].time, r.alarms.entries[i - 1].time);  // newest first
        }
    }
    EXPECT_GE(kinds.size(), 2u);
    // Both alarm states, 0 and 1, must appear.
    EXPECT_EQ(states, (std::set<uint32_t>{0, 1}));

    ASSERT_EQ(r.powerRecords.count, 2);
    for (int i = 0; i < 2; ++i) {
        const PowerEntry& p = r.powerRecords.entries[i];
        EXPECT_LT(p.offTime, p.onTime);
        // No sample lies in the outage.
        EXPECT_EQ(r.history.FindRunByTime(p.offTime + 60, LookupMode::Exact), nullptr);
    }

    std::set<uint32_t> codes;
    for (int i = 0; i < r.systemLog.count; ++i) codes.insert(r.systemLog.entries[i].code);
    // Every system log code from 0 to 13 appears in the log.
    for (uint32_t code = 0; code <= 13; ++code) EXPECT_TRUE(codes.count(code)) << code;
    EXPECT_EQ(r.systemLog.count, facts.logEntries);

    EXPECT_TRUE(r.accumReport.loaded);
    EXPECT_GT(r.accumReport.values[5], 0);
    EXPECT_EQ(r.labels.count, facts.labels);
    EXPECT_GE(r.labels.count, 3);
    EXPECT_EQ(LabelText(r.labels.labels[0]), u"开炉");
}

// Building again without facts gives the same bytes, so the demo is deterministic.
TEST_F(DemoRecording, SameBytesEveryTime) { EXPECT_EQ(BuildDemoRecording(), bytes); }

}  // namespace
}  // namespace qrb
