#pragma once
// The main window's six-pane status bar. Pane 0 is the message pane and stretches, at least as
// wide as its message; panes 1 to 5 have their stated widths, or more when their text needs it,
// and are clipped at the bar's right end, as a wide pane is when the window is narrower than all
// panes together.
#include <QStatusBar>
#include <QString>
#include <array>
#include <vector>

class QFontMetrics;

namespace qrb {

constexpr int kStatusPaneCount = 6;
using StatusPaneWidths = std::array<int, kStatusPaneCount>;
using StatusPaneTextArray = std::array<QString, kStatusPaneCount>;

// The stated widths: 100 (pane 0, the least it stretches to), 200, 180, 180, 420, 2000.
const StatusPaneWidths& StatedPaneWidths();
// Panes at their stated width, or wider to hold their text (label and value, or pane 0's
// message) in the pane font; the longer labels of some languages would be cut off otherwise.
int FittedPaneWidth(const QFontMetrics& metrics, int pane, const QString& text);
StatusPaneWidths FittedPaneWidths(const QFontMetrics& metrics, const StatusPaneTextArray& texts);

// Pane rectangles (x and width) for a bar `barWidth` wide: the stretching pane 0 takes what the
// other panes leave, at least its own width.
std::vector<std::pair<int, int>> StatusPaneLayout(int barWidth, const StatusPaneWidths& widths = StatedPaneWidths());

class CStatusPanes;

class CStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CStatusBar(QWidget* parent = nullptr);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    void ClearPanes();
    void SetPaneFont(const QFont& font);
    QFont PaneFont() const;
    // The width pane `pane` has now (its text decides it, beside its stated width).
    int PaneWidth(int pane) const;

private:
    CStatusPanes* panes_;
};

}  // namespace qrb
