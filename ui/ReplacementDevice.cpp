#include "ui/ReplacementDevice.h"

namespace qrb {

ReplacementDevice::ReplacementDevice(ReplacementFile& file) : file_(file) { open(QIODevice::WriteOnly); }

qint64 ReplacementDevice::writeData(const char* data, qint64 length) {
    if (errorNumber_ != 0) return -1;
    if (!file_.Write(data, size_t(length))) {
        errorNumber_ = file_.ErrorNumber();
        setErrorString(QString::fromStdString(file_.Error()));
        return -1;
    }
    return length;
}

}  // namespace qrb
