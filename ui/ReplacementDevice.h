#pragma once
// Qt's writers (PDF pages, pictures) write into a device; this one writes into the temporary file
// of a replacement file, so their files reach the disk whole or not at all like every other file
// the program writes. The first write that fails keeps the system's error code.
#include <QIODevice>
#include <QImage>
#include <QString>

#include "model/ReplacementFile.h"

namespace qrb {

class ReplacementDevice : public QIODevice {
public:
    // The file must be created; the device opens for writing.
    explicit ReplacementDevice(ReplacementFile& file);

    bool isSequential() const override { return true; }
    // The system's error code of the first failed write; 0 while none failed.
    int ErrorNumber() const { return errorNumber_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    ReplacementFile& file_;
    int errorNumber_ = 0;
};

// Writes `image` in `format` ("PNG", "JPG", "BMP") to `path` through a replacement file. False
// with the reason in `error` (empty when the encoder refused the image) when it was not written.
bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error = nullptr);

}  // namespace qrb
