/*
 * Maps errno codes to the program's own messages, grouping the permission, read-only and quota
 * codes with their nearest message; any other code gets the strerror text, read in the local 8-bit
 * encoding.
 */
#include "ui/FileErrors.h"

#include <cerrno>
#include <cstring>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

QString FileErrorText(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS: return LoadText(text::FileNoPermission);
    case ENOSPC:
    case EDQUOT: return LoadText(text::DiskFull);
    case EBUSY: return LoadText(text::FileOpenInProgram);
    case ENOENT: return LoadText(text::FolderMissing);
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

}  // namespace qrb
