// qrbtool info over a configuration of every layout: the configuration, the channel table and
// the extra bytes as the readers filled them.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Tool.h"
#include "tests/fixtures/ConfigFixtures.h"
#include "tests/fixtures/Fixtures.h"

namespace qrb {
namespace {

// Calls RunTool in process with string streams, expects kExitOk (showing stderr on failure) and
// returns stdout only.
std::string Info(const std::string& path, bool json) {
    std::ostringstream out, err;
    std::vector<std::string> args = {"info", path};
    if (json) args.push_back("--json");
    EXPECT_EQ(cli::RunTool(args, {out, err}), cli::kExitOk) << err.str();
    return out.str();
}

// For each layout's builder, builds a three-channel configuration, wraps it as a Config part, and
// checks that info's JSON carries its tag, family, channel count and the third channel's tag and
// unit.
TEST(QrbToolInfo, ShowsTheConfigurationOfEveryLayout) {
    test::TempDir dir;
    for (const test::ConfigBuilder& b : test::ConfigBuilders()) {
        SCOPED_TRACE(b.name);
        test::ConfigFixture f = b.build(3);
        std::string json = Info(dir.Write(b.name + ".QRB", BuildQuinmorFile(f.tag, {{"Config", f.bytes}})), true);
        // The comma after deviceType keeps the value from matching the start of a longer number.
        for (std::string piece : {"\"configTag\":\"" + FieldUtf8(f.config.configTag) + "\"",
                                  "\"deviceType\":" + std::to_string(f.config.deviceType) + ",",
                                  std::string("\"channelCount\":3,"),
                                  "\"tag\":\"" + FieldUtf8(f.channels[2].tag) + "\",\"unit\":\"" +
                                      FieldUtf8(f.channels[2].unit) + "\""}) {
            EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
        }
    }
}

// Checks one layout field by field: the whole config object, every field of the first channel in
// order, and the sixteen extra bytes in hex; the text form shows the same tag, family and
// interval.
TEST(QrbToolInfo, ShowsEveryChannelFieldAndTheExtraBytes) {
    test::TempDir dir;
    test::ConfigFixture f = test::BuildQaxmv10Config(3);
    std::string path = dir.Write("axmv.QRB", BuildQuinmorFile(f.tag, {{"Config", f.bytes}}));
    std::string json = Info(path, true);
    for (const char* piece :
         {R"("config":{"configTag":"QAXMV10","deviceType":5,"interval":15,"channelCount":3,"charset":0,)"
          R"("deviceName":"","startTime":0,"endTime":0,"sampleCount":0})",
          R"("channels":[{"shown":1,"tag":"Tg.1","unit":"℃0","inputKind":0,"inputSubKind":0,"decimals":1,)"
          R"("rangeLow":-10,"rangeHigh":200,"logScale":0,"alarmCheck":1,"limitHigh1":120,"limitLow1":-4,)"
          R"("limitHigh2":150,"limitLow2":-8,"limitCodes":[16,17,18,19]},)",
          R"("extra":"e0e1e2e3e4e5e6e7e8e9eaebecedeeef")"}) {
        EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
    }
    std::string text = Info(path, false);
    EXPECT_NE(text.find("configuration QAXMV10, family 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Channels:    3, every 15 s"), std::string::npos) << text;
    EXPECT_NE(text.find("温度.2"), std::string::npos) << text;
}

}  // namespace
}  // namespace qrb
