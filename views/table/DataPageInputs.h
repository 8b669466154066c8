#pragma once
// What the data page makes of the row step typed in its step box.
#include <QString>
#include <algorithm>
#include <cstdint>

namespace qrb {

inline constexpr uint32_t kMaxRowStep = 65535;

// A row step within 1 … kMaxRowStep: the data page's box and the table both keep it there.
inline uint32_t ClampedRowStep(int64_t step) { return uint32_t(std::clamp<int64_t>(step, 1, kMaxRowStep)); }

// The step a step text asks for and the text the box shows afterwards. The step is the text's
// leading whole number, read as C's atoi reads it (blanks, a sign, digits; 0 without digits). A
// step below 1 becomes 1 and the box shows "1"; a step above 65535 becomes 65535 and the box
// shows "65535"; any other text stays as typed.
struct RowStepInput {
    uint32_t step = 1;
    QString text;
};
RowStepInput ParseRowStep(const QString& text);

}  // namespace qrb
