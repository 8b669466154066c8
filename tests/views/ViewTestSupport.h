#pragma once
// Helpers shared by the tests of the windows and the views: captured message boxes, a settings
// file of the test run's own, the dialog a command opens, the built-in texts back after a test in
// another language, paper to print on, and the spans date and time pickers may be given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <ostream>
#include <vector>

#include "resources/LanguageModule.h"
#include "resources/ResourceIds.h"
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

// What a start and an end pair of date and time pickers may be given, and the message a span is
// refused with: first a control row (message 0) from `from` to `to` on `day`, then the spans that
// no command takes.
struct PickedSpanCase {
    const char* name;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    int message;
};

inline std::vector<PickedSpanCase> PickedSpanCases(QDate day, QTime from, QTime to) {
    return {
        {"control", day, from, day, to, 0},
        // Shanghai's clocks went from 02:00 to 03:00 on 4 May 1986 (the tests run in its zone).
        {"skippedLocalTime", QDate(1986, 5, 4), QTime(2, 30), day, to, text::DateTimeNotValid},
        {"before1970", QDate(1969, 12, 31), from, day, to, text::DateTimeNotValid},
        {"after2106", day, from, QDate(2107, 1, 1), to, text::DateTimeNotValid},
        {"endBeforeStart", day.addDays(1), from, day, to, text::SpanEndsBeforeStart},
    };
}

// Puts a case into the start date, start time, end date and end time pickers.
inline void PutPickedSpan(const PickedSpanCase& c, const std::array<QDateTimeEdit*, 4>& pickers) {
    pickers[0]->setDate(c.startDate);
    pickers[1]->setTime(c.startTime);
    pickers[2]->setDate(c.endDate);
    pickers[3]->setTime(c.endTime);
}

}  // namespace qrb::test

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
