#include "ui/CEditListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/ReportList.h"

namespace qrb {

namespace {

constexpr int kTextIndent = 6;       // text stands this far right of the cell's left edge
constexpr int kHighlightIndent = 4;  // the highlight starts this far right
constexpr int kHighlightPadding = 10;
constexpr int kEmptyTextWidth = 41;  // the highlight of an empty cell is as wide as 41 pixels of text

// Draws every cell itself: its text, the grid, and for the current cell a highlight around the
// text and a focus frame. Rows get no selection colour of their own.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CEditListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect cell = option.rect;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(cell, palette.color(QPalette::Base));
        const QString text = index.data(Qt::DisplayRole).toString();
        QColor textColour = palette.color(QPalette::Text);
        if (list_->Clicked() && index.row() == list_->CurrentRow() && index.column() == list_->CurrentColumn()) {
            const int textWidth = text.isEmpty() ? kEmptyTextWidth : option.fontMetrics.horizontalAdvance(text);
            QRect highlight(cell.left() + kHighlightIndent, cell.top(), textWidth + kHighlightPadding, cell.height());
            highlight.setRight(std::min(highlight.right(), cell.right()));
            if (list_->CellSelected()) {
                painter->fillRect(highlight, palette.color(QPalette::Highlight));
                textColour = palette.color(QPalette::HighlightedText);
            }
            QStyleOptionFocusRect focus;
            focus.initFrom(list_);
            focus.rect = highlight;
            focus.backgroundColor = palette.color(list_->CellSelected() ? QPalette::Highlight : QPalette::Base);
            list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, list_);
        }
        const QRect textRect = cell.adjusted(kTextIndent, 0, 0, 0);
        painter->setPen(textColour);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        DrawCellGrid(*painter, cell);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (list_->MaxEditLength() > 0) edit->setMaxLength(list_->MaxEditLength());
            // A thin frame shows the box over the cell.
            edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(shadow); padding: 0px 1px; }"));
        }
        return editor;
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(CEditListCtrl::EditRect(option.rect));
    }

private:
    CEditListCtrl* list_;
};

}  // namespace

CEditListCtrl::CEditListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // The current cell draws its own focus frame; the row gets none.
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts only as the clicks below decide.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    setItemDelegate(new CellDelegate(this));
}

QRect CEditListCtrl::EditRect(const QRect& cell) { return cell.adjusted(kHighlightIndent, 0, 0, 0); }

void CEditListCtrl::mousePressEvent(QMouseEvent* event) {
    clicked_ = true;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid()) {
        if (!IsEditing()) cellSelected_ = false;
        QTreeWidget::mousePressEvent(event);
        viewport()->update();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (cellSelected_ && hit.row() == currentRow_ && hit.column() == currentColumn_ &&
        hit.column() == kEditableColumn) {
        StartEditing(hit.row());
        return;
    }
    currentRow_ = hit.row();
    currentColumn_ = hit.column();
    cellSelected_ = true;
    viewport()->update();
}

// A double click is two clicks: its second press counts as a click of its own, unless that
// press has already opened the edit box.
void CEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!IsEditing()) mousePressEvent(event);
}

void CEditListCtrl::StartEditing(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    editItem(item, kEditableColumn);
}

void CEditListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    // The edit ended because the focus went elsewhere (a button, another window).
    if (!HasFocusInside()) ForgetCell();
}

void CEditListCtrl::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    if (!HasFocusInside()) ForgetCell();
}

bool CEditListCtrl::HasFocusInside() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void CEditListCtrl::ForgetCell() {
    currentColumn_ = -1;
    currentRow_ = -1;
    cellSelected_ = false;
    clicked_ = false;
    viewport()->update();
}

}  // namespace qrb
