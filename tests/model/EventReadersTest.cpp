// The event parts: entry order (recent entries, then the ring newest first), header checks,
// date validation and its load results, log texts, the accumulation report.
#include <gtest/gtest.h>

#include "resources/BuiltinStrings.h"
#include "tests/fixtures/EventFixtures.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

using test::AlarmEntryBytes;
using test::BuildEventPart;
using test::DeviceTime;
using test::EventCheck;
using test::EventPartSpec;
using test::LogEntryBytes;
using test::PowerEntryBytes;
using test::TempDir;

// Loads a Quinmor file holding the given parts (no configuration, no history).
LoadResult LoadParts(Recording& r, const TempDir& dir, const std::vector<NamedPart>& parts) {
    // Each call writes the same file name into dir, and a fresh Recording is expected.
    return LoadRecording(r, dir.Write("events.QRB", BuildQuinmorFile("QCMV30", parts)));
}

// Every slot gets an alarm entry that names its place: value 1 for recent entries and 2 for
// ring slots, channel = k or j, and a minute that differs per slot.
EventPartSpec MarkedAlarms(uint16_t total, uint8_t recentCount, uint16_t ringPosition) {
    // Recent slots 1 … 16 get kind 1, value 1, channel k and state 1, and slot 0 is left at its
    // default. Ring slots get kind 2, value 2, channel j and state 0, with day 1 + j / 24 and hour
    // j % 24, so each slot's time differs. A loaded entry's value tells recent from ring, and its
    // channel gives the slot.
    EventPartSpec plan;
    plan.total = total;
    plan.recentCount = recentCount;
    plan.ringPosition = ringPosition;
    for (int k = 1; k <= 16; ++k)
        plan.recent[k] = AlarmEntryBytes({24, 3, 1, 10, uint8_t(k), 0}, 1, uint8_t(k), 1, 1);
    for (int j = 0; j < 256; ++j)
        plan.ring[j] = AlarmEntryBytes({24, 2, uint8_t(1 + j / 24), uint8_t(j % 24), 7, 0}, 2, uint8_t(j), 2, 0);
    return plan;
}

// A slot an entry came from. operator<< lets gtest print mismatching lists readably.
struct Place {
    bool recent;
    int index;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << (p.recent ? "recent " : "ring ") << p.index;
}

struct OrderCase {
    const char* name;
    uint16_t total;
    uint8_t recentCount;
    uint16_t ringPosition;
    // Only this many leading entries are compared; the count is checked on its own.
    std::vector<Place> expectedStart;  // the first entries of the list
    int expectedCount;
};

class EventOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventOrder, RecentEntriesThenTheRingNewestFirst) {
    const OrderCase& c = GetParam();
    TempDir dir;
    Recording r;
    ASSERT_EQ(LoadParts(r, dir, {{"AlarmList", BuildEventPart(MarkedAlarms(c.total, c.recentCount, c.ringPosition))}}),
              LoadResult::Loaded);
    EXPECT_TRUE(r.alarms.loaded);
    ASSERT_EQ(r.alarms.count, c.expectedCount);
    EXPECT_EQ(r.alarms.ringPosition, c.ringPosition);
    EXPECT_EQ(r.alarms.recentCount, c.recentCount);
    std::vector<Place> start;
    for (size_t i = 0; i < c.expectedStart.size(); ++i) {
        const AlarmEntry& e = r.alarms.entries[i];
        // Value 1 marks a recent slot, and the channel is the slot index.
        start.push_back({e.value == 1, int(e.channel)});
    }
    EXPECT_EQ(start, c.expectedStart);
}

// For total 10, recent 2 and position 3, recent slots 2 and 1 come first, newest first. The ring
// then runs down from position - 1 through 2, 1 and 0 and wraps to 255 … 251, for 2 + 8 = 10
// entries. Position 259 acts as 3, and position 0 starts at slot 255. A total of 300 is capped at
// 256. A recent count above the total yields only the newest recent entries, up to the total.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrder,
    ::testing::Values(
        OrderCase{"total10Recent2Ring3", 10, 2, 3,
                  {{true, 2}, {true, 1}, {false, 2}, {false, 1}, {false, 0}, {false, 255}, {false, 254},
                   {false, 253}, {false, 252}, {false, 251}},
                  10},
        OrderCase{"recentOnly", 3, 3, 40, {{true, 3}, {true, 2}, {true, 1}}, 3},
        OrderCase{"ringWrapsFromPositionZero", 3, 0, 0, {{false, 255}, {false, 254}, {false, 253}}, 3},
        OrderCase{"positionBeyondTheRingIsTakenModulo256", 2, 0, 259, {{false, 2}, {false, 1}}, 2},
        OrderCase{"atMost256Entries", 300, 1, 10, {{true, 1}, {false, 9}, {false, 8}}, 256},
        OrderCase{"recentCountAboveTotal", 1, 2, 5, {{true, 2}}, 1},
        OrderCase{"empty", 0, 0, 7, {}, 0}),
    [](const auto& info) { return info.param.name; });

// The alarm's kind, channel, value and state are read back exactly. The power entry's off and on
// times straddle a year end, and the log time is a leap day. The formatted times show that
// two-digit device years read as 20xx.
TEST(EventParts, EntryFieldsOfTheThreeKinds) {
    TempDir dir;
    EventPartSpec alarms, power, log;
    alarms.total = 1;
    alarms.ringPosition = 1;
    alarms.ring[0] = AlarmEntryBytes({24, 5, 6, 7, 8, 9}, 3, 12, 200, 1);
    power.total = 1;
    power.ringPosition = 1;
    power.ring[0] = PowerEntryBytes({23, 12, 31, 23, 59, 58}, {24, 1, 1, 1, 2, 3});
    log.total = 1;
    log.ringPosition = 1;
    log.ring[0] = LogEntryBytes({24, 2, 29, 12, 0, 0}, 11);
    Recording r;
    ASSERT_EQ(LoadParts(r, dir,
                        {{"AlarmList", BuildEventPart(alarms)},
                         {"PowerRecord", BuildEventPart(power)},
                         {"SystemLog", BuildEventPart(log)}}),
              LoadResult::Loaded);
    ASSERT_EQ(r.alarms.count, 1);
    const AlarmEntry& a = r.alarms.entries[0];
    EXPECT_EQ(a.time, MakeDeviceTime(24, 5, 6, 7, 8, 9));
    EXPECT_EQ(FormatLocalTime(a.time), "2024-05-06 07:08:09");
    EXPECT_EQ(a.kind, 3u);
    EXPECT_EQ(a.channel, 12u);
    EXPECT_EQ(a.value, 200u);
    EXPECT_EQ(a.state, 1u);
    ASSERT_EQ(r.powerRecords.count, 1);
    EXPECT_EQ(FormatLocalTime(r.powerRecords.entries[0].offTime), "2023-12-31 23:59:58");
    EXPECT_EQ(FormatLocalTime(r.powerRecords.entries[0].onTime), "2024-01-01 01:02:03");
    ASSERT_EQ(r.systemLog.count, 1);
    EXPECT_EQ(FormatLocalTime(r.systemLog.entries[0].time), "2024-02-29 12:00:00");
    EXPECT_EQ(r.systemLog.entries[0].code, 11u);
}

TEST(EventParts, AllZeroPartsAreValidAndEmpty) {
    TempDir dir;
    // Zero-filled parts of the full size pass the header check and hold a total of 0.
    std::vector<uint8_t> zero(4376, 0);
    Recording r;
    ASSERT_EQ(LoadParts(r, dir, {{"AlarmList", zero}, {"PowerRecord", zero}, {"SystemLog", zero}}), LoadResult::Loaded);
    EXPECT_EQ(r.alarms.count, 0);
    EXPECT_TRUE(r.alarms.loaded);
    EXPECT_EQ(r.powerRecords.count, 0);
    EXPECT_EQ(r.systemLog.count, 0);
}

// Header checks: the control row must load; the others fail with the part's own result.
struct HeaderCase {
    const char* name;
    const char* partName;
    EventCheck check;
    size_t size;
    LoadResult result;
};

class EventHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EventHeader, CheckAndSize) {
    const HeaderCase& c = GetParam();
    EventPartSpec plan;
    plan.total = 1;
    plan.ringPosition = 1;
    plan.ring[0] = PowerEntryBytes({24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 1});  // valid for every kind
    plan.check = c.check;
    plan.size = c.size;
    TempDir dir;
    Recording r;
    // Both the two's-complement and the ones'-complement check are accepted. A damaged check, a
    // 23-byte part too short for its header, or a 290-byte part whose entry runs past the end each
    // fail with the result named for that part.
    EXPECT_EQ(LoadParts(r, dir, {{c.partName, BuildEventPart(plan)}}), c.result);
    int count = std::string(c.partName) == "AlarmList"     ? r.alarms.count
                : std::string(c.partName) == "PowerRecord" ? r.powerRecords.count
                                                           : r.systemLog.count;
    // A failed header keeps no entries at all.
    EXPECT_EQ(count, c.result == LoadResult::Loaded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventHeader,
    ::testing::Values(HeaderCase{"control", "AlarmList", EventCheck::TwosComplement, 4376, LoadResult::Loaded},
                      HeaderCase{"onesComplement", "SystemLog", EventCheck::OnesComplement, 4376, LoadResult::Loaded},
                      HeaderCase{"damagedAlarms", "AlarmList", EventCheck::Damaged, 4376, LoadResult::BadAlarms},
                      HeaderCase{"damagedPower", "PowerRecord", EventCheck::Damaged, 4376, LoadResult::BadPower},
                      HeaderCase{"damagedLog", "SystemLog", EventCheck::Damaged, 4376, LoadResult::BadLog},
                      HeaderCase{"headerCutShort", "AlarmList", EventCheck::TwosComplement, 23, LoadResult::BadAlarms},
                      HeaderCase{"entryBeyondThePart", "SystemLog", EventCheck::TwosComplement, 290,
                                 LoadResult::BadLog}),
    [](const auto& info) { return info.param.name; });

// The second of three entries carries one impossible field; the list keeps the first entry.
struct DateCase {
    const char* name;
    DeviceTime time;
    bool valid;
};

class EventDate : public ::testing::TestWithParam<DateCase> {};

// Position 3 makes slot 2 the newest entry, slot 1 the entry under test and slot 0 the oldest. An
// impossible field in slot 1 ends the list after the first entry, whose code is 3, and the load
// reports BadLog.
TEST_P(EventDate, InvalidDateStopsTheList) {
    const DateCase& c = GetParam();
    EventPartSpec log;
    log.total = 3;
    log.ringPosition = 3;
    log.ring[2] = LogEntryBytes({24, 1, 1, 0, 0, 3}, 3);
    log.ring[1] = LogEntryBytes(c.time, 2);
    log.ring[0] = LogEntryBytes({24, 1, 1, 0, 0, 1}, 1);
    TempDir dir;
    Recording r;
    EXPECT_EQ(LoadParts(r, dir, {{"SystemLog", BuildEventPart(log)}}), c.valid ? LoadResult::Loaded : LoadResult::BadLog);
    ASSERT_EQ(r.systemLog.count, c.valid ? 3 : 1);
    EXPECT_EQ(r.systemLog.entries[0].code, 3u);
}

// The control holds the largest valid value in each field, and each other case goes one past a
// single limit.
INSTANTIATE_TEST_SUITE_P(Cases, EventDate,
                         ::testing::Values(DateCase{"control", {99, 12, 31, 23, 59, 59}, true},
                                           DateCase{"year100", {100, 1, 1, 0, 0, 0}, false},
                                           DateCase{"month0", {24, 0, 1, 0, 0, 0}, false},
                                           DateCase{"month13", {24, 13, 1, 0, 0, 0}, false},
                                           DateCase{"day0", {24, 1, 0, 0, 0, 0}, false},
                                           DateCase{"day32", {24, 1, 32, 0, 0, 0}, false},
                                           DateCase{"hour24", {24, 1, 1, 24, 0, 0}, false},
                                           DateCase{"minute60", {24, 1, 1, 0, 60, 0}, false},
                                           DateCase{"second60", {24, 1, 1, 0, 0, 60}, false}),
                         [](const auto& info) { return info.param.name; });

TEST(EventParts, PowerEntryChecksItsOnTimeToo) {
    EventPartSpec power;
    power.total = 2;
    power.ringPosition = 2;
    power.ring[1] = PowerEntryBytes({24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 5});
    // The older entry's on time has minute 61. The newer entry is kept, and the load reports
    // BadPower.
    power.ring[0] = PowerEntryBytes({24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 61, 0});
    TempDir dir;
    Recording r;
    EXPECT_EQ(LoadParts(r, dir, {{"PowerRecord", BuildEventPart(power)}}), LoadResult::BadPower);
    EXPECT_EQ(r.powerRecords.count, 1);
}

// A bad alarm list in a Quinmor file gives result 4 (the window stays open) and keeps the
// entries before the bad one; the parts after it are not read.
TEST(EventParts, QuinmorAlarmFailureStopsTheLoadWithResult4) {
    // Total 5 from position 10 reads ring slots 9, 8, 7, 6 and 5. Slot 7 is accepted and slot 6's
    // month 14 stops the list, which leaves the entries from slots 9, 8 and 7.
    EventPartSpec alarms = MarkedAlarms(5, 0, 10);
    alarms.ring[7] = AlarmEntryBytes({24, 2, 30, 0, 0, 0}, 1, 7, 2, 0);  // 30 February is taken
    alarms.ring[6] = AlarmEntryBytes({24, 14, 1, 0, 0, 0}, 1, 6, 2, 0);
    TempDir dir;
    Recording r;
    LoadResult result = LoadParts(r, dir,
                                  {{"AlarmList", BuildEventPart(alarms)},
                                   {"AccumReport", test::BuildAccumPart({1.5})}});
    EXPECT_EQ(result, LoadResult::BadAlarms);
    // The result is not fatal, yet neither the recording nor the alarm list is marked loaded, and
    // the accumulation part after it is not read.
    EXPECT_FALSE(LoadResultIsFatal(result));
    EXPECT_FALSE(r.loaded);
    EXPECT_FALSE(r.alarms.loaded);
    ASSERT_EQ(r.alarms.count, 3);
    EXPECT_EQ(r.alarms.entries[2].channel, 7u);
    EXPECT_FALSE(r.accumReport.loaded);
}

TEST(EventParts, KovuxPowerFailureIsIgnored) {
    EventPartSpec power;
    power.total = 2;
    power.ringPosition = 2;
    power.ring[1] = PowerEntryBytes({24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 5});
    // The older power entry's off time is all zeros, which is invalid. The list keeps one entry,
    // but this file still reports Loaded.
    power.ring[0] = PowerEntryBytes({0, 0, 0, 0, 0, 0}, {24, 1, 1, 0, 0, 5});
    EventPartSpec log;
    log.total = 1;
    log.ringPosition = 1;
    log.ring[0] = LogEntryBytes({24, 1, 1, 0, 0, 0}, 4);
    KovuxFileSpec plan;
    plan.configTag = "QDMV24";
    // Slot 2 holds the power records, slot 4 the system log and slot 5 the accumulation report.
    plan.slots[2] = BuildEventPart(power);
    plan.slots[4] = BuildEventPart(log);
    plan.slots[5] = test::BuildAccumPart({2.5});
    TempDir dir;
    Recording r;
    EXPECT_EQ(LoadRecording(r, dir.Write("k.QRB", BuildKovuxFile(plan))), LoadResult::Loaded);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.powerRecords.count, 1);
    EXPECT_EQ(r.systemLog.count, 1);  // the parts after it are still read
    EXPECT_TRUE(r.accumReport.loaded);
}

struct LogTextCase {
    uint8_t code;
    int id;
    const char* text;
};

TEST(EventParts, LogTexts) {
    const LogTextCase cases[] = {{0, 121, "进入组态界面"}, {7, 130, "修改密码"},     {8, 106, "清除历史数据"},
                                 {9, 118, "清除报警列表"}, {13, 142, "清除累积报表"}, {14, kUnknownEventTextId, "unknow event"},
                                 {255, kUnknownEventTextId, "unknow event"}};
    EventPartSpec log;
    log.total = uint16_t(std::size(cases));
    log.ringPosition = 0;
    // With position 0, reading starts at ring slot 255 and runs downward. Case i therefore sits in
    // slot 255 - i and becomes list entry i.
    for (size_t i = 0; i < std::size(cases); ++i) log.ring[255 - int(i)] = LogEntryBytes({24, 1, 1, 0, 0, 0}, cases[i].code);
    TempDir dir;
    Recording r;
    ASSERT_EQ(LoadParts(r, dir, {{"SystemLog", BuildEventPart(log)}}), LoadResult::Loaded);
    for (size_t i = 0; i < std::size(cases); ++i) {
        LogEntry entry;
        // Codes 14 and 255 map to the unknown-event text.
        EXPECT_EQ(LogEventTextId(r.systemLog, int(i), &entry), cases[i].id) << int(cases[i].code);
        EXPECT_EQ(entry.code, cases[i].code);
        if (cases[i].text) {
            EXPECT_EQ(BuiltinString(cases[i].id), cases[i].text);
        }
    }
    LogEntry untouched{77, 5};
    // An index past the end or below zero returns id 0 and leaves the passed entry as it was, code
    // 5 included.
    EXPECT_EQ(LogEventTextId(r.systemLog, int(std::size(cases)), &untouched), 0);
    EXPECT_EQ(LogEventTextId(r.systemLog, -1, &untouched), 0);
    EXPECT_EQ(untouched.code, 5u);
}

TEST(EventParts, AlarmTexts) {
    EXPECT_EQ(BuiltinString(AlarmKindTextId(1)), "低报");
    EXPECT_EQ(BuiltinString(AlarmKindTextId(2)), "高报");
    EXPECT_EQ(BuiltinString(AlarmKindTextId(3)), "低低报");
    EXPECT_EQ(BuiltinString(AlarmKindTextId(4)), "高高报");
    // Only kinds 1 … 4 and states 0 and 1 have texts; any other value gives id 0.
    EXPECT_EQ(AlarmKindTextId(0), 0);
    EXPECT_EQ(AlarmKindTextId(5), 0);
    EXPECT_EQ(BuiltinString(AlarmStateTextId(0)), "消报");
    EXPECT_EQ(BuiltinString(AlarmStateTextId(1)), "报警");
    EXPECT_EQ(AlarmStateTextId(2), 0);
}

TEST(AccumReport, TotalsOfAFullAndOfAShortPart) {
    std::vector<double> totals;
    // Each total 1000.25 * (i + 1) is exact in a double, so EXPECT_EQ can compare them directly.
    for (int i = 0; i < 32; ++i) totals.push_back(1000.25 * (i + 1));
    TempDir dir;
    Recording full;
    ASSERT_EQ(LoadParts(full, dir, {{"AccumReport", test::BuildAccumPart(totals, 300)}}), LoadResult::Loaded);
    EXPECT_TRUE(full.accumReport.loaded);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(full.accumReport.values[i], totals[size_t(i)]) << i;

    TempDir other;
    Recording shortPart;
    // A 20-byte part holds two whole 8-byte totals and half of a third. The missing totals read as
    // 0, and the part still counts as loaded.
    ASSERT_EQ(LoadParts(shortPart, other, {{"AccumReport", test::BuildAccumPart(totals, 20)}}), LoadResult::Loaded);
    EXPECT_TRUE(shortPart.accumReport.loaded);
    EXPECT_EQ(shortPart.accumReport.values[0], totals[0]);
    EXPECT_EQ(shortPart.accumReport.values[1], totals[1]);
    EXPECT_NE(shortPart.accumReport.values[2], totals[2]);  // only its first 4 bytes are present
    for (int i = 3; i < 32; ++i) EXPECT_EQ(shortPart.accumReport.values[i], 0.0) << i;
}

TEST(AccumReport, AbsentPartLeavesTheReportUnloaded) {
    TempDir dir;
    Recording r;
    // With no accumulation part the load still succeeds, and the report stays unloaded.
    ASSERT_EQ(LoadParts(r, dir, {}), LoadResult::Loaded);
    EXPECT_FALSE(r.accumReport.loaded);
}

}  // namespace
}  // namespace qrb
