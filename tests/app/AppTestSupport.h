#pragma once
// Helpers of the application tests: a settings file of the test's own, captured message boxes,
// and history files built in code.
#include <QString>
#include <ostream>
#include <QStringList>
#include <string>
#include <vector>

#include "MessageBox.h"

namespace qrb::test {

// A folder of the test run, for settings files.
QString& SettingsFolder();

// Collects every message box shown while it lives, instead of showing it.
class CapturedMessages {
public:
    CapturedMessages() {
        previous_ = SetMessageHook([this](const MessageRecord& m) { texts.append(m.text); });
    }
    ~CapturedMessages() { SetMessageHook(std::move(previous_)); }
    QStringList texts;

private:
    MessageHook previous_;
};

// A Quinmor-kind history file with no parts: it loads completely (result 9) with an empty
// configuration and history.
std::vector<uint8_t> EmptyRecordingFile();
// A file no recorder writes: result 0.
std::vector<uint8_t> ForeignFile();
// A configuration part of a layout no recorder has: result 1.
std::vector<uint8_t> BadConfigurationFile();
// A history part too short to hold anything: result 2.
std::vector<uint8_t> BadHistoryFile();

}  // namespace qrb::test

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
