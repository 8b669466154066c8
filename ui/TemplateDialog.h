#pragma once
// Windows built from their numbered templates (DialogTemplates.h): controls placed at their
// dialog-unit rectangles converted with the template's font, texts from the current language's
// resources under the template's and the controls' numbers. Dialogs derive from CTemplateDialog,
// pages (child windows without a frame) hold a TemplateControls; both reach controls by number.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <map>

#include "resources/DialogTemplates.h"

class QKeyEvent;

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

// The controls of one template, created as children of a host widget.
class TemplateControls {
public:
    // Creates the controls of template `templateId` in `host` and gives the host the template's
    // font. Nothing happens for a number without a template.
    void Build(QWidget* host, int templateId);

    const DialogTemplate* Template() const { return template_; }
    QFont Font() const { return font_; }
    DialogBaseUnits Units() const { return units_; }
    // The template's size and a control's rectangle, in pixels of the template's font.
    QSize Size() const;
    QRect Rect(int id) const;

    // The control with number `id`, or null.
    QWidget* Control(int id) const;
    template <typename Widget>
    Widget* Get(int id) const { return qobject_cast<Widget*>(Control(id)); }
    void SetText(int id, const QString& text);
    QString Text(int id) const;

private:
    const DialogTemplate* template_ = nullptr;
    QFont font_;
    DialogBaseUnits units_;
    std::map<int, QWidget*> controls_;
};

// Enter and Escape: the keys a dialog would take to press its default button or to close. Pages
// and the dialogs that must stay open swallow them.
bool IsDialogKey(const QKeyEvent* event);

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CTemplateDialog(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return templateId_; }
    // The control with number `id`, or null.
    QWidget* Control(int id) const { return controls_.Control(id); }
    template <typename Widget>
    Widget* Get(int id) const { return controls_.Get<Widget>(id); }
    void SetControlText(int id, const QString& text) { controls_.SetText(id, text); }
    QString ControlText(int id) const { return controls_.Text(id); }
    const TemplateControls& Controls() const { return controls_; }

private:
    int templateId_;
    TemplateControls controls_;
};

}  // namespace qrb
