#pragma once
// The MDI client area of the main window: recording windows live in it, and while it is empty
// its background shows the product title on a dark grey ground.
#include <QMdiArea>

namespace qrb {

class CBkWnd : public QMdiArea {
    Q_OBJECT
public:
    explicit CBkWnd(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }

    static QColor BackgroundColour() { return QColor(91, 91, 91); }
    static QColor ShadowColour() { return QColor(49, 114, 16); }
    static QColor TitleColour() { return QColor(98, 213, 48); }
    static QFont TitleFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
};

}  // namespace qrb
