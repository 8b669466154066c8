#include "ui/Fonts.h"

#include <QStringList>
#include <algorithm>

namespace qrb {

namespace {

// A CJK sans face with Latin glyphs of its own, then the usual sans faces.
const QStringList kChineseFaces = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("DejaVu Sans")};
// Metric-compatible faces first, so texts measured for the Windows faces keep their widths.
const QStringList kSansFaces = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
const QStringList kSerifFaces = {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};

}  // namespace

void InstallFontSubstitutions() {
    for (const char* face : {"simsun", "宋体", "新宋体", "Microsoft Yahei", "微软雅黑", "MingLiU", "细明体"})
        QFont::insertSubstitutions(QString::fromUtf8(face), kChineseFaces);
    for (const char* face : {"Arial", "MS Shell Dlg", "MS Sans Serif", "Tahoma"})
        QFont::insertSubstitutions(QString::fromUtf8(face), kSansFaces);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), kSerifFaces);
}

QFont PixelFont(const QString& face, int pixels, QFont::Weight weight) {
    QFont font(face);
    font.setPixelSize(std::max(pixels, 1));
    font.setWeight(weight);
    return font;
}

}  // namespace qrb
