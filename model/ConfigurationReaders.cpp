// Configuration layouts are not read yet: every tag is refused.
#include "Recording.h"

namespace qrb {

bool ReadConfiguration(Recording&, const CQRBXDocPart&, std::string_view) { return false; }

}  // namespace qrb
