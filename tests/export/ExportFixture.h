#pragma once
// The recording the export's tests write: an HDV2001 file of family 5 with 12 records (or as many
// as asked for) 10 s apart from 2023-11-14 22:13:20 (Shanghai), 4 channels, F0 columns for
// channels 0 and 1 and the total F0 column. Raw value of column c in record k: 320·k + c.
#include <gtest/gtest.h>

#include "model/Recording.h"
#include "model/RowSet.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb::test {

inline constexpr uint32_t kExportRecords = 12;

inline void BuildExportRecording(Recording& recording, const TempDir& dir, uint32_t records = kExportRecords) {
    const CQRBXDocPart* part = OpenHistoryPart(
        recording, dir,
        BuildHdv2001Part({.count = records, .interval = 10000, .recordLength = 24, .channels = 8, .f0Mask = 0b1011}));
    ASSERT_NE(part, nullptr);
    recording.config.deviceType = 5;
    recording.config.channelCount = 4;
    ASSERT_TRUE(ReadHistory(recording, *part));
    recording.extra.bytes[2] = 200;  // F0 values up to 250
    const char16_t* tags[] = {u"TI-101", u"PI-102", u"真空", u"FT-104"};
    const char16_t* units[] = {u"℃", u"Pa", u"kPa", u"m3/h"};
    const uint8_t decimals[] = {1, 2, 0, 5};
    for (int i = 0; i < 4; ++i) {
        ChannelInfo& c = recording.channels[i];
        c.shown = 1;
        SetField(c.tag, tags[i]);
        SetField(c.unit, units[i]);
        c.decimals = decimals[i];
        c.rangeLow = -10000;
        c.rangeHigh = 10000;
    }
    recording.channels[1].logScale = 1;
    recording.channels[1].rangeLow = -10;  // exponents 0.01 … 35.21
    recording.channels[1].rangeHigh = 38;
}

// The data table's rows over the whole recording.
inline RowSet WholeRecordingRows(const Recording& recording, uint32_t step = 1, bool descending = false) {
    RowSet rows;
    rows.rowStep = step;
    rows.descending = descending;
    rows.SetTimeRange(recording.history, recording.history.FirstTime(), recording.history.LastTime());
    rows.Compute(recording.history);
    return rows;
}

}  // namespace qrb::test
