#pragma once
// The few texts and choices compiled into the code in all four languages, picked by the language
// index (0 Simplified Chinese, 1 English, 2 Traditional Chinese, 3 Russian). Everything else
// comes from the language's resources by number.
#include <string>

namespace qrb {

constexpr int kLanguageCount = 4;
constexpr int kToolbarItemCount = 15;
constexpr int kToolbarCaptionCount = 16;  // the 16th, "About", is used by no item

// The language index as the tables use it: one outside 0..3 counts as Simplified Chinese.
int TableLanguage(int language);

// Caption of toolbar item `item` (0..15); separators have "|".
const char* ToolbarCaption(int language, int item);
// Title of the open-file dialog.
const char* OpenDialogTitle(int language);

struct StatusBarFont {
    const char* family;
    int pixelHeight;
};
StatusBarFont StatusBarFontFor(int language);

// Base name of the online help page installed beside the executable: Chinese for 0, English else.
const char* HelpPageFileName(int language);

// Base name of the language's resource file beside the executable, or null for index 0.
const char* LanguageFileName(int language);

// Items of the curve plot's context menu, commands 0 to 4: set start time, set end time,
// enable or disable the cursor and data readout (item 2 names what choosing it does), add a time
// label, label management.
constexpr int kCurveMenuItemCount = 5;
const char* CurveMenuText(int language, int item, bool cursorEnabled);

}  // namespace qrb
