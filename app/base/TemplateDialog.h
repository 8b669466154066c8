#pragma once
// A dialog built from its numbered template (DialogTemplates.h): controls placed at their
// dialog-unit rectangles converted with the dialog's font, texts from the current language's
// resources under the dialog's and the controls' numbers. Dialog classes derive from it and
// reach their controls by number.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <map>

#include "DialogTemplates.h"

namespace qrb {

// Horizontal and vertical dialog base units of a font: the average width of the 52 Latin
// letters and the font's height, as the platform's dialog manager measures them.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
// A dialog-unit rectangle in pixels: x · baseX / 4 and y · baseY / 8, rounded as MulDiv does.
QRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units);

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CTemplateDialog(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return templateId_; }
    // The control with number `id`, or null.
    QWidget* Control(int id) const;
    void SetControlText(int id, const QString& text);
    QString ControlText(int id) const;

private:
    void Build(const DialogTemplate& t);

    int templateId_;
    std::map<int, QWidget*> controls_;
};

}  // namespace qrb
