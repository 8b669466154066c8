#pragma once
// The drawing commands draw with Qt: they need an application object, which the tool makes
// headless when none exists yet.
namespace qrb::cli {

// Makes a headless application (the "offscreen" platform unless QT_QPA_PLATFORM says otherwise)
// when the process has none, and maps the recorder software's font faces to installed ones.
void EnsureHeadlessApplication();

}  // namespace qrb::cli
