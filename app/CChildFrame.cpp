#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QTabBar>
#include <QTimer>
#include <utility>

#include "app/CMainFrame.h"
#include "app/CStatusBar.h"
#include "app/LinkTexts.h"
#include "export/CExcelDlg.h"
#include "export/CPrintFrame.h"
#include "export/CPrintSetDlg.h"
#include "model/LinkedRecording.h"
#include "model/Recording.h"
#include "model/RowSet.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/RecordingPage.h"
#include "views/curve/CHistCurveDlg.h"
#include "views/curve/CLabelManageDlg.h"
#include "views/dialogs/CHideDlg.h"
#include "views/dialogs/CStatisticDlg.h"
#include "views/dialogs/EventListDialogs.h"

namespace qrb {

namespace {

constexpr int kTabWidth = 150;
constexpr int kTabHeight = 25;

// Tabs of one fixed size, as the recording window's tab control draws them.
class CFixedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int) const override { return QSize(kTabWidth, kTabHeight); }
    QSize minimumTabSizeHint(int) const override { return QSize(kTabWidth, kTabHeight); }
};

QString TimeText(int64_t t) { return QString::fromStdString(FormatLocalTime(t)); }

std::vector<std::string> EncodedPaths(const QStringList& paths) {
    std::vector<std::string> encoded;
    for (const QString& path : paths) encoded.push_back(QFile::encodeName(path).toStdString());
    return encoded;
}

std::vector<std::string> FilePaths(const Recording& recording) {
    std::vector<std::string> paths;
    for (const Recording* file : recording.Files()) paths.push_back(file->filePath);
    return paths;
}

}  // namespace

std::array<QString, 5> StatusPaneTexts(const Recording& r) {
    const HistoryStore& h = r.history;
    // The span is counted in unsigned 32 bits, as the recorder software does.
    uint32_t span = uint32_t(h.LastTime() - h.FirstTime() + 1);
    // A recording without samples has no period (its range would say 1970): its pane says so.
    const bool timed = h.HasSamples();
    return {
        LoadText(text::DeviceNameLabel) + QString::fromStdU16String(FieldText(r.config.deviceName)),
        LoadText(text::ChannelCountLabel) + QString::number(r.config.channelCount),
        LoadText(text::RecordIntervalLabel) + FormatText(LoadText(text::IntervalSeconds), {h.Interval()}),
        LoadText(text::RecordPeriodLabel) +
            (timed ? TimeText(h.FirstTime()) + QStringLiteral(" >> ") + TimeText(h.LastTime())
                   : LoadText(text::RecordingHasNoSamples)),
        LoadText(text::TotalTimeLabel) + (timed ? DurationText(span) + OverlapText(r) : QString()),
    };
}

const std::vector<CChildFrame::CommandEntry>& CChildFrame::Commands() {
    static const std::vector<CommandEntry> commands = {
        {command::ZoomInCurve, &CChildFrame::OnZoomInCurve, EnabledOn::CurveTab},
        {command::ZoomOutCurve, &CChildFrame::OnZoomOutCurve, EnabledOn::CurveTab},
        {command::HideCurves, &CChildFrame::OnHideCurves, EnabledOn::AnyTab},
        {command::AlarmRecords, &CChildFrame::OnAlarmRecords, EnabledOn::AnyTab},
        {command::PowerFailureRecords, &CChildFrame::OnPowerFailureRecords, EnabledOn::AnyTab},
        {command::OperationLog, &CChildFrame::OnOperationLog, EnabledOn::AnyTab},
        {command::AccumulationList, &CChildFrame::OnAccumulationList, EnabledOn::AnyTab},
        {command::Statistics, &CChildFrame::OnStatistics, EnabledOn::AnyTab},
        {command::ExportExcel, &CChildFrame::OnExportExcel, EnabledOn::DataTab},
        {command::PrintPreview, &CChildFrame::OnPrintPreview, EnabledOn::AnyTab},
        {command::LabelManager, &CChildFrame::OnLabelManager, EnabledOn::CurveTab},
        {command::LinkPreviousFile, &CChildFrame::OnLinkPreviousFile, EnabledOn::AnyTab},
        {command::LinkNextFile, &CChildFrame::OnLinkNextFile, EnabledOn::AnyTab},
    };
    return commands;
}

bool CChildFrame::IsPerFileCommand(int command) {
    for (const CommandEntry& entry : Commands())
        if (entry.command == command) return true;
    return false;
}

CChildFrame::CChildFrame(CMainFrame* mainFrame) : QMdiSubWindow(nullptr), mainFrame_(mainFrame) {
    setMinimumSize(400, 300);
}

CChildFrame::~CChildFrame() {
    // The previews print the pages and the pages hold the Recording: they go first, however the
    // window goes (closed, message 1034, the main window's end).
    ClosePrintPreviews();
    delete client_;
    client_ = nullptr;
}

void CChildFrame::ClosePrintPreviews() {
    for (const QPointer<QWidget>& preview : std::exchange(printPreviews_, {})) delete preview.data();
}

bool CChildFrame::Create() {
    recording_ = std::make_unique<Recording>();
    if (paths_.size() > 1) {
        const std::vector<std::string> paths = EncodedPaths(paths_);
        const LinkResult link = LoadLinkedRecording(*recording_, paths, FileAccess::Edit);
        if (link.status != LinkStatus::Linked) {
            const QString held = HeldElsewhereText(link.path);
            ShowMessage(mainFrame_, held.isEmpty() ? LinkFailureText(link, paths.front()) : held);
            recording_.reset();
            return false;
        }
        loadResult_ = LoadResult::Loaded;
    } else {
        loadResult_ = LoadRecording(*recording_, QFile::encodeName(Path()).toStdString());
        if (LoadResultIsFatal(loadResult_)) {
            ShowMessage(mainFrame_, LoadText(LoadResultMessageId(loadResult_)));
            recording_.reset();
            return false;
        }
    }

    client_ = new QWidget;
    client_->installEventFilter(this);
    tabs_ = new CFixedTabBar(client_);
    tabs_->setObjectName(QStringLiteral("tabs%1").arg(control::RecordingTabs));
    QFont tabFont = PixelFont(QStringLiteral("simsun"), 12);
    tabFont.setStyleHint(QFont::SansSerif);
    tabs_->setFont(tabFont);
    tabs_->setExpanding(false);

    pages_[kCurveTab] = CreateCurvePage(client_);
    pages_[kCurveTab]->SetRecording(recording_.get());
    tabs_->addTab(LoadText(text::CurveTab));

    pages_[kDataTab] = CreateDataPage(client_);
    pages_[kDataTab]->SetRecording(recording_.get());
    pages_[kDataTab]->hide();
    for (CRecordingPage* page : pages_) {
        page->SetEditor(this);
        if (mainFrame_) connect(page, &CRecordingPage::DisplaySettingsChanged, mainFrame_, &CMainFrame::RefreshAllCurves);
    }
    tabs_->addTab(LoadText(text::DataTab));

    tabs_->setCurrentIndex(kCurveTab);
    connect(tabs_, &QTabBar::currentChanged, this, &CChildFrame::OnTabChanged);
    setWidget(client_);
    setAttribute(Qt::WA_DeleteOnClose);
    LayoutPages();
    FillStatusBar();
    return true;
}

void CChildFrame::ShowTitle() {
    if (recording_) setWindowTitle(RecordingWindowTitle(*recording_, Path()));
}

int CChildFrame::CurrentTab() const { return tabs_ ? tabs_->currentIndex() : kCurveTab; }

void CChildFrame::SelectTab(int tab) {
    if (tabs_) tabs_->setCurrentIndex(tab);
}

void CChildFrame::OnTabChanged(int) {
    for (CRecordingPage* page : pages_) page->hide();
    LayoutPages();
    Q_EMIT CommandStateChanged();
}

void CChildFrame::LayoutPages() {
    if (!client_) return;
    const int width = client_->width();
    tabs_->setGeometry(0, 0, width, kTabHeight);
    int tab = CurrentTab();
    if (tab < 0 || tab > 1) return;
    CRecordingPage* page = pages_[tab];
    page->setGeometry(0, kTabHeight, width, std::max(0, client_->height() - kTabHeight));
    page->show();
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) LayoutPages();
    return QMdiSubWindow::eventFilter(watched, event);
}

bool CChildFrame::IsCommandEnabled(int command) const {
    for (const CommandEntry& entry : Commands()) {
        if (entry.command != command) continue;
        switch (entry.enabled) {
        case EnabledOn::AnyTab: return true;
        case EnabledOn::CurveTab: return CurrentTab() == kCurveTab;
        case EnabledOn::DataTab: return CurrentTab() == kDataTab;
        }
    }
    return false;
}

bool CChildFrame::OnCommand(int command) {
    for (const CommandEntry& entry : Commands()) {
        if (entry.command != command) continue;
        if (!IsCommandEnabled(command)) return false;
        (this->*entry.handler)();
        return true;
    }
    return false;
}

void CChildFrame::FillStatusBar() {
    if (!mainFrame_ || !recording_) return;
    CStatusBar* bar = mainFrame_->StatusBar();
    if (!bar) return;
    std::array<QString, 5> texts = StatusPaneTexts(*recording_);
    for (int i = 0; i < 5; ++i) bar->SetPaneText(i + 1, texts[size_t(i)]);
}

QString CChildFrame::HeldElsewhereText(const std::string& path) const {
    if (!mainFrame_ || path.empty()) return QString();
    for (CChildFrame* window : mainFrame_->RecordingWindows()) {
        if (window == this || !window->recording_ || !HoldsFile(*window->recording_, path)) continue;
        // The load message of a file locked by another window would blame its format.
        return FormatText(LoadText(text::LinkedFileNotLoaded), {LinkedFileName(path), LoadText(text::FileOpenInProgram)});
    }
    return QString();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (HasOpenDialog()) {
        // A dialog (or its worker) still reads the Recording: close once it has ended.
        pendingEnd_ = PendingEnd::Close;
        event->ignore();
        return;
    }
    ClosePrintPreviews();
    if (mainFrame_ && mainFrame_->isActiveWindow() && mainFrame_->StatusBar()) mainFrame_->StatusBar()->ClearPanes();
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::DestroyWithoutClosing() {
    if (HasOpenDialog()) {
        pendingEnd_ = PendingEnd::Destroy;
        return;
    }
    delete this;
}

void CChildFrame::RecordingEdited(RecordingChange change) {
    // The data page first: its query decides the table's columns before anything repaints.
    pages_[kDataTab]->RecordingChanged(change);
    pages_[kCurveTab]->RecordingChanged(change);
}

int CChildFrame::RunModal(QDialog& dialog) {
    int result = 0;
    HoldWhile([&] { result = dialog.exec(); });
    return result;
}

void CChildFrame::HoldWhile(const std::function<void()>& steps) {
    ++openDialogs_;
    steps();
    --openDialogs_;
    if (openDialogs_ == 0 && pendingEnd_ != PendingEnd::None) {
        // The caller still runs on this window: end it from the event loop.
        if (std::exchange(pendingEnd_, PendingEnd::None) == PendingEnd::Close)
            QTimer::singleShot(0, this, [this] { close(); });
        else
            QTimer::singleShot(0, this, [this] { DestroyWithoutClosing(); });
    }
}

// The dialogs change the recording through this window (its editor), which tells the pages.
void CChildFrame::OnHideCurves() {
    CHideDlg dialog(*this, this);
    RunModal(dialog);
}

void CChildFrame::OnLabelManager() {
    CLabelManageDlg dialog(*this, this);
    RunModal(dialog);
    // Whatever the dialog ended with, the curve is drawn anew.
    CurvePage()->CurveSettingsChanged();
}

// The handlers below hand their command to the page or dialog that carries it out.
void CChildFrame::OnZoomInCurve() {
    if (auto* page = qobject_cast<CHistCurveDlg*>(CurvePage())) page->OnZoomIn();
}

void CChildFrame::OnZoomOutCurve() {
    if (auto* page = qobject_cast<CHistCurveDlg*>(CurvePage())) page->OnZoomOut();
}

// Commands reach a window only after Create() succeeded: the recording is there.
template <typename Dialog>
void CChildFrame::RunEventList() {
    Dialog dialog(*recording_, this);
    RunModal(dialog);
}

void CChildFrame::OnAlarmRecords() { RunEventList<CAlarmListDlg>(); }
void CChildFrame::OnPowerFailureRecords() { RunEventList<CPowerRecordDlg>(); }
void CChildFrame::OnOperationLog() { RunEventList<CSystemLogDlg>(); }
void CChildFrame::OnAccumulationList() { RunEventList<CAccumulDlg>(); }

// The statistics start from the span of the page on show.
void CChildFrame::OnStatistics() {
    CStatisticDlg dialog(*recording_, this);
    auto [start, end] = pages_[CurrentTab()]->ShownTimeSpan();
    dialog.SetSpan(start, end);
    RunModal(dialog);
}

void CChildFrame::OnExportExcel() {
    // The data table's rows as they stand; without a data table there is nothing to export.
    const RowSet* rows = DataPage()->ShownRows();
    if (!rows) return;
    CExcelDlg dialog(*recording_, *rows, this);
    RunModal(dialog);
}

std::vector<QWidget*> CChildFrame::PrintPreviews() const {
    std::vector<QWidget*> open;
    for (const QPointer<QWidget>& preview : printPreviews_)
        if (preview) open.push_back(preview.data());
    return open;
}

// The curve prints after the print settings (Cancel prints nothing) as one page; the data table
// as pages of 50 of its rows as they stand.
void CChildFrame::OnPrintPreview() {
    const bool curve = CurrentTab() == kCurveTab;
    if (curve) {
        CPrintSetDlg settings(Settings(), this);
        if (RunModal(settings) == QDialog::Rejected) return;
    }
    // The preview keeps the page's printed pages as they stand now.
    auto* preview = new CPrintFrame(this, pages_[CurrentTab()], curve ? PrintKind::Curve : PrintKind::Table);
    std::erase_if(printPreviews_, [](const QPointer<QWidget>& p) { return p.isNull(); });
    AddPrintPreview(preview);
    preview->StartPreview();
}


// ---- Linking the neighbouring files -------------------------------------------------------------

void CChildFrame::OnLinkPreviousFile() { LinkNeighbour(false); }
void CChildFrame::OnLinkNextFile() { LinkNeighbour(true); }

void CChildFrame::LinkNeighbour(bool later) {
    std::optional<std::string> neighbour = FindNeighbourFile(*recording_, later);
    if (!neighbour) {
        ShowMessage(this, LoadText(later ? text::NoLaterFile : text::NoEarlierFile), MessageKind::Information);
        return;
    }
    LinkFile(QFile::decodeName(neighbour->c_str()));
}

bool CChildFrame::LinkFile(const QString& path) {
    if (!recording_ || HasOpenDialog()) return false;
    const std::string file = QFile::encodeName(path).toStdString();
    if (HoldsFile(*recording_, file)) return false;  // already one of the window's files
    if (const QString held = HeldElsewhereText(file); !held.isEmpty()) {
        ShowMessage(this, held);
        return false;
    }
    // The window's own files are locked by it: the new file is checked by a reader first, so that
    // a file that cannot join never costs the window its files.
    Recording candidate;
    if (const LinkResult check = CheckLinkCandidate(*recording_, file, candidate); check.status != LinkStatus::Linked) {
        ShowMessage(this, LinkFailureText(check, recording_->Files().front()->filePath));
        return false;
    }
    candidate.Clear();
    std::vector<std::string> paths = FilePaths(*recording_);
    paths.push_back(file);
    return Relink(paths);
}

bool CChildFrame::Relink(const std::vector<std::string>& paths) {
    // The previews print the pages of the recording about to go; the pages' workers stop.
    ClosePrintPreviews();
    const std::vector<std::string> previous = FilePaths(*recording_);
    std::vector<uint8_t> shown;
    for (int c = 0; c < recording_->UsedChannels(); ++c) shown.push_back(recording_->channels[c].shown);
    for (CRecordingPage* page : pages_) page->SetRecording(nullptr);
    // The files' locks go with the recording, so that the new set can take them again.
    recording_.reset();

    auto linked = std::make_unique<Recording>();
    const LinkResult link = LoadLinkedRecording(*linked, paths, FileAccess::Edit);
    QString failure;
    bool restored = true;
    if (link.status != LinkStatus::Linked) {
        failure = LinkFailureText(link, paths.front());
        restored = LoadLinkedRecording(*linked, previous, FileAccess::Edit).status == LinkStatus::Linked;
    }
    // The channels hidden in the window stay hidden.
    if (linked->UsedChannels() == int(shown.size()))
        for (size_t c = 0; c < shown.size(); ++c) linked->channels[c].shown = shown[c];
    ShowRecording(std::move(linked));
    if (failure.isEmpty()) return true;
    // Held like a dialog: a request to end the window while the message is up waits for it.
    HoldWhile([&] {
        ShowMessage(this, FormatText(LoadText(restored ? text::LinkKeptOldFiles : text::LinkLostOldFiles), {failure}));
    });
    // Without its files the window has nothing left to show; it ends from the event loop.
    if (!restored) QTimer::singleShot(0, this, [this] { close(); });
    return false;
}

void CChildFrame::ShowRecording(std::unique_ptr<Recording> recording) {
    recording_ = std::move(recording);
    for (CRecordingPage* page : pages_) page->SetRecording(recording_.get());
    ShowTitle();
    if (mainFrame_ && mainFrame_->ActiveRecordingWindow() == this) FillStatusBar();
    Q_EMIT CommandStateChanged();
}

}  // namespace qrb
