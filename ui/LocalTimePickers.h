#pragma once
// A date picker and a time-of-day picker that together hold one local time: how the curve page,
// the data page and the statistics dialog show and take the start and the end of a span.
#include <QDate>
#include <QTime>
#include <cstdint>
#include <optional>

class QDateTimeEdit;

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

}  // namespace qrb
