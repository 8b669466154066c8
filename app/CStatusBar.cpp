/*
 * Draws six status panes in a single widget added to the status bar as a permanent widget. Each
 * pane's width is its stated width, widened to fit its text; pane 0 also stretches to fill
 * whatever the other five leave. Temporary messages of the status bar are redirected into pane 0
 * instead of covering the panes.
 */
#include "app/CStatusBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr int kPaneGap = 2;
constexpr int kTextMargin = 3;  // between a pane's edge and its text, on either side

}  // namespace

const StatusPaneWidths& StatedPaneWidths() {
    // Minimum widths in pixels for panes 0 to 5; pane 0's value is only its floor, since the
    // layout stretches it.
    static const StatusPaneWidths widths = {100, 200, 180, 180, 420, 2000};
    return widths;
}

// Callers keep `pane` in range. For example, pane 1 (stated 200) with 250 px of text needs 250 + 2
// × 3 + 1 = 257; empty text keeps the stated width.
int FittedPaneWidth(const QFontMetrics& metrics, int pane, const QString& text) {
    const int stated = StatedPaneWidths()[size_t(pane)];
    return text.isEmpty() ? stated : std::max(stated, metrics.horizontalAdvance(text) + 2 * kTextMargin + 1);
}

StatusPaneWidths FittedPaneWidths(const QFontMetrics& metrics, const StatusPaneTextArray& texts) {
    StatusPaneWidths widths;
    for (int i = 0; i < kStatusPaneCount; ++i) widths[size_t(i)] = FittedPaneWidth(metrics, i, texts[size_t(i)]);
    return widths;
}

// Answers an (x, width) pair per pane. With the stated widths and a 3500 px bar, the fixed panes
// and gaps take 2990, so pane 0 gets 510 and pane 1 starts at 512. On a 1000 px bar pane 0 keeps
// 100 and the row runs past the bar.
std::vector<std::pair<int, int>> StatusPaneLayout(int barWidth, const StatusPaneWidths& widths) {
    int fixed = 0;
    for (int i = 1; i < kStatusPaneCount; ++i) fixed += widths[size_t(i)] + kPaneGap;
    int stretch = std::max(widths[0], barWidth - fixed);
    std::vector<std::pair<int, int>> panes;
    int x = 0;
    for (int i = 0; i < kStatusPaneCount; ++i) {
        int width = i == 0 ? stretch : widths[size_t(i)];
        panes.emplace_back(x, width);
        x += width + kPaneGap;
    }
    return panes;
}

class CStatusPanes : public QWidget {
public:
    explicit CStatusPanes(QWidget* parent) : QWidget(parent) {
        // Ignored horizontally so the roughly 3000 px of panes never force the window wider; panes
        // past the edge are simply not drawn.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(0);
    }

    StatusPaneTextArray texts;
    StatusPaneWidths widths = StatedPaneWidths();

    // After a text or the font changed.
    void Refit() {
        widths = FittedPaneWidths(fontMetrics(), texts);
        update();
    }

    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 6); }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height() + 6); }

protected:
    // Each pane gets a sunken frame: dark top and left edges, light bottom and right edges, with
    // text inset 3 px on either side.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        auto layout = StatusPaneLayout(width(), widths);
        for (int i = 0; i < kStatusPaneCount; ++i) {
            QRect r(layout[size_t(i)].first, 0, layout[size_t(i)].second, height());
            // The layout runs left to right, so once one pane starts beyond the visible width,
            // every later one does too.
            if (r.left() >= width()) break;
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(pal.color(QPalette::WindowText));
            QRect text = r.adjusted(3, 1, -3, -1);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts[size_t(i)]);
        }
    }
};

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent), panes_(new CStatusPanes(this)) {
    setObjectName(QStringLiteral("statusBar%1").arg(control::StatusBar));
    setSizeGripEnabled(true);
    // Permanent, so a temporary message never hides the panes; messages go to pane 0 instead.
    addPermanentWidget(panes_, 1);
    const int initial[kStatusPaneCount] = {0, text::DeviceNameLabel, text::ChannelCountLabel,
                                           text::RecordIntervalLabel, text::RecordPeriodLabel, text::TotalTimeLabel};
    // Pane 0 starts empty; the others start with their label texts.
    for (int i = 1; i < kStatusPaneCount; ++i) panes_->texts[size_t(i)] = LoadText(initial[i]);
    panes_->Refit();
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) { SetPaneText(0, message); });
}

void CStatusBar::SetPaneText(int pane, const QString& text) {
    // Out-of-range panes are ignored, as they are in `PaneText` and `PaneWidth`.
    if (pane < 0 || pane >= kStatusPaneCount) return;
    panes_->texts[size_t(pane)] = text;
    if (pane == 0) {
        // A message widens only its own pane, so the other panes keep their measures.
        panes_->widths[0] = FittedPaneWidth(panes_->fontMetrics(), 0, text);
        panes_->update();
    } else {
        panes_->Refit();
    }
}

QString CStatusBar::PaneText(int pane) const {
    return pane >= 0 && pane < kStatusPaneCount ? panes_->texts[size_t(pane)] : QString();
}

void CStatusBar::ClearPanes() {
    for (QString& text : panes_->texts) text.clear();
    panes_->Refit();
}

void CStatusBar::SetPaneFont(const QFont& font) {
    panes_->setFont(font);
    // The height hint depends on the font, so the bar's layout must be asked to recompute it.
    panes_->updateGeometry();
    panes_->Refit();
}

QFont CStatusBar::PaneFont() const { return panes_->font(); }

// The fitted width, not the laid-out one: pane 0 may be drawn wider than this.
int CStatusBar::PaneWidth(int pane) const {
    return pane >= 0 && pane < kStatusPaneCount ? panes_->widths[size_t(pane)] : 0;
}

}  // namespace qrb
