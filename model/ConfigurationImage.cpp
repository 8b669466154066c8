/*
 * Writes a Recording's device configuration, its 32 channel records and its extra bytes into a
 * fixed 3944-byte image, and reads them back. Both directions walk VisitDeviceConfig and
 * VisitChannel, which hand each field and its offset to a functor. The writer's functor copies
 * into the vector and the reader's copies out of the ByteReader, and both add a base offset that
 * the loop moves from one channel record to the next. Compile-time checks confirm that the fields
 * are ordered and lie inside their records, and that the regions add up to the image size.
 */
#include "model/ConfigurationImage.h"

#include <cstring>

#include "model/Recording.h"

namespace qrb {

namespace {

constexpr size_t kDeviceConfigSize = 88;
constexpr size_t kChannelsOffset = kDeviceConfigSize;
constexpr size_t kChannelSize = 120;
// 88 + 120 × 32 = 3928, so the 16 extra bytes end exactly at 3944.
constexpr size_t kExtraOffset = kChannelsOffset + kChannelSize * kMaxChannels;
static_assert(kExtraOffset == 3928 && kExtraOffset + sizeof(ExtraConfig::bytes) == kConfigurationImageSize);

// The image's fields by offset; `at(offset, field)` is called for each. Config is DeviceConfig or
// const DeviceConfig, so the reader and the writer walk the same list.
template <typename Config, typename At>
constexpr void VisitDeviceConfig(Config& c, At&& at) {
    at(0, c.configTag);
    at(24, c.deviceType);
    at(32, c.interval);
    at(40, c.channelCount);
    at(42, c.charset);
    at(44, c.deviceName);
    at(76, c.startTime);
    at(80, c.endTime);
    at(84, c.sampleCount);
}

template <typename Channel, typename At>
constexpr void VisitChannel(Channel& c, At&& at) {
    at(0, c.shown);
    at(2, c.tag);
    at(36, c.unit);
    at(70, c.inputKind);
    at(71, c.inputSubKind);
    at(72, c.decimals);
    at(76, c.rangeLow);
    at(80, c.rangeHigh);
    at(84, c.logScale);
    at(96, c.alarmCheck);
    at(100, c.limitHigh1);
    at(104, c.limitLow1);
    at(108, c.limitHigh2);
    at(112, c.limitLow2);
    at(116, c.limitCodes);
}

// Every field lies inside its record and after the one before it.
template <typename T, typename Visit>
constexpr bool FieldsInOrderWithin(size_t recordSize, Visit visit) {
    T object{};
    size_t end = 0;
    bool ok = true;
    visit(object, [&](size_t offset, const auto& field) {
        // Requiring offset ≥ end rejects overlap. If a member grows past the next field's offset,
        // or past the record, the build fails.
        ok = ok && offset >= end && offset + sizeof field <= recordSize;
        end = offset + sizeof field;
    });
    return ok;
}
static_assert(FieldsInOrderWithin<DeviceConfig>(kDeviceConfigSize, [](auto& c, auto at) { VisitDeviceConfig(c, at); }));
static_assert(FieldsInOrderWithin<ChannelInfo>(kChannelSize, [](auto& c, auto at) { VisitChannel(c, at); }));

}  // namespace

std::vector<uint8_t> ConfigurationImage(const Recording& recording) {
    std::vector<uint8_t> image(kConfigurationImageSize, 0);
    size_t base = 0;
    // The lambda captures base by reference, so one lambda serves every record. The offset is 0
    // for the device configuration, and the loop then retargets the lambda at each channel.
    auto put = [&](size_t offset, const auto& field) { std::memcpy(image.data() + base + offset, &field, sizeof field); };
    VisitDeviceConfig(recording.config, put);
    for (int i = 0; i < kMaxChannels; ++i) {
        // Channel i starts at 88 + 120·i, so channel 31 starts at 3808.
        base = kChannelsOffset + kChannelSize * i;
        VisitChannel(recording.channels[i], put);
    }
    std::memcpy(image.data() + kExtraOffset, recording.extra.bytes, sizeof recording.extra.bytes);
    return image;
}

bool ReadConfigurationImage(Recording& recording, ByteReader part) {
    // The whole size is checked before any copy, so a short part leaves the recording unchanged.
    if (!part.Has(0, kConfigurationImageSize)) return false;
    size_t base = 0;
    auto get = [&](size_t offset, auto& field) { part.Copy(base + offset, &field, sizeof field); };
    VisitDeviceConfig(recording.config, get);
    for (int i = 0; i < kMaxChannels; ++i) {
        base = kChannelsOffset + kChannelSize * i;
        VisitChannel(recording.channels[i], get);
    }
    part.Copy(kExtraOffset, recording.extra.bytes, sizeof recording.extra.bytes);
    // Reports whether any of the copies failed.
    return part.ok();
}

}  // namespace qrb
