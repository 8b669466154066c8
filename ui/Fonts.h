#pragma once
// The program's fonts. The recorder software asks for Windows faces by name ("simsun", "Arial", ...). This maps each of
// them to an installed face of the same kind, so Latin text in a Chinese face is drawn in a sans
// face with CJK glyphs instead of whatever serif face the font matcher would fall back to.
#include <QFont>

namespace qrb {

// Registers the substitutions; harmless to call more than once.
void InstallFontSubstitutions();

// A face at a height in pixels (at least one) and a weight: the recorder software sizes its
// fonts by the pixel height of the device they are drawn on.
QFont PixelFont(const QString& face, int pixels, QFont::Weight weight = QFont::Normal);

}  // namespace qrb
