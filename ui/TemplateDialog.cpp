/*
 * Turns a numbered dialog template into Qt widgets. The font comes from the language file or the
 * template, and its base units convert each control's dialog-unit rectangle to pixels. Build
 * creates one widget per control and registers it by number; TemplateControls then keeps the
 * template, font, units and widgets for later lookups. CTemplateDialog builds into itself and
 * takes its title and fixed size from the template. Size and Rect give empty results until Build
 * has found a template.
 */
#include "ui/TemplateDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppIcon.h"

namespace qrb {

namespace {

// Computes a · b / c, rounded half away from zero for positive c, with the product taken in 64
// bits so it cannot overflow int. For example, MulDiv(10, 7, 4) = (70 + 2) / 4 = 18, and
// MulDiv(-10, 7, 4) = (-70 - 2) / 4 = -18.
int MulDiv(int a, int b, int c) { return int((int64_t(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }

// "Family,points" of a language file's font entry; the template's own font when it has none.
QFont DialogFont(const DialogTemplate& t) {
    QString fontText = DialogText(t.id, "font", "");
    QString family = QString::fromUtf8(t.fontFamily);
    int points = t.fontPoints;
    if (!fontText.isEmpty()) {
        // The family is everything before the last comma, so a family name containing commas stays
        // whole. Without a comma, left(-1) gives the whole text as the family and the template's
        // size stays.
        qsizetype comma = fontText.lastIndexOf(u',');
        family = fontText.left(comma).trimmed();
        bool ok = false;
        int p = comma >= 0 ? fontText.mid(comma + 1).trimmed().toInt(&ok) : 0;
        // A size that is not a number or lies outside 1 to 71 keeps the template's points;
        // "Family, 9" gives Family at 9 points.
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
    // The 52 letters' width divided by 26 is twice the average, so (letters / 26 + 1) / 2 is the
    // average rounded half up. For example, 364 pixels gives (14 + 1) / 2 = 7.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units) {
    return QRect(MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(width, units.x, 4), MulDiv(height, units.y, 8));
}

void TemplateControls::Build(QWidget* host, int templateId) {
    template_ = FindDialogTemplate(templateId);
    if (!template_) return;
    const DialogTemplate& t = *template_;
    font_ = DialogFont(t);
    // The host gets the font before any control is created so that the children inherit it, and
    // the units are measured from that same font.
    host->setFont(font_);
    units_ = BaseUnitsOf(font_);
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& c : t.controls) {
        QString text = DialogText(t.id, std::to_string(c.id), c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case ControlTemplate::Static: {
            auto* label = new QLabel(text, host);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlTemplate::Icon: {
            auto* label = new QLabel(host);
            QRect r = DialogUnitsToPixels(c.x, c.y, c.width, c.height, units_);
            // The icon is square: its side is the larger side of the rectangle, capped at 32
            // pixels, so 21 by 20 gives 21.
            int side = std::min(std::max(r.width(), r.height()), 32);
            label->setPixmap(AppIcon().pixmap(side, side));
            widget = label;
            break;
        }
        case ControlTemplate::Button:
        case ControlTemplate::DefaultButton: {
            auto* button = new QPushButton(text, host);
            button->setDefault(c.kind == ControlTemplate::DefaultButton);
            // Turning off auto-default keeps a focused button from taking over Enter, so only the
            // template's default button answers it.
            button->setAutoDefault(false);
            if (auto* dialog = qobject_cast<QDialog*>(host)) {
                // Only a dialog host is closed by the Ok and Cancel numbers; in a page they stay
                // plain buttons.
                if (c.id == control::Ok) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
                if (c.id == control::Cancel) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
            }
            widget = button;
            break;
        }
        case ControlTemplate::Edit:
            widget = new QLineEdit(text, host);
            break;
        case ControlTemplate::CheckBox:
            widget = new QCheckBox(text, host);
            break;
        case ControlTemplate::GroupBox:
            widget = new QGroupBox(text, host);
            break;
        case ControlTemplate::RadioButton: {
            auto* radio = new QRadioButton(text, host);
            // Radio buttons that follow each other in the template form one group.
            if (!radioGroup) radioGroup = new QButtonGroup(host);
            radioGroup->addButton(radio, c.id);
            widget = radio;
            break;
        }
        case ControlTemplate::ComboBox:
        case ControlTemplate::EditableComboBox: {
            auto* combo = new QComboBox(host);
            combo->setEditable(c.kind == ControlTemplate::EditableComboBox);
            widget = combo;
            break;
        }
        case ControlTemplate::DateTimePicker:
            widget = new QDateTimeEdit(host);
            break;
        case ControlTemplate::ListView: {
            auto* list = new QTreeWidget(host);
            list->setRootIsDecorated(false);
            list->setUniformRowHeights(true);
            list->setAllColumnsShowFocus(true);
            list->header()->setStretchLastSection(false);
            widget = list;
            break;
        }
        case ControlTemplate::ProgressBar:
            widget = new QProgressBar(host);
            break;
        case ControlTemplate::Custom:
            widget = new QWidget(host);
            break;
        }
        // Any control other than a radio button ends the current run, so the next radio button
        // starts a new QButtonGroup. The buttons of one group are exclusive, and each has its
        // control number as its id.
        if (c.kind != ControlTemplate::RadioButton) radioGroup = nullptr;
        widget->setObjectName(QStringLiteral("control%1").arg(c.id));
        widget->setGeometry(DialogUnitsToPixels(c.x, c.y, c.width, c.height, units_));
        widget->setVisible(!c.hidden);
        // When a control number appears twice, the map keeps only the later widget, while the
        // earlier one stays in the host.
        controls_[c.id] = widget;
    }
}

QSize TemplateControls::Size() const {
    if (!template_) return QSize();
    return DialogUnitsToPixels(0, 0, template_->width, template_->height, units_).size();
}

QRect TemplateControls::Rect(int id) const {
    if (!template_) return QRect();
    for (const ControlTemplate& c : template_->controls)
        if (c.id == id) return DialogUnitsToPixels(c.x, c.y, c.width, c.height, units_);
    return QRect();
}

QWidget* TemplateControls::Control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TemplateControls::SetText(int id, const QString& text) {
    QWidget* w = Control(id);
    // The casts are tried in this order. A non-editable combo box, any other kind of widget, and a
    // missing control are left unchanged.
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) combo->setEditText(text);
}

QString TemplateControls::Text(int id) const {
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return QString();
}

CTemplateDialog::CTemplateDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    controls_.Build(this, templateId);
    if (const DialogTemplate* t = controls_.Template()) {
        setWindowTitle(DialogText(t->id, "caption", t->caption));
        // The dialog keeps the template's pixel size and cannot be resized. Without a template it
        // gets no title and no fixed size.
        setFixedSize(controls_.Size());
    }
}

bool IsDialogKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

}  // namespace qrb
