// The label store is not bound yet: files keep their extension part untouched.
#include "Recording.h"

namespace qrb {

void ReadLabels(Recording&, const CQRBXDocPart&) {}

}  // namespace qrb
