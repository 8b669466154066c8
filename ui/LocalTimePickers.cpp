#include "ui/LocalTimePickers.h"

#include <QDateTime>
#include <QDateTimeEdit>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageBox.h"

namespace qrb {

namespace {

constexpr int kFirstYear = 1900;
// The years a span may lie in.
constexpr int kFirstSpanYear = 1970;
constexpr int kLastSpanYear = 2106;

bool InSpanYears(const LocalTimePickers& pickers) {
    const int year = pickers.DatePicker()->date().year();
    return year >= kFirstSpanYear && year <= kLastSpanYear;
}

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
    for (QDateTimeEdit* picker : {date_, clock_}) picker->setMinimumDate(QDate(kFirstYear, 1, 1));
}

void LocalTimePickers::Show(int64_t t) const {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
    date_->setDateTime(local);
    clock_->setDateTime(local);
}

std::optional<int64_t> LocalTimePickers::Time() const { return CombineLocalTime(date_->date(), clock_->time()); }

PickedSpan PickSpan(const LocalTimePickers& start, const LocalTimePickers& end) {
    const std::optional<int64_t> from = start.Time(), to = end.Time();
    if (!from || !to || !InSpanYears(start) || !InSpanYears(end)) return {0, 0, PickedSpan::Fault::NotATime};
    return {*from, *to, *to < *from ? PickedSpan::Fault::EndBeforeStart : PickedSpan::Fault::None};
}

bool RefuseSpanFault(QWidget* parent, PickedSpan::Fault fault) {
    switch (fault) {
    case PickedSpan::Fault::None: return false;
    case PickedSpan::Fault::NotATime: ShowMessage(parent, LoadText(text::DateTimeNotValid)); return true;
    case PickedSpan::Fault::EndBeforeStart: ShowMessage(parent, LoadText(text::SpanEndsBeforeStart)); return true;
    }
    return false;
}

}  // namespace qrb
