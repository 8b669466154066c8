#pragma once
// The recorder software asks for Windows faces by name ("simsun", "Arial", ...). This maps each of
// them to an installed face of the same kind, so Latin text in a Chinese face is drawn in a sans
// face with CJK glyphs instead of whatever serif face the font matcher would fall back to.
namespace qrb {

// Registers the substitutions; harmless to call more than once.
void InstallFontSubstitutions();

}  // namespace qrb
