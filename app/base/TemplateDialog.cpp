/*
 * Builds a fixed-size dialog from a numbered template. The dialog's font comes from the language's
 * "font" entry or else from the template, and that font's base units turn each control's
 * dialog-unit rectangle into pixels. Each control's text comes from DialogText under the control's
 * number. Built widgets are kept by number in controls_, so Control, SetControlText and
 * ControlText can reach them later. An unknown number gives null or an empty string, and setting
 * text on it does nothing.
 */
#include "TemplateDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AppIcon.h"
#include "ResourceIds.h"
#include "Resources.h"

namespace qrb {

namespace {

// Computes a·b/c in 64 bits, rounded half away from zero: MulDiv(10, 7, 4) = (70 + 2) / 4 = 18,
// and MulDiv(-10, 7, 4) = (-70 - 2) / 4 = -18.
int MulDiv(int a, int b, int c) { return int((int64_t(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }

// "Family,points" of a language file's font entry; the template's own font when it has none.
QFont DialogFont(const DialogTemplate& t) {
    QString fontText = DialogText(t.id, "font", "");
    QString family = QString::fromUtf8(t.fontFamily);
    int points = t.fontPoints;
    if (!fontText.isEmpty()) {
        // The points follow the last comma, so a family name that holds commas stays whole. With
        // no comma, left(-1) keeps the whole text as the family and the template's size stays.
        // Sizes outside 1 to 71, or text that does not parse, are ignored.
        qsizetype comma = fontText.lastIndexOf(u',');
        family = fontText.left(comma).trimmed();
        bool ok = false;
        int p = comma >= 0 ? fontText.mid(comma + 1).trimmed().toInt(&ok) : 0;
        if (ok && p > 0 && p < 72) points = p;
    }
    QFont font(family);
    font.setPointSize(points);
    return font;
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds the per-letter width: a 520-pixel run of the 52 letters gives (520 / 26 + 1) / 2 = 21
    // / 2 = 10.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units) {
    return QRect(MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(width, units.x, 4), MulDiv(height, units.y, 8));
}

CTemplateDialog::CTemplateDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // An unknown template number leaves the dialog with no controls, no title and no fixed size.
    if (const DialogTemplate* t = FindDialogTemplate(templateId)) Build(*t);
}

void CTemplateDialog::Build(const DialogTemplate& t) {
    QFont font = DialogFont(t);
    setFont(font);
    DialogBaseUnits units = BaseUnitsOf(font);
    setWindowTitle(DialogText(t.id, "caption", t.caption));
    QRect size = DialogUnitsToPixels(0, 0, t.width, t.height, units);
    setFixedSize(size.size());

    for (const ControlTemplate& c : t.controls) {
        QString text = DialogText(t.id, std::to_string(c.id), c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case ControlTemplate::Static: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlTemplate::Icon: {
            auto* label = new QLabel(this);
            QRect r = DialogUnitsToPixels(c.x, c.y, c.width, c.height, units);
            // The icon's side is the larger of the rectangle's two sides, capped at 32 pixels.
            int side = std::min(std::max(r.width(), r.height()), 32);
            label->setPixmap(AppIcon().pixmap(side, side));
            widget = label;
            break;
        }
        case ControlTemplate::Button:
        case ControlTemplate::DefaultButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault(c.kind == ControlTemplate::DefaultButton);
            // With auto-default off, focusing another button does not make it take Enter from the
            // template's default button.
            button->setAutoDefault(false);
            if (c.id == control::Ok) connect(button, &QPushButton::clicked, this, &QDialog::accept);
            if (c.id == control::Cancel) connect(button, &QPushButton::clicked, this, &QDialog::reject);
            widget = button;
            break;
        }
        case ControlTemplate::Edit:
            widget = new QLineEdit(text, this);
            break;
        case ControlTemplate::CheckBox:
            widget = new QCheckBox(text, this);
            break;
        case ControlTemplate::GroupBox:
            widget = new QGroupBox(text, this);
            break;
        }
        widget->setGeometry(DialogUnitsToPixels(c.x, c.y, c.width, c.height, units));
        widget->setVisible(!c.hidden);
        // A duplicate control number keeps only the last widget in controls_, though both widgets
        // stay on the dialog.
        controls_[c.id] = widget;
    }
}

QWidget* CTemplateDialog::Control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void CTemplateDialog::SetControlText(int id, const QString& text) {
    QWidget* w = Control(id);
    // QLabel is tried first, then buttons, line edits and group boxes; a widget matching none of
    // these, or a missing number (null), is left unchanged.
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
}

QString CTemplateDialog::ControlText(int id) const {
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    return QString();
}

}  // namespace qrb
