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
constexpr int CurveEnvelope = 40120;  // the curve's context menu: the min/max envelope on or off
// The curve's context menu items beyond the recorder software's five.
constexpr int CurveAbCursors = 40140;
constexpr int CurveExportViewCsv = 40141;
constexpr int CurveCopyPicture = 40142;
constexpr int CurveSavePicture = 40143;
// Several files of one recorder in one window.
constexpr int OpenLinkedFiles = 40160;
constexpr int LinkPreviousFile = 40161;
constexpr int LinkNextFile = 40162;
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
constexpr int RecordingHasNoSamples = 63603;  // the status bar's notice, in place of the period
// Live monitor launch and the language switch's restart.
constexpr int MonitorModulePathFailed = 61600;
constexpr int MonitorFolderMissing = 61601;
constexpr int MonitorPathNotFolder = 61602;
constexpr int MonitorProgramMissing = 61603;
constexpr int MonitorProgramHint = 61604;
constexpr int MonitorStartFailed = 61605;
constexpr int MonitorStartHint = 61606;
constexpr int RestartPathFailed = 61607;
constexpr int RestartStarted = 61608;
constexpr int RestartFailed = 61609;
// Event lists and statistics.
constexpr int RowNumber = 101;             // "序号"
constexpr int PowerOffTime = 111;
constexpr int PowerOnTime = 112;
constexpr int OutageDuration = 113;
constexpr int AlarmChannel = 114;
constexpr int AlarmKind = 115;
constexpr int AlarmState = 116;
constexpr int AlarmTime = 117;
constexpr int OperationTime = 119;
constexpr int OperationEvent = 145;
constexpr int Channel = 61234;
constexpr int Peak = 61235;
constexpr int Valley = 61236;
constexpr int Average = 61237;
constexpr int Accumulation = 61253;
constexpr int StatisticsNeedsInterval = 61520;  // the recording's interval cannot advance the grid
// Time spans taken from date and time pickers.
constexpr int DateTimeNotValid = 63600;     // before 1970, after 2106, or skipped by a clock change
constexpr int SpanEndsBeforeStart = 63601;
// Data table.
constexpr int TimeHeader = 104;  // "时间"
// Curve view.
constexpr int Scale2Name = 500;  // "标尺2", the readout's suffix of a channel on scale 2
constexpr int Scale1Name = 501;  // "标尺1"
constexpr int CurveEnvelope = 63680;     // "最小/最大值包络", the context menu's item
constexpr int EnvelopeBuilding = 63681;  // the status bar while the envelope's summary is built: "%d%%"
// Segment export from the curve page (the program's own texts).
constexpr int SegmentExportFailed = 61370;     // "片段转存失败：%s"
constexpr int SegmentExportProgress = 61371;   // label of the progress dialog
constexpr int SegmentExportCancelled = 61372;  // "片段转存已取消，没有写入文件。"
constexpr int SegmentExportCancel = 61373;     // the progress dialog's cancel button
constexpr int SegmentSpanHoldsNoSamples = 63602;
// Excel export.
constexpr int Notice = 61216;         // "提示", caption of the export's messages
constexpr int ExcelExportDone = 61268;
constexpr int ExcelExportFailed = 61269;      // with the reason
constexpr int ExcelExportRowsCapped = 61270;  // rows written, rows of the table
// Display settings, hide curves and time labels.
constexpr int ShowColumn = 61287;            // "选择"
constexpr int LabelNumberColumn = 131;       // "序号"
constexpr int LabelTimeColumn = 146;         // "时间"
constexpr int LabelNameColumn = 147;         // "名称"
constexpr int FieldNotInteger = 63400;       // "%s：请输入一个整数。"
constexpr int FieldNotNumber = 63401;        // "%s：请输入一个数。"
constexpr int FieldOutOfRange = 63402;       // "%s：请输入 %d 到 %d 之间的整数。"
constexpr int LabelNoLabelPart = 63410;      // the file cannot keep labels
constexpr int LabelStoreFull = 63411;        // "%d" labels at most
constexpr int LabelNameTooLong = 63412;
constexpr int LabelNameNotEncodable = 63413;
constexpr int LabelWriteFailed = 63414;
constexpr int LabelNoSuchLabel = 63415;
constexpr int LabelRowRefused = 63416;       // "第%d行：%s"
// Printing and the print preview.
constexpr int PrintWindowTitle = 57609;      // "打印", the preview window's title
constexpr int PrintStartTime = 61303;        // "开始时间："
constexpr int PrintEndTime = 61224;          // "结束时间："
constexpr int PrintInterval = 61225;         // "记录间隔："
constexpr int PrintDevice = 61222;           // "设备："
constexpr int PrintPageOfPages = 61228;      // "第 %d - %d 页"
constexpr int PreviewNoDevice = 63420;       // the preview gives no picture to save
constexpr int PreviewImageSaved = 63421;     // "保存成功！"
constexpr int PreviewImageFailed = 63422;    // "图片保存失败！"
constexpr int PreviewImageFilter = 63423;    // the save dialog's PNG, JPG and BMP filters
constexpr int PreviewPdfFilter = 63424;
constexpr int PreviewPdfFailed = 63425;      // "PDF保存失败：%s"
constexpr int PrintPagesProgress = 63426;    // pages drawn, pages to draw
constexpr int PrintCancel = 63427;           // the progress dialog's cancel button
constexpr int PrintPagesNotDrawn = 63428;    // the output device took no page
// Files that cannot be written, read-only recordings, printing that fails, work that fails.
constexpr int SettingsNotSaved = 63520;     // the settings file and the reason
constexpr int FileNoPermission = 63521;     // EACCES, EPERM, EROFS
constexpr int DiskFull = 63522;             // ENOSPC, EDQUOT
constexpr int FileOpenInProgram = 63523;    // a history file a recording holds open
constexpr int FolderMissing = 63524;        // ENOENT
constexpr int LabelFileReadOnly = 63525;    // labels of a read-only file
constexpr int ReadOnlyTitle = 63526;        // a read-only recording window's title
constexpr int PrinterNotOpened = 63527;     // the printer's name
constexpr int PrintPageNotStarted = 63528;  // the page that could not be started
constexpr int PreviewSourceGone = 63529;    // the preview's recording window is gone
constexpr int OutOfMemory = 63530;          // a job ran out of memory
constexpr int UnexpectedError = 63531;      // what went wrong
// Linked files.
constexpr int LabelOutsideFiles = 63840;    // a label time that no linked file's span holds
constexpr int LinkTooLong = 63841;          // more samples than one recording can number
constexpr int LinkRefused = 63850;          // the file, the field in which it differs
constexpr int LinkRefusedChannel = 63851;   // the file, the channel (from 1), the field
constexpr int LinkedFileNotLoaded = 63852;  // the file, its load message
constexpr int NoEarlierFile = 63853;        // no file of the recorder ends before the span
constexpr int NoLaterFile = 63854;          // no file of the recorder starts after the span
constexpr int LinkedTitle = 63855;          // the first file, the number of files
constexpr int OverlapTrimmed = 63856;       // the status bar: the overlap cut off, as a duration
constexpr int OpenLinkedFilesTitle = 63857; // the open dialog's title
constexpr int LinkKeptOldFiles = 63858;     // why the link failed; the window keeps its files
constexpr int LinkLostOldFiles = 63859;     // why the link failed; the old files are gone too
constexpr int LinkFieldName = 63860;        // 63860 + LinkField: device type ... log scale
constexpr int ExcelIncomplete = 63532;      // the library's temporary folder
constexpr int PreviewImageNotSaved = 63533; // the reason
// Measuring cursors, the measurement panel and the view's exports from the curve's menu.
constexpr int CurveMenuAbCursors = 63720;
constexpr int CurveMenuExportCsv = 63721;
constexpr int CurveMenuCopyPicture = 63722;
constexpr int CurveMenuSavePicture = 63723;
constexpr int MeasureAtA = 63730;
constexpr int MeasureAtB = 63731;
constexpr int MeasureDifference = 63732;
constexpr int MeasureMinimum = 63733;
constexpr int MeasureMaximum = 63734;
constexpr int MeasureMean = 63735;
constexpr int MeasureTimeA = 63736;
constexpr int MeasureTimeB = 63737;
constexpr int MeasureSpan = 63738;
constexpr int MeasureCopy = 63739;
constexpr int MeasureComputing = 63740;
constexpr int ViewCsvTitle = 63750;
constexpr int ViewCsvFilter = 63751;
constexpr int ViewCsvProgress = 63752;
constexpr int ViewCsvCancel = 63753;
constexpr int ViewCsvDone = 63754;
constexpr int ViewCsvFailed = 63755;
constexpr int ViewCsvCancelled = 63756;
constexpr int PictureSaveTitle = 63760;
constexpr int PictureSaveFilter = 63761;
constexpr int PictureSaveFailed = 63762;
// Texts each language needs of its own, and the online help's and segment export's reports.
constexpr int UnknownEvent = 63640;          // "unknow event", the model's kUnknownEventTextId
constexpr int TotalF0Header = 63641;         // "总F0", the tables' total F0 column
constexpr int HelpFileMissing = 63642;       // the help page's path
constexpr int HelpNotShown = 63643;          // no program shows the help page; its path
constexpr int SegmentExportDone = 63644;     // the written file's path, in the status bar
}  // namespace text

// Menus, toolbars, icons and dialog templates.
namespace resource {
constexpr int MainFrame = 128;  // menu, accelerator table, toolbar, icon and title of the main window
constexpr int AboutDialog = 100;
constexpr int CurvePageDialog = 132;
constexpr int OpenHandCursor = 186;  // over the curve's view marker
constexpr int DataPageDialog = 133;
// Event lists and statistics.
constexpr int StatisticsDialog = 142;
constexpr int AccumulationDialog = 147;
constexpr int AlarmListDialog = 182;
constexpr int PowerRecordDialog = 188;
constexpr int SystemLogDialog = 189;
constexpr int ExcelDialog = 153;
constexpr int ExcelPicture = 154;  // the picture at the export dialog's left
// Display settings, hide curves and time labels.
constexpr int ViewSettingsDialog = 106;  // CViewSetDlg
constexpr int HideCurvesDialog = 162;    // CHideDlg
constexpr int AddLabelDialog = 118;      // CAddLabelDlg
constexpr int LabelManagerDialog = 119;  // CLabelManageDlg
// Printing.
constexpr int PrintSettingsDialog = 198;  // CPrintSetDlg
constexpr int PreviewBarDialog = 109;     // the print preview's button bar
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
// Event lists and statistics.
constexpr int Copy = 3;
constexpr int ReportList = 1055;
constexpr int StatisticsRange = 1041;
constexpr int StatisticsStartDate = 1042;
constexpr int StatisticsStartTime = 1043;
constexpr int StatisticsEndDate = 1044;
constexpr int StatisticsEndTime = 1045;
constexpr int StatisticsCompute = 1056;
constexpr int StatisticsProgress = 1057;
// The statistics dialog's captions, numbered so that each language can name them.
constexpr int StatisticsRangeCaption = 1046;
constexpr int StatisticsSpanGroup = 1047;
constexpr int StatisticsStartCaption = 1048;
constexpr int StatisticsEndCaption = 1049;
// Data page (dialog 133) and its table.
constexpr int DataTable = 1008;          // placeholder the table fills
constexpr int TableVerticalBar = 100;    // the table's scroll bars
constexpr int TableHorizontalBar = 101;
constexpr int StartTimeLabel = 1180;
constexpr int StartDatePicker = 1181;
constexpr int StartTimePicker = 1182;
constexpr int EndTimeLabel = 1183;
constexpr int EndDatePicker = 1184;
constexpr int EndTimePicker = 1185;
constexpr int AscendingRadio = 1186;
constexpr int DescendingRadio = 1187;
constexpr int QueryButton = 1188;
constexpr int RestoreButton = 1038;
constexpr int RowStepBox = 1003;
constexpr int RowStepLabel = -1;  // unnumbered in the template
// Curve page (dialog 132).
constexpr int CurveControl = 1004;
constexpr int CurveStartLabel = 1209;
constexpr int CurveStartDate = 1211;
constexpr int CurveStartClock = 1214;
constexpr int CurveEndLabel = 1210;
constexpr int CurveEndDate = 1215;
constexpr int CurveEndClock = 1216;
constexpr int CurveQuery = 1217;
constexpr int CurveSegmentExport = 1169;
constexpr int ExcelProgress = 1057;
constexpr int ExcelCancel = 1268;

// Display settings (dialog 106).
constexpr int ViewSetScale1Vacuum = 1010;
constexpr int ViewSetScale2Vacuum = 1011;
constexpr int ViewSetScale2Enabled = 1012;
constexpr int ViewSetScale1Percent = 1013;
constexpr int ViewSetScale1Value = 1014;
constexpr int ViewSetScale1Low = 1015;
constexpr int ViewSetScale1High = 1016;
constexpr int ViewSetTimeGridCount = 1017;
constexpr int ViewSetValueGridCount = 1018;
constexpr int ViewSetBackgroundColour = 1019;
constexpr int ViewSetGridColour = 1020;
constexpr int ViewSetScale2Group = 1021;
constexpr int ViewSetChannelColour = 1022;
constexpr int ViewSetScale2StateLabel = 1046;
constexpr int ViewSetScale2Low = 1047;
constexpr int ViewSetScale2High = 1048;
constexpr int ViewSetScale2RangeLabel = 1049;
constexpr int ViewSetScale2TypeLabel = 1050;
constexpr int ViewSetChannelScale = 1052;
constexpr int ViewSetChannel = 1062;
constexpr int ViewSetLineWidth = 1064;
constexpr int ViewSetLineWidthLabel = 1094;
constexpr int ViewSetScale1Unit = 1100;
constexpr int ViewSetScale2Unit = 1101;
constexpr int ViewSetGridDashed = 1186;
constexpr int ViewSetGridSolid = 1187;
constexpr int ViewSetRestoreDefaults = 3;
constexpr int ViewSetEnvelope = 1400;  // the program's own: the curves' min/max envelope
// Group boxes and labels of dialog 106 that the recorder software leaves unnumbered.
constexpr int ViewSetScale1Group = 9001;
constexpr int ViewSetScale1RangeLabel = 9002;
constexpr int ViewSetValueGridLabel = 9003;
constexpr int ViewSetScale1UnitLabel = 9004;
constexpr int ViewSetScale2UnitLabel = 9005;
constexpr int ViewSetTimeAxisGroup = 9006;
constexpr int ViewSetTimeGridLabel = 9007;
constexpr int ViewSetChannelGroup = 9008;
constexpr int ViewSetCurveGroup = 9009;
constexpr int ViewSetGridGroup = 9010;
constexpr int ViewSetBackgroundLabel = 9011;
constexpr int ViewSetGridColourLabel = 9012;
constexpr int ViewSetGridStyleLabel = 9013;
// Hide curves (dialog 162).
constexpr int HideChannelList = 1004;
constexpr int HideShowAll = 1079;
constexpr int HideHideAll = 1080;
// Add a time label (dialog 118).
constexpr int AddLabelTimeLabel = 1095;
constexpr int AddLabelNameLabel = 1096;
constexpr int AddLabelName = 1098;
constexpr int AddLabelTime = 1099;
// Label manager (dialog 119).
constexpr int LabelManagerList = 1055;
constexpr int LabelManagerDelete = 2;
constexpr int LabelManagerDeleteAll = 3;
constexpr int LabelManagerHint = 9001;  // unnumbered in the recorder software
// Print settings (dialog 198).
constexpr int PrintColour = 1021;
constexpr int PrintBlackAndWhite = 1046;
constexpr int PrintTitle = 1269;
constexpr int PrintFirstFooter = 1270;  // footers 1 to 8: 1270 … 1277
constexpr int PrintChannelNumbers = 1000;
constexpr int PrintChannelColourAndTag = 1001;
constexpr int PrintHideTime = 1002;
constexpr int PrintColourGroup = 9001;  // unnumbered in the recorder software
constexpr int PrintTitleLabel = 9002;
constexpr int PrintFooterGroup = 9003;
// Print preview bar (dialog 109).
constexpr int PreviewClose = 58112;
constexpr int PreviewPageCount = 58113;  // one or two pages: hidden
constexpr int PreviewNext = 58114;
constexpr int PreviewPrevious = 58115;
constexpr int PreviewPrint = 58116;
constexpr int PreviewZoomIn = 58117;
constexpr int PreviewZoomOut = 58118;
constexpr int PreviewSaveImage = 58119;
constexpr int PreviewPdf = 9001;  // the program's own: all pages to a PDF file
// The measurement panel below the curve.
constexpr int MeasurePanel = 1450;
constexpr int MeasureTimes = 1451;
constexpr int MeasureList = 1452;
constexpr int MeasureCopy = 1453;
}  // namespace control

}  // namespace qrb
