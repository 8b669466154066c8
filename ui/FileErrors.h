#pragma once
// Why a file could not be written, in the interface language: the program's own words for the
// reasons a user can act on (no permission or a read-only file system, a full disk, a history
// file open in this program, a missing folder), the system's words for the others.
#include <QString>

namespace qrb {

// The reason behind a system error code (EBUSY is the refusal of a file a recording holds open).
QString FileErrorText(int errorNumber);

}  // namespace qrb
