/*
 * Ties a date picker and a clock picker to one local time in seconds since 1970. Show spreads one
 * time across both pickers, and Time joins the date of one with the time of day of the other
 * through CombineLocalTime. The two-picker constructor must have set both pointers before Show or
 * Time is called.
 */
#include "ui/LocalTimePickers.h"

#include <QDateTime>
#include <QDateTimeEdit>

namespace qrb {

namespace {

constexpr int kFirstYear = 1900;

}  // namespace

std::optional<int64_t> CombineLocalTime(QDate date, QTime time) {
    if (!date.isValid() || !time.isValid() || date.year() < kFirstYear) return std::nullopt;
    QDateTime local(date, time);
    // A time a clock change skips comes back moved; it does not exist.
    if (!local.isValid() || local.date() != date || local.time() != time) return std::nullopt;
    return local.toSecsSinceEpoch();
}

LocalTimePickers::LocalTimePickers(QDateTimeEdit* date, QDateTimeEdit* clock) : date_(date), clock_(clock) {
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    clock_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The clock picker gets the same floor, so the date it holds but does not show also stays at
    // or after 1900.
    for (QDateTimeEdit* picker : {date_, clock_}) picker->setMinimumDate(QDate(kFirstYear, 1, 1));
}

void LocalTimePickers::Show(int64_t t) const {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
    date_->setDateTime(local);
    clock_->setDateTime(local);
}

std::optional<int64_t> LocalTimePickers::Time() const { return CombineLocalTime(date_->date(), clock_->time()); }

}  // namespace qrb
