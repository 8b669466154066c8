#pragma once
// A report list whose column-2 cells are edited in place. A first click on a cell makes it the
// current cell (drawn highlighted); a second click on the current cell of column 2 opens an edit
// box over that cell. The edit ends with Enter, Escape (the old text stays) or when the box loses
// the focus, which keeps what was typed. When the focus leaves the list, no cell is current.
// The owner fills the rows and reads the cells with the list's normal operations.
#include <QTreeWidget>

namespace qrb {

class CEditListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kEditableColumn = 2;

    explicit CEditListCtrl(QWidget* parent = nullptr);

    // The current cell, (-1, -1) when there is none.
    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    bool CellSelected() const { return cellSelected_; }
    bool Clicked() const { return clicked_; }
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

    // At most this many characters in the edit box (no limit when 0 or less).
    void SetMaxEditLength(int length) { maxEditLength_ = length; }
    int MaxEditLength() const { return maxEditLength_; }
    // Where the edit box of a cell stands: over the cell, from 4 pixels right of its left edge.
    static QRect EditRect(const QRect& cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void StartEditing(int row);
    void ForgetCell();
    bool HasFocusInside() const;

    int currentColumn_ = -1;
    int currentRow_ = -1;
    bool cellSelected_ = false;
    bool clicked_ = false;
    int maxEditLength_ = 0;
};

}  // namespace qrb
