#pragma once
// A date picker and a time-of-day picker that together hold one local time: how the curve page,
// the data page and the statistics dialog show and take the start and the end of a span.
#include <QDate>
#include <QTime>
#include <cstdint>
#include <optional>

class QDateTimeEdit;
class QWidget;

namespace qrb {

// Seconds since 1970 of the local time made of `date` and `time`; none when the year lies
// before 1900 or the local time does not exist (skipped by a clock change).
std::optional<int64_t> CombineLocalTime(QDate date, QTime time);

class LocalTimePickers {
public:
    LocalTimePickers() = default;
    // Gives the date picker its "yyyy-MM-dd" form and calendar, the other "HH:mm:ss"; neither
    // goes below the year 1900.
    LocalTimePickers(QDateTimeEdit* date, QDateTimeEdit* clock);

    // Both pickers show t: its local date and its time of day.
    void Show(int64_t t) const;
    // The date of one picker with the time of day of the other; none when they make no local
    // time (CombineLocalTime).
    std::optional<int64_t> Time() const;

    QDateTimeEdit* DatePicker() const { return date_; }
    QDateTimeEdit* ClockPicker() const { return clock_; }

private:
    QDateTimeEdit* date_ = nullptr;
    QDateTimeEdit* clock_ = nullptr;
};

// A span taken from a start and an end pair of pickers, and why it cannot be used.
struct PickedSpan {
    enum class Fault {
        None,
        // A pair makes no local time, or a date lies outside the years 1970 … 2106 (the times a
        // recorder's 32-bit seconds can hold).
        NotATime,
        EndBeforeStart,
    };
    int64_t start = 0;
    int64_t end = 0;
    Fault fault = Fault::None;
};

PickedSpan PickSpan(const LocalTimePickers& start, const LocalTimePickers& end);

// Shows the message a fault is refused with over parent and answers true; false, showing
// nothing, for a span without fault.
bool RefuseSpanFault(QWidget* parent, PickedSpan::Fault fault);

}  // namespace qrb
