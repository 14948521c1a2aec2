// ui::TableView: a scroll view of cells laid out in one column (vertical) or row (horizontal), made on
// demand by a data source; cells scrolled out of view are recycled into a queue the data source draws
// from with reuseCell, so a long table holds only the cells on screen.
//
// Ownership: the container owns the cells on screen and the reuse queue those waiting. The data
// source and delegate are not owned and must outlive the table (or be cleared).
#pragma once

#include "engine/ui/ScrollView.h"

#include <map>
#include <vector>

namespace eng::ui {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    bool init() override;
    // The index the cell shows; -1 while it waits in the reuse queue.
    long getRow() const { return _idx; }
    void setRow(long idx) { _idx = idx; }
    void reset() { _idx = -1; }

private:
    long _idx = -1;
};

class TableRowSource {
public:
    virtual ~TableRowSource() = default;
    virtual Size cellSizeAt(TableView* table, long idx) {
        (void)idx;
        return defaultCellSize(table);
    }
    virtual Size defaultCellSize(TableView* table) {
        (void)table;
        return Size{};
    }
    // A cell from table->reuseCell() or a new one, released at frame end.
    virtual TableViewCell* cellAt(TableView* table, long idx) = 0;
    virtual long cellCount(TableView* table) = 0;
};

class TableObserver : public ScrollObserver {
public:
    // A tap (a touch that did not scroll) released on a cell.
    virtual void onCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void onCellPressed(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void onCellReleased(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void onCellRecycled(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView {
public:
    enum class RowOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableRowSource* dataSource, const Size& viewSize, Node* container = nullptr);
    TableView();
    bool initOfViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableRowSource* dataSource) { _dataSource = dataSource; }
    TableRowSource* getDataSource() const { return _dataSource; }
    // Also the scroll view's delegate.
    void setDelegate(TableObserver* delegate);
    TableObserver* getDelegate() const { return _tableDelegate; }
    void setRowOrder(RowOrder order);
    RowOrder getRowOrder() const { return _fillOrder; }

    // Asks the data source again for the count and sizes, and rebuilds the cells on screen.
    void reloadData();
    // The cell on screen for idx, or null.
    TableViewCell* cellAtIndex(long idx) const;
    // Rebuilds that cell (when idx is below the count).
    void updateCellAtIndex(long idx);
    // After the data source grew by one at idx.
    void insertCellAtIndex(long idx);
    // After the data source shrank by one at idx.
    void removeCellAtIndex(long idx);
    // A recycled cell, released at frame end, or null when the queue is empty.
    TableViewCell* reuseCell();

    // Where cell idx sits in the container (its bottom-left corner).
    Vec2 offsetFromIndex(long idx) const;
    // The index of the cell under a container point, or -1.
    long indexFromOffset(const Vec2& containerPoint) const;
    std::size_t getReuseQueueSize() const { return _freeCells.size(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void onScrolled() override;

private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    void computePositions();
    void recycle(long idx);
    void placeCell(TableViewCell* cell, long idx);
    void unhighlightTouchedCell();

    TableRowSource* _dataSource = nullptr;
    TableObserver* _tableDelegate = nullptr;
    RowOrder _fillOrder = RowOrder::BOTTOM_UP;
    std::vector<float> _starts; // cell i spans [_starts[i], _starts[i + 1]) along the axis
    std::map<long, RefPtr<TableViewCell>> _cellsOnScreen;
    std::vector<RefPtr<TableViewCell>> _freeCells;
    RefPtr<TableViewCell> _touchedCell;
    bool _updating = false;
};

} // namespace eng::ui
