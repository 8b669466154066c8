#pragma once
// The drawing commands draw with Qt: they need an application object, which the tool makes
// headless when none exists yet.
namespace qrb::cli {

// Makes a headless application on the "offscreen" platform, whatever the environment names (a
// picture must not depend on the desktop session, nor need one), when the process has none, and
// maps the recorder software's font faces to installed ones.
void EnsureHeadlessApplication();

// qrbtool's stderr carries its own messages only: Qt's debug, information and warning messages
// (a missing XDG_RUNTIME_DIR, platform and font notes) are dropped; its critical and fatal ones
// still go there. With QT_LOGGING_RULES set, whoever runs the tool asks for Qt's diagnostics and
// gets them all.
void KeepQtDiagnosticsOffStderr();

}  // namespace qrb::cli
