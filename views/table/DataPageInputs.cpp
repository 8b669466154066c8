/*
 * Reads the step box's text as atoi would and clamps it to 1…kMaxRowStep, keeping the typed text
 * only when the clamp left the number unchanged.
 */
#include "views/table/DataPageInputs.h"

namespace qrb {

RowStepInput ParseRowStep(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), int64_t(kMaxRowStep) + 1);
    if (negative) value = -value;
    const uint32_t step = ClampedRowStep(value);
    // A step the clamp changed shows as the step taken.
    if (int64_t(step) != value) return {step, QString::number(step)};
    return {step, text};
}

}  // namespace qrb
