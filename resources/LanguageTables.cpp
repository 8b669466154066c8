#include "LanguageTables.h"

namespace qrb {

namespace {

const char* const kToolbarCaptions[kLanguageCount][kToolbarCaptionCount] = {
    {"打开文件", "打印", "XLS", "|", "放大曲线", "缩小曲线", "隐藏曲线", "|", "实时监控", "|", "报警记录", "掉电记录",
     "操作日志", "|", "显示设置", "关于"},
    {"Open", "Print", "XLS", "|", "Zoom In", "Zoom Out", "Hide", "|", "Monitor", "|", "Alarm List", "Power List",
     "Log", "|", "View Settings", "About"},
    {"打開", "列印", "XLS", "|", "放大曲線", "縮小曲線", "隱藏", "|", "實時監控", "|", "報警記錄", "掉電記錄",
     "操作日誌", "|", "顯示設置", "關於"},
    {"Открыть", "Печать", "XLS", "|", "Увел.", "Уменьш.", "Скрыть", "|", "Реал. монитор", "|", "Журн. алерт.",
     "Записи откл. пит.", "Журн. операц.", "|", "Настр. отобр.", "Опрограмме"},
};

const char* const kOpenDialogTitles[kLanguageCount] = {
    "打开历史文件",
    "Open history data file",
    "打開歷史文件",
    "Открыть исторический файл",
};

const char* const kLanguageFiles[kLanguageCount] = {nullptr, "lang_eng.qrbres", "lang_cht.qrbres", "lang_rus.qrbres"};

}  // namespace

int TableLanguage(int language) { return language >= 0 && language < kLanguageCount ? language : 0; }

const char* ToolbarCaption(int language, int item) {
    if (item < 0 || item >= kToolbarCaptionCount) return "";
    return kToolbarCaptions[TableLanguage(language)][item];
}

const char* OpenDialogTitle(int language) { return kOpenDialogTitles[TableLanguage(language)]; }

StatusBarFont StatusBarFontFor(int language) {
    return language == 3 ? StatusBarFont{"Arial", 16} : StatusBarFont{"simsun", 13};
}

const char* HelpPageFileName(int language) { return language == 0 ? "help_chs.html" : "help_eng.html"; }

const char* LanguageFileName(int language) {
    return language >= 1 && language < kLanguageCount ? kLanguageFiles[language] : nullptr;
}

}  // namespace qrb
