/*
 * Turns the source's cell sizes into running sums in _starts, which placement, hit tests and the
 * visible range all read. reloadData recycles the cells on screen, recomputes the sums and calls
 * onScrolled, which recycles cells that left the view and asks the source for those that entered.
 * _cellsOnScreen is keyed by row, so an insertion or removal re-keys it before moving the cells.
 * Touches pass through the scroll view first and keep a cell pressed only until scrolling starts.
 */
#include "engine/ui/TableView.h"

#include "engine/events/Touch.h"

#include <algorithm>

namespace eng::ui {

TableViewCell* TableViewCell::create() {
    return makeReleasedAtFrameEnd<TableViewCell>();
}

bool TableViewCell::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.0f, 0.0f});
    return true;
}

// A table that fails to initialize has not joined the frame-end release yet, hence the delete. The
// first reload comes last because computePositions resizes the container.
TableView* TableView::create(TableRowSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    table->_dataSource = dataSource;
    if (!table->initOfViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->releaseAtFrameEnd();
    table->reloadData();
    return table;
}

TableView::TableView() = default;

bool TableView::initOfViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initOfViewSize(viewSize, container)) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableObserver* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setRowOrder(RowOrder order) {
    if (_fillOrder != order) {
        _fillOrder = order;
        reloadData();
    }
}

// Sizes 40, 60 and 50 give the starts 0, 40, 100, 150: one entry more than there are rows, the
// last being the total. Negative sizes count as zero, which keeps the sums ascending for the
// binary searches.
void TableView::computePositions() {
    const long count = _dataSource ? std::max(0L, _dataSource->cellCount(this)) : 0;
    _starts.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    for (long i = 0; i < count; ++i) {
        const Size size = _dataSource->cellSizeAt(this, i);
        _starts[i + 1] = _starts[i] + std::max(0.0f, isVertical() ? size.height : size.width);
    }
    const float total = _starts.back();
    const Size& view = getViewSize();
    const float oldHeight = getContainer()->getContentSize().height;
    getContainer()->setContentSize(isVertical() ? Size{view.width, std::max(total, view.height)}
                                                : Size{std::max(total, view.width), view.height});
    // Filled from the top, the container grows and shrinks at its top edge: move it by the difference so
    // the rows in view stay in view.
    const float grown = getContainer()->getContentSize().height - oldHeight;
    // Growing from 150 to 200 moves a container from y -50 to -100, so its top edge stays at 100.
    if (isVertical() && _fillOrder == RowOrder::TOP_DOWN && grown != 0.0f && oldHeight > 0.0f) {
        getContainer()->setPositionY(getContainer()->getPositionY() - grown);
    }
}

// TOP_DOWN measures from the container's top: with sizes 40, 60, 50 and height 150, row 0 sits at
// y 110 and row 2 at 0. An index out of range gives the zero vector, which can also be a real
// position.
Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) + 1 >= _starts.size()) {
        return {};
    }
    if (!isVertical()) {
        return {_starts[idx], 0.0f};
    }
    if (_fillOrder == RowOrder::TOP_DOWN) {
        return {0.0f, getContainer()->getContentSize().height - _starts[idx + 1]};
    }
    return {0.0f, _starts[idx]};
}

long TableView::indexFromOffset(const Vec2& containerPoint) const {
    if (_starts.size() < 2) {
        return -1;
    }
    float along = containerPoint.x;
    if (isVertical()) {
        along = _fillOrder == RowOrder::TOP_DOWN ? getContainer()->getContentSize().height - containerPoint.y
                                                 : containerPoint.y;
    }
    if (along < 0.0f || along >= _starts.back()) {
        return -1;
    }
    // Takes the row before the first start beyond the point: in 0, 40, 100, 150 a distance of 40
    // gives row 1. A zero-length row is skipped, since the next one shares its start.
    const auto it = std::upper_bound(_starts.begin(), _starts.end(), along);
    return static_cast<long>(it - _starts.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    const auto it = _cellsOnScreen.find(idx);
    return it == _cellsOnScreen.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::reuseCell() {
    if (_freeCells.empty()) {
        return nullptr;
    }
    TableViewCell* cell = _freeCells.back().get();
    cell->retain();
    cell->releaseAtFrameEnd(); // alive until the data source hands it back
    _freeCells.pop_back();
    return cell;
}

void TableView::recycle(long idx) {
    const auto it = _cellsOnScreen.find(idx);
    if (it == _cellsOnScreen.end()) {
        return;
    }
    // Keeps the cell alive once the map lets go. During the delegate's recycled callback
    // cellAtIndex no longer finds the cell, but getRow still gives its old index, and the cell is
    // not yet in the queue for reuseCell to hand out.
    RefPtr<TableViewCell> cell = it->second;
    _cellsOnScreen.erase(it);
    if (_tableDelegate) {
        _tableDelegate->onCellRecycled(this, cell.get());
    }
    if (_touchedCell == cell.get()) {
        unhighlightTouchedCell();
    }
    _freeCells.push_back(cell);
    getContainer()->removeChild(cell.get(), true);
    cell->reset();
}

void TableView::placeCell(TableViewCell* cell, long idx) {
    cell->setRow(idx);
    cell->setAnchorPoint({0.0f, 0.0f});
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) {
            cell->detach(false);
        }
        getContainer()->addChild(cell);
    }
    _cellsOnScreen[idx] = cell;
}

void TableView::updateCellAtIndex(long idx) {
    if (!_dataSource || idx < 0 || static_cast<std::size_t>(idx) + 1 >= _starts.size()) {
        return;
    }
    // The old cell lands at the back of the queue, where reuseCell takes from, so the source can
    // refill it. A row outside the view gets a cell too, until onScrolled recycles it.
    recycle(idx);
    if (TableViewCell* cell = _dataSource->cellAt(this, idx)) {
        placeCell(cell, idx);
    }
}

void TableView::reloadData() {
    while (!_cellsOnScreen.empty()) {
        recycle(_cellsOnScreen.begin()->first);
    }
    computePositions();
    onScrolled();
}

void TableView::insertCellAtIndex(long idx) {
    const long oldCount = static_cast<long>(_starts.size()) - 1;
    if (idx < 0 || idx > oldCount) {
        return;
    }
    // A second map avoids overwriting neighbours while keys shift: inserting at 4 with rows 3, 4,
    // 5 on screen gives 3, 5, 6 and leaves 4 free for updateCellAtIndex.
    std::map<long, RefPtr<TableViewCell>> shifted;
    for (auto& [i, cell] : _cellsOnScreen) {
        const long to = i >= idx ? i + 1 : i;
        cell->setRow(to);
        shifted[to] = cell;
    }
    _cellsOnScreen = std::move(shifted);
    computePositions();
    for (auto& [i, cell] : _cellsOnScreen) {
        cell->setPosition(offsetFromIndex(i));
    }
    updateCellAtIndex(idx);
    onScrolled();
}

void TableView::removeCellAtIndex(long idx) {
    const long oldCount = static_cast<long>(_starts.size()) - 1;
    if (idx < 0 || idx >= oldCount) {
        return;
    }
    // Frees the key that row idx + 1 takes next. The delegate sees the old index here although the
    // source has already shrunk.
    recycle(idx);
    std::map<long, RefPtr<TableViewCell>> shifted;
    for (auto& [i, cell] : _cellsOnScreen) {
        const long to = i > idx ? i - 1 : i;
        cell->setRow(to);
        shifted[to] = cell;
    }
    _cellsOnScreen = std::move(shifted);
    computePositions();
    for (auto& [i, cell] : _cellsOnScreen) {
        cell->setPosition(offsetFromIndex(i));
    }
    onScrolled();
}

void TableView::onScrolled() {
    ScrollView::onScrolled();
    if (!_dataSource || _updating || _starts.size() < 2) {
        return;
    }
    // A callback that scrolls the table comes back to this method; the flag turns that nested pass
    // away while the loops below run.
    _updating = true;
    // The part of the container inside the view, along the table's axis.
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    float first = 0.0f, last = 0.0f;
    if (isVertical()) {
        const float bottom = -offset.y;
        const float top = bottom + view.height;
        // With height 150, view 100 and offset y -50, bottom is 50 and top 150, so first is 0 and
        // last 100.
        if (_fillOrder == RowOrder::TOP_DOWN) {
            const float height = getContainer()->getContentSize().height;
            first = height - top;
            last = height - bottom;
        } else {
            first = bottom;
            last = top;
        }
    } else {
        first = -offset.x;
        last = first + view.width;
    }
    const float total = _starts.back();
    long firstIdx = -1, lastIdx = -2; // empty range unless something shows
    if (last > 0.0f && first < total) {
        firstIdx = static_cast<long>(std::upper_bound(_starts.begin(), _starts.end(), std::max(first, 0.0f)) -
                                     _starts.begin()) -
                   1;
        // lower_bound leaves out a row that merely starts at the far edge: last 100 in 0, 40, 100,
        // 150 gives row 1.
        lastIdx = static_cast<long>(std::lower_bound(_starts.begin(), _starts.end(), std::min(last, total)) -
                                    _starts.begin()) -
                  1;
        const long count = static_cast<long>(_starts.size()) - 1;
        firstIdx = std::clamp(firstIdx, 0L, count - 1);
        lastIdx = std::clamp(lastIdx, firstIdx, count - 1);
    }
    // Collected first because recycle erases from the map being walked. Recycling before the fill
    // lets the source reuse these cells in the same pass.
    std::vector<long> offScreen;
    for (const auto& [i, cell] : _cellsOnScreen) {
        if (i < firstIdx || i > lastIdx) {
            offScreen.push_back(i);
        }
    }
    for (const long i : offScreen) {
        recycle(i);
    }
    for (long i = firstIdx; i <= lastIdx; ++i) {
        if (!_cellsOnScreen.count(i)) {
            if (TableViewCell* cell = _dataSource->cellAt(this, i)) {
                placeCell(cell, i);
            }
        }
    }
    _updating = false;
}

void TableView::unhighlightTouchedCell() {
    if (_touchedCell && _tableDelegate) {
        _tableDelegate->onCellReleased(this, _touchedCell.get());
    }
    _touchedCell = nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    const long idx = indexFromOffset(getContainer()->toLocal(touch->getLocation()));
    _touchedCell = cellAtIndex(idx);
    if (_touchedCell && _tableDelegate) {
        _tableDelegate->onCellPressed(this, _touchedCell.get());
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (isTouchMoved()) {
        unhighlightTouchedCell();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Copied before the calls below, since unhighlightTouchedCell clears _touchedCell. A cell that
    // those calls leave in the reuse queue has row -1 and gets no tap.
    const RefPtr<TableViewCell> cell = _touchedCell;
    const bool tap = !isTouchMoved() && hitTest(touch->getLocation());
    ScrollView::onTouchEnded(touch, event);
    unhighlightTouchedCell();
    if (cell && tap && cell->getRow() >= 0 && _tableDelegate) {
        _tableDelegate->onCellTouched(this, cell.get());
    }
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    unhighlightTouchedCell();
}

} // namespace eng::ui
