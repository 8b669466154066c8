#pragma once
// Helpers shared by the tests of the windows and the views: captured message boxes and a
// settings file of the test run's own.
#include <QString>
#include <QStringList>
#include <ostream>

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

}  // namespace qrb::test

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
