// History layouts are not read yet: every history part is refused.
#include "Recording.h"

namespace qrb {

bool ReadHistory(Recording&, const CQRBXDocPart&) { return false; }

}  // namespace qrb
