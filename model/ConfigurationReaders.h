#pragma once
// The configuration readers over a byte range: ReadConfiguration(recording, part, tag) hands
// them the part's bytes as they lie in the file.
#include <string_view>

#include "model/ByteReader.h"

namespace qrb {

class Recording;

// Selects the layout by tag and reads it from part. False for a tag no recorder uses, or a part
// shorter than its layout; the configuration fields are then not to be relied on.
bool ReadConfigurationBytes(Recording& recording, ByteReader part, std::string_view tag);

}  // namespace qrb
