#pragma once
// The history data table: one row per shown sample of a time range, a row-number and a time
// column, a column per channel with its F0 column, and a total F0 column. It holds no copy of
// the data: each redraw reads the rows that fit from the store and composes the whole table in a
// back buffer, which is copied to the window in one go.
//
// The data page sets the range, the row step and the order, then clears layoutValid; the next
// paint recomputes the rows, the columns and the scroll ranges and returns to the first row.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "model/RowSet.h"
#include "ui/PageMetrics.h"
#include "ui/PrintedPages.h"
#include "views/table/DataPageInputs.h"
#include "views/table/TableLayout.h"
#include "views/table/TablePicture.h"

class QPainter;
class QScrollBar;

namespace qrb {

class Recording;

inline constexpr int kLineScrollRows = 10;
inline constexpr int kPageScrollRows = 100;
inline constexpr int kWheelScrollRows = 5;

class CHistDataCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CHistDataCtrl(QWidget* parent = nullptr);

    // Set once, before the first query.
    void SetRecording(const Recording* recording) { recording_ = recording; }
    const Recording* GetRecording() const { return recording_; }

    // The range, ends swapped when reversed and clamped to the store. Neither redraws nor clears
    // layoutValid: the caller does.
    void SetTimeRange(int64_t start, int64_t end);
    void SetRowStep(uint32_t step) { rows_.rowStep = ClampedRowStep(step); }
    void SetDescending(bool descending) { rows_.descending = descending; }
    // Clears layoutValid and schedules a paint, which recomputes everything.
    void InvalidateLayout();
    bool LayoutValid() const { return layoutValid_; }
    // Recomputes the rows, the columns and the scroll ranges now when layoutValid is clear.
    void EnsureLayout();

    // Composes the table and copies it to the window. Does nothing before the layout is computed,
    // on an empty table rectangle, or while a redraw is under way.
    void Redraw();

    // Page `page` (from 1) of `pageCount` of the printed table of the current rows on a page
    // surface; the control keeps the surface's pixels per millimetre.
    void PrintPage(QPainter& painter, const PageSurface& surface, int page, int pageCount);
    float PrintScale() const { return printScale_; }
    // The printed pages of the rows and columns as they stand now; none without a recording.
    std::unique_ptr<PrintedPages> PrintSnapshot();

    const RowSet& Rows() const { return rows_; }
    const TableLayout& Layout() const { return layout_; }
    const TableRects& Rects() const { return rects_; }
    const QImage& BackBuffer() const { return backBuffer_; }
    const TableView& View() const { return view_; }
    int ResizeColumn() const { return resizeColumn_; }
    // Frames composed so far (a scroll step costs one).
    uint64_t FramesComposed() const { return framesComposed_; }

    // Scroll steps: the position is clamped to the rows (or channels), the bar's thumb follows,
    // then the table is redrawn. An empty table stays at row 0.
    void ScrollToRow(int64_t row);
    void ScrollRows(int64_t delta) { ScrollToRow(int64_t(view_.firstRow) + delta); }
    void ScrollToPosition(int64_t position);
    // The view a key reached (rows, selection), the bar's thumb following, in one redraw.
    void ShowView(const TableView& view);

    QScrollBar* VerticalBar() const { return verticalBar_; }
    QScrollBar* HorizontalBar() const { return horizontalBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ComputeRows();
    void PlaceScrollBars();
    bool Compose();
    void Select(int y, bool extend);
    // Moves the selection's end to the row at y while the left button is held; redraws only when
    // the end moves.
    void DragSelection(int y);
    // Widens or narrows the grabbed column by the pointer's move since the last step.
    void DragBorder(int x);
    void HoverBorder(QPoint at);

    const Recording* recording_ = nullptr;
    RowSet rows_;
    TableLayout layout_;
    TableRects rects_;
    TableView view_;
    TableTexts texts_;
    QImage backBuffer_;
    bool layoutValid_ = false;
    bool composed_ = false;  // the back buffer shows the current state
    bool drawing_ = false;
    uint64_t framesComposed_ = 0;
    float printScale_ = 0;
    int resizeColumn_ = -1;
    bool resizing_ = false;
    int dragX_ = 0;
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
};

}  // namespace qrb
