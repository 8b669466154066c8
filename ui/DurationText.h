#pragma once
// A span of seconds as the program writes durations: text 61250 ("%d天%d小时%d分%d秒" in Simplified
// Chinese, each language's own form in its resources) with days, hours, minutes and seconds.
#include <QString>
#include <cstdint>

namespace qrb {

QString DurationText(uint64_t seconds);

}  // namespace qrb
