/*
 * Draws the history table into an off-screen image and handles its scrolling, selection and column
 * resizing. SetTimeRange, SetRowStep and SetDescending change rows_, and InvalidateLayout clears
 * layoutValid_. The next paint's EnsureLayout then recomputes the rows, the columns and the scroll
 * ranges, and goes back to the first row. Scroll steps, keys and mouse actions change view_ or the
 * column widths and call Redraw, which composes the image and repaints only the table rectangle.
 * The scroll bars are set with their signals blocked, so no step starts a second one.
 */
#include "views/table/CHistDataCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "model/Recording.h"
#include "resources/ResourceIds.h"
#include "views/table/PrintedTablePage.h"
#include "views/table/TableKeys.h"

namespace qrb {

namespace {

// Below 0 becomes 0, at or past the limit the last position; an empty range stays at 0.
int ClampPosition(int64_t position, int64_t limit) {
    // For limit 50, position 70 gives 49 and -3 gives 0. For limit 0, position becomes -1 and then
    // 0.
    if (position >= limit) position = limit - 1;
    return int(std::max<int64_t>(position, 0));
}

QScrollBar* MakeScrollBar(Qt::Orientation orientation, int id, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QStringLiteral("control%1").arg(id));
    // The range stays empty until EnsureLayout sets the real one.
    bar->setRange(0, 0);
    return bar;
}

}  // namespace

CHistDataCtrl::CHistDataCtrl(QWidget* parent) : QWidget(parent), texts_(LoadTableTexts()) {
    // The paint draws the table image and the corner itself, and the bars are child widgets, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets mouseMoveEvent see moves with no button held, which HoverBorder needs to show
    // the resize cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalBar_ = MakeScrollBar(Qt::Vertical, control::TableVerticalBar, this);
    verticalBar_->setSingleStep(kLineScrollRows);
    verticalBar_->setPageStep(kPageScrollRows);
    horizontalBar_ = MakeScrollBar(Qt::Horizontal, control::TableHorizontalBar, this);
    horizontalBar_->setSingleStep(1);
    horizontalBar_->setPageStep(1);
    // Dragging a bar goes through the same scroll steps as keys and the wheel. Those steps set the
    // bar back with its signals blocked, so this does not loop.
    connect(verticalBar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollToRow(value); });
    connect(horizontalBar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollToPosition(value); });
    PlaceScrollBars();
}

void CHistDataCtrl::SetTimeRange(int64_t start, int64_t end) {
    // Without a recording the range is ignored.
    if (recording_) rows_.SetTimeRange(recording_->history, start, end);
}

void CHistDataCtrl::InvalidateLayout() {
    layoutValid_ = false;
    update();
}

void CHistDataCtrl::EnsureLayout() {
    if (layoutValid_) return;
    // ComputeRows also sets the first row and the horizontal position to 0, which the bar values
    // below match.
    ComputeRows();
    if (recording_) layout_.SetColumns(*recording_);
    else layout_.ClearColumns();
    {
        // The bars go back to the start without a scroll step of their own.
        QSignalBlocker blockVertical(verticalBar_), blockHorizontal(horizontalBar_);
        // The range runs up to the last row's index: 250 rows give 0 to 249, and no rows give 0 to
        // 0.
        verticalBar_->setRange(0, std::max(rows_.rowCount - 1, 0));
        verticalBar_->setValue(0);
        horizontalBar_->setRange(0, std::max(layout_.HorizontalPositions() - 1, 0));
        horizontalBar_->setValue(0);
    }
    // A border grabbed before belongs to columns that are gone.
    resizeColumn_ = -1;
    resizing_ = false;
    layoutValid_ = true;
    // The image no longer matches the layout, so the next paint composes it again.
    composed_ = false;
}

void CHistDataCtrl::PrintPage(QPainter& painter, const PageSurface& surface, int page, int pageCount) {
    EnsureLayout();
    if (!recording_) return;
    // Keeps the page's pixels per millimetre for PrintScale. Without a recording, printScale_
    // keeps its earlier value.
    printScale_ =
        DrawPrintedTablePage(painter, surface, PrintedTableSourceOf(*recording_, rows_), page, pageCount).page.pixelsPerMm;
}

std::unique_ptr<PrintedPages> CHistDataCtrl::PrintSnapshot() {
    EnsureLayout();
    if (!recording_) return nullptr;
    return std::make_unique<PrintedTablePages>(PrintedTableSourceOf(*recording_, rows_));
}

void CHistDataCtrl::ComputeRows() {
    if (recording_) {
        rows_.Compute(recording_->history);
    } else {
        // With no recording, -1 marks that there is no first or last sample, and the table has no
        // rows.
        rows_.firstSample = rows_.lastSample = -1;
        rows_.rowCount = 0;
    }
    view_.firstRow = 0;
    view_.horizontalPosition = 0;
}

void CHistDataCtrl::PlaceScrollBars() {
    rects_ = TableRectsFor(size());
    verticalBar_->setGeometry(rects_.verticalBar);
    horizontalBar_->setGeometry(rects_.horizontalBar);
    // The back buffer always has the table rectangle's size. A new buffer, or none for an empty
    // rectangle, shows nothing until it is composed.
    if (backBuffer_.size() != rects_.table.size()) {
        backBuffer_ = rects_.table.isEmpty() ? QImage() : QImage(rects_.table.size(), QImage::Format_RGB32);
        composed_ = false;
    }
}

bool CHistDataCtrl::Compose() {
    // A hidden control gets its size without a resize event until it is shown.
    if (rects_.table.size() != TableRectsFor(size()).table.size()) PlaceScrollBars();
    // drawing_ stops a compose from starting inside another. Without a valid layout or a buffer,
    // nothing is composed.
    if (!layoutValid_ || backBuffer_.isNull() || drawing_) return false;
    drawing_ = true;
    try {
        ComposeTable(backBuffer_, recording_, rows_, layout_, view_, texts_);
        composed_ = true;
        // Counts only frames that were composed in full.
        ++framesComposed_;
    } catch (const std::exception&) {
        composed_ = false;  // this frame is dropped; the next redraw starts afresh
    }
    drawing_ = false;
    return composed_;
}

void CHistDataCtrl::Redraw() {
    if (Compose()) update(rects_.table);
}

void CHistDataCtrl::paintEvent(QPaintEvent*) {
    EnsureLayout();
    // Composes only when the image is out of date; a paint after Redraw just copies it.
    if (!composed_) Compose();
    QPainter painter(this);
    if (!backBuffer_.isNull()) painter.drawImage(rects_.table.topLeft(), backBuffer_);
    // The corner between the two bars is not part of the table image.
    painter.fillRect(rects_.corner, palette().window());
}

void CHistDataCtrl::resizeEvent(QResizeEvent*) { PlaceScrollBars(); }

void CHistDataCtrl::ScrollToRow(int64_t row) {
    view_.firstRow = ClampPosition(row, rows_.rowCount);
    {
        QSignalBlocker block(verticalBar_);
        verticalBar_->setValue(view_.firstRow);
    }
    Redraw();
}

void CHistDataCtrl::ShowView(const TableView& view) {
    // The whole view is taken, selection included, but only the vertical bar is set from it.
    view_ = view;
    {
        QSignalBlocker block(verticalBar_);
        verticalBar_->setValue(view_.firstRow);
    }
    Redraw();
}

void CHistDataCtrl::ScrollToPosition(int64_t position) {
    view_.horizontalPosition = ClampPosition(position, layout_.HorizontalPositions());
    {
        QSignalBlocker block(horizontalBar_);
        horizontalBar_->setValue(view_.horizontalPosition);
    }
    Redraw();
}

void CHistDataCtrl::wheelEvent(QWheelEvent* event) {
    // Only the sign of the vertical wheel angle counts: any upward turn moves up kWheelScrollRows
    // rows, and any downward turn moves down as many.
    int delta = event->angleDelta().y();
    if (delta > 0) ScrollRows(-kWheelScrollRows);
    else if (delta < 0) ScrollRows(kWheelScrollRows);
    event->accept();
}

void CHistDataCtrl::keyPressEvent(QKeyEvent* event) {
    // The number of whole row slots in the table height is passed to ViewAfterKey.
    const int screenRows = WholeRowSlots(rects_.table.height());
    if (std::optional<TableView> next = ViewAfterKey(view_, event->key(), event->modifiers(), rows_.rowCount, screenRows)) {
        ShowView(*next);
        event->accept();
        return;
    }
    // For keys ViewAfterKey does not handle, up and down scroll one row. Every such key, these two
    // included, is then passed on to QWidget's handling.
    if (event->key() == Qt::Key_Up) ScrollRows(-1);
    else if (event->key() == Qt::Key_Down) ScrollRows(1);
    QWidget::keyPressEvent(event);
}

void CHistDataCtrl::Select(int y, bool extend) {
    // On a plain click, a negative slot selects nothing.
    int slot = RowSlotAt(y);
    if (extend) {
        // The first visible row never moves the end: only rows below it do.
        if (slot > 0) view_.selectionEnd = int64_t(view_.firstRow) + slot;
    } else if (slot >= 0) {
        // A plain click puts the anchor and the end on the same row: with first row 120 and slot
        // 3, both become 123.
        view_.selectionAnchor = view_.selectionEnd = int64_t(view_.firstRow) + slot;
    }
}

void CHistDataCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint at = event->position().toPoint();
    Select(at.y(), event->modifiers() & Qt::ShiftModifier);
    // HoverBorder set resizeColumn_ on the last move, so a press over a border starts a resize as
    // well as selecting.
    if (resizeColumn_ >= 0) {
        resizing_ = true;
        dragX_ = at.x();
    }
    Redraw();
}

void CHistDataCtrl::DragBorder(int x) {
    if (x == dragX_) return;
    // The width changes by the pointer's move: width 80 with the pointer going from 200 to 212
    // becomes 92.
    layout_.SetWidth(resizeColumn_, layout_.Width(resizeColumn_) + x - dragX_);
    dragX_ = x;
    Redraw();
}

void CHistDataCtrl::DragSelection(int y) {
    const int64_t end = int64_t(view_.firstRow) + RowSlotAt(y);
    if (end == view_.selectionEnd) return;
    view_.selectionEnd = end;
    Redraw();
}

void CHistDataCtrl::HoverBorder(QPoint at) {
    // Before the layout is computed, no border can be grabbed.
    resizeColumn_ = layoutValid_ ? layout_.BorderAt(view_.horizontalPosition, rects_.table.width(), at.x(), at.y()) : -1;
    if (resizeColumn_ >= 0) setCursor(Qt::SizeHorCursor);
    else unsetCursor();
}

void CHistDataCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Any move over the control takes the keyboard focus.
    setFocus();
    QPoint at = event->position().toPoint();
    // A resize takes precedence. A selection drag needs the left button alone, and any other move
    // only updates the hover.
    if (resizing_) {
        DragBorder(at.x());
    } else if (event->buttons() == Qt::LeftButton) {
        DragSelection(at.y());
    } else {
        HoverBorder(at);
    }
}

void CHistDataCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Ends a resize; resizeColumn_ stays as it is until the next hover.
    if (event->button() == Qt::LeftButton) resizing_ = false;
}

// A double click selects nothing beyond what its first click did.
void CHistDataCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

}  // namespace qrb
