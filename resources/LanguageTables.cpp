/*
 * Holds the per-language tables that are compiled in, indexed by language 0 to 3, and the
 * functions that read them. Most of these functions clamp the language through TableLanguage and
 * bound the item index before indexing, returning "" for a bad item. The status bar font, the help
 * page and the resource file name are picked by direct comparison instead, so an out-of-range
 * language gets its own fallback in each.
 */
#include "resources/LanguageTables.h"

namespace qrb {

namespace {

const char* const kToolbarCaptions[kLanguageCount][kToolbarCaptionCount] = {
    {"打开文件", "打印", "XLS", "|", "放大曲线", "缩小曲线", "隐藏曲线", "|", "实时监控", "|", "报警记录", "掉电记录",
     "操作日志", "|", "显示设置", "关于"},
    {"Open", "Print", "XLS", "|", "Zoom In", "Zoom Out", "Hide", "|", "Monitor", "|", "Alarm Records",
     "Power Failures", "Log", "|", "Display Settings", "About"},
    {"打開", "列印", "XLS", "|", "放大曲線", "縮小曲線", "隱藏", "|", "實時監控", "|", "報警記錄", "掉電記錄",
     "操作日誌", "|", "顯示設置", "關於"},
    {"Открыть", "Печать", "XLS", "|", "Увел.", "Уменьш.", "Скрыть", "|", "Реал. монитор", "|", "Журнал аварий",
     "Откл. питания", "Журн. операц.", "|", "Настр. отобр.", "Опрограмме"},
};

const char* const kOpenDialogTitles[kLanguageCount] = {
    "打开历史文件",
    "Open history data file",
    "打開歷史文件",
    "Открыть исторический файл",
};

const char* const kLanguageFiles[kLanguageCount] = {nullptr, "lang_eng.qrbres", "lang_cht.qrbres", "lang_rus.qrbres"};

// Items 0 to 4 of the curve's context menu, with item 2 first for a disabled cursor, then for an
// enabled one. Items 3 and 4 name what the label dialogs and the menu call them.
const char* const kCurveMenuTexts[kLanguageCount][kCurveMenuItemCount + 1] = {
    {"设为开始时间", "设为结束时间", "启用光标和数据", "停用光标和数据", "增加时间标签", "标签管理"},
    {"Set start time", "Set end time", "Enable cursors and data", "Disable cursors and data", "Add Time Label",
     "Label Manager"},
    {"設為開始時間", "設為結束時間", "啟用光標和數據", "停用光標和數據", "添加時間標籤", "標籤管理"},
    {"Установить как время начала", "Установить как время окончания", "Включить курсор и данные",
     "Отключить курсор и данные", "Добавить метку времени", "Управление метками"},
};

}  // namespace

// For example, 7 or -1 gives 0.
int TableLanguage(int language) { return language >= 0 && language < kLanguageCount ? language : 0; }

const char* ToolbarCaption(int language, int item) {
    if (item < 0 || item >= kToolbarCaptionCount) return "";
    return kToolbarCaptions[TableLanguage(language)][item];
}

const char* OpenDialogTitle(int language) { return kOpenDialogTitles[TableLanguage(language)]; }

// Only index 3 gets Arial. Every other value, including one out of range, gets simsun, and both
// are 13 pixels high.
StatusBarFont StatusBarFontFor(int language) {
    // Russian in a Latin face, at the others' height: at 16 it stood out larger than the window's.
    return language == 3 ? StatusBarFont{"Arial", 13} : StatusBarFont{"simsun", 13};
}

// Any language other than 0, even an out-of-range one, gets the English page.
const char* HelpPageFileName(int language) { return language == 0 ? "help_chs.html" : "help_eng.html"; }

// This does not go through TableLanguage, so 7 gives null rather than falling back to the Chinese
// entry.
const char* LanguageFileName(int language) {
    return language >= 1 && language < kLanguageCount ? kLanguageFiles[language] : nullptr;
}

const char* CurveMenuText(int language, int item, bool cursorEnabled) {
    if (item < 0 || item >= kCurveMenuItemCount) return "";
    // The table has six columns because item 2 has two texts. Item 0 maps to column 0 and item 1
    // to column 1. Item 2 maps to column 2 when cursorEnabled is false and to column 3 when it is
    // true. Items 3 and 4 move up one, to columns 4 and 5.
    const int column = item < 2 ? item : item == 2 ? (cursorEnabled ? 3 : 2) : item + 1;
    return kCurveMenuTexts[TableLanguage(language)][column];
}

}  // namespace qrb
