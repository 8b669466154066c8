/*
 * Hands each Qt write to the replacement file and remembers the first failure. Images are written
 * by creating the replacement file, encoding into the device, and committing only when both the
 * device and the encoder succeeded.
 */
#include "ui/ReplacementDevice.h"

#include <QFile>

#include "ui/FileErrors.h"

namespace qrb {

ReplacementDevice::ReplacementDevice(ReplacementFile& file) : file_(file) { open(QIODevice::WriteOnly); }

qint64 ReplacementDevice::writeData(const char* data, qint64 length) {
    // After one failure every later write fails too, so the stored code stays that of the first
    // failure.
    if (errorNumber_ != 0) return -1;
    if (!file_.Write(data, size_t(length))) {
        errorNumber_ = file_.ErrorNumber();
        setErrorString(QString::fromStdString(file_.Error()));
        return -1;
    }
    return length;
}

bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (image.isNull()) return failed(QString());
    ReplacementFile file(QFile::encodeName(path).toStdString());
    if (!file.Create()) return failed(FileErrorText(file.ErrorNumber()));
    ReplacementDevice device(file);
    const bool written = image.save(&device, format);
    // This is checked before `written`: a device error gives the system's reason, while an encoder
    // refusal alone leaves the reason empty.
    if (device.ErrorNumber() != 0) return failed(FileErrorText(device.ErrorNumber()));
    if (!written) return failed(QString());
    if (!file.Commit()) return failed(FileErrorText(file.ErrorNumber()));
    return true;
}

}  // namespace qrb
