#pragma once
// Helpers shared by the tests of the windows and the views: captured message boxes, a settings
// file of the test run's own, the dialog a command opens, the built-in texts back after a test in
// another language, and paper to print on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

#include "resources/LanguageModule.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"

namespace qrb::test {

// A folder of the test run, for settings files; the test executable's main() sets it.
inline QString& SettingsFolder() {
    static QString folder;
    return folder;
}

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

// Runs `act` on the modal dialog of type Dialog that the next command opens.
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the dialog did not open";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(*dialog);
    });
}

// Restores the built-in resources when a test ends.
struct BuiltinResourcesAfterwards {
    ~BuiltinResourcesAfterwards() { SetCurrentResources(LanguageModule()); }
};

// A white page of `widthMm` × `heightMm` at `dpi` dots per inch, as a printer reports itself.
inline QImage PageImage(double widthMm, double heightMm, int dpi) {
    QImage image(int(widthMm / 25.4 * dpi + 0.5), int(heightMm / 25.4 * dpi + 0.5), QImage::Format_RGB32);
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

}  // namespace qrb::test

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
