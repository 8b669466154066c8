#pragma once
// What a recording window says about the files it links: why a link failed, its title, and the
// overlap cut off where two files' spans overlap.
#include <QString>
#include <string>

namespace qrb {

class Recording;
struct LinkResult;

// The file's name (without its folder), as the link messages name files.
QString LinkedFileName(const std::string& path);

// Why a link failed: the refused file, the field (and channel, from 1) in which it differs from
// `first`; or the file that did not load, and its load message.
QString LinkFailureText(const LinkResult& result, const std::string& first);

// A recording window's title: the path it was opened with; for a linked recording its first file
// and the number of files. A read-only recording is marked so.
QString RecordingWindowTitle(const Recording& recording, const QString& path);

// The overlap cut off the linked files' tails as the status bar reports it; empty when the
// recording is not linked or no span overlapped.
QString OverlapText(const Recording& recording);

}  // namespace qrb
