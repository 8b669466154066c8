/*
 * Turns link results and a recording's linked files into the texts a recording window shows, each
 * built from a loaded text resource filled in by FormatText.
 */
#include "app/LinkTexts.h"

#include <QFile>
#include <QFileInfo>

#include "model/LinkedRecording.h"
#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/DurationText.h"

namespace qrb {

QString LinkedFileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

QString LinkFailureText(const LinkResult& result, const std::string& first) {
    const QString file = LinkedFileName(result.path);
    switch (result.status) {
    // A successful link has no failure text; a refused one leaves the switch so that the differing
    // field can be named below.
    case LinkStatus::Linked: return QString();
    case LinkStatus::NotLoaded:
        return FormatText(LoadText(text::LinkedFileNotLoaded), {file, LoadText(LoadResultMessageId(result.load))});
    case LinkStatus::TooLong: return LoadText(text::LinkTooLong);
    case LinkStatus::Refused: break;
    }
    // Field names are consecutive text ids after LinkFieldName, one per field value, so the
    // field's number picks its name.
    const QString field = LoadText(text::LinkFieldName + int(result.difference.field));
    const QString other = LinkedFileName(first);
    // A negative channel means the difference is not a channel's; otherwise channel 0 is shown as
    // 1.
    if (result.difference.channel < 0) return FormatText(LoadText(text::LinkRefused), {file, field, other});
    return FormatText(LoadText(text::LinkRefusedChannel), {file, result.difference.channel + 1, field, other});
}

QString RecordingWindowTitle(const Recording& recording, const QString& path) {
    // A linked title names the recording's own first file and the file count, not the path passed
    // in.
    const QString title = recording.IsLinked()
                              ? FormatText(LoadText(text::LinkedTitle),
                                           {QFile::decodeName(recording.filePath.c_str()), qlonglong(recording.linkedFiles.size())})
                              : path;
    return recording.IsReadOnly() ? FormatText(LoadText(text::ReadOnlyTitle), {title}) : title;
}

QString OverlapText(const Recording& recording) {
    int64_t trimmed = 0;
    for (const LinkedFile& file : recording.linkedFiles) trimmed += file.trimmedSeconds;
    if (trimmed <= 0) return QString();
    return FormatText(LoadText(text::OverlapTrimmed), {DurationText(uint64_t(trimmed))});
}

}  // namespace qrb
