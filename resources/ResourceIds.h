#pragma once
// Resource numbers of the program: commands, strings, menus, dialogs and controls. Every language
// file supplies its texts under these same numbers.

namespace qrb {

// Menu, toolbar and command numbers (menu 128).
namespace command {
constexpr int OpenHistoryFile = 32896;
constexpr int ExportExcel = 32894;
constexpr int PrintPreview = 57609;  // the print command shows the print preview
constexpr int PrintSettings = 40002;
constexpr int LabelManager = 40009;
constexpr int DisplaySettings = 32931;
constexpr int LanguageSimplifiedChinese = 32857;
constexpr int LanguageTraditionalChinese = 32868;
constexpr int LanguageEnglish = 32858;
constexpr int LanguageRussian = 40006;
constexpr int Exit = 57665;
constexpr int AlarmRecords = 32903;
constexpr int PowerFailureRecords = 32904;
constexpr int OperationLog = 32905;
constexpr int AccumulationList = 32929;
constexpr int Statistics = 32792;
constexpr int LiveMonitor = 32927;
constexpr int TileWindows = 57651;
constexpr int CascadeWindows = 57650;
constexpr int About = 57664;
constexpr int OnlineHelp = 40004;
constexpr int ZoomInCurve = 32890;
constexpr int ZoomOutCurve = 32891;
constexpr int HideCurves = 32900;
constexpr int HelpKey = 32853;  // F1 in accelerator table 128; does nothing
}  // namespace command

// String-table numbers.
namespace text {
constexpr int MainFrameTitle = 128;
constexpr int LoadFailure = 2000;  // 2000 + LoadResult
constexpr int DeviceNameLabel = 59394;
constexpr int ChannelCountLabel = 59395;
constexpr int RecordPeriodLabel = 59396;
constexpr int RecordIntervalLabel = 59397;
constexpr int TotalTimeLabel = 59398;
constexpr int ApplicationName = 57344;  // caption of every message box
constexpr int PrintTitleDefault = 61220;
constexpr int IntervalSeconds = 61227;   // "%.1f 秒"
constexpr int DurationDayHourMinuteSecond = 61250;  // "%d天%d小时%d分%d秒"
constexpr int CurveTab = 61308;
constexpr int DataTab = 61309;
// Excel export.
constexpr int RowNumberColumn = 101;  // "序号"
constexpr int TimeColumn = 104;       // "时间"
constexpr int Notice = 61216;         // "提示", caption of the export's messages
constexpr int ExcelExportDone = 61268;
constexpr int ExcelExportFailed = 61269;      // with the reason
constexpr int ExcelExportRowsCapped = 61270;  // rows written, rows of the table
}  // namespace text

// Menus, toolbars, icons and dialog templates.
namespace resource {
constexpr int MainFrame = 128;  // menu, accelerator table, toolbar, icon and title of the main window
constexpr int AboutDialog = 100;
constexpr int CurvePageDialog = 132;
constexpr int DataPageDialog = 133;
constexpr int ExcelDialog = 153;
constexpr int ExcelPicture = 154;  // the picture at the export dialog's left
}  // namespace resource

// Control numbers.
namespace control {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int AboutProductTitle = 1083;
constexpr int AboutHiddenButton = 1253;
constexpr int AboutIcon = 1084;
constexpr int RecordingTabs = 1000;
constexpr int ToolBar = 0xE800;
constexpr int StatusBar = 0xE801;
constexpr int ExcelProgress = 1057;
constexpr int ExcelCancel = 1268;
}  // namespace control

}  // namespace qrb
