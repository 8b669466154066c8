#pragma once
// The configuration image: DeviceConfig, the 32 ChannelInfo records and ExtraConfig in their
// in-memory order, as configuration layouts "QGMV10" and "QGMV100" carry it and as segment export
// writes it. Reading and writing share one description of the image, so the two cannot drift.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ByteReader.h"

namespace qrb {

class Recording;

constexpr size_t kConfigurationImageSize = 3944;

// The image of recording's configuration; bytes no field covers are 0.
std::vector<uint8_t> ConfigurationImage(const Recording& recording);

// Replaces the configuration, all 32 channels and the extra bytes with the first
// kConfigurationImageSize bytes of part; false (nothing changed) when the part is shorter.
bool ReadConfigurationImage(Recording& recording, ByteReader part);

}  // namespace qrb
