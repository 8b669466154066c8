#pragma once
// The main window's six-pane status bar. Pane 0 is the message pane and stretches; panes 1 to 5
// have fixed widths and are clipped at the bar's right end, as a wide pane is when the window is
// narrower than all panes together.
#include <QStatusBar>
#include <QString>
#include <array>
#include <vector>

namespace qrb {

constexpr int kStatusPaneCount = 6;

// Pane rectangles (x and width) for a bar `barWidth` wide: the stretching pane 0 takes what the
// fixed panes leave, at least its own width of 100.
std::vector<std::pair<int, int>> StatusPaneLayout(int barWidth);

class CStatusPanes;

class CStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CStatusBar(QWidget* parent = nullptr);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    void ClearPanes();
    void SetPaneFont(const QFont& font);

private:
    CStatusPanes* panes_;
};

}  // namespace qrb
