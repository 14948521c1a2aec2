#include "guilib/Classes/gui/kzuUITableView.h"

#include "guilib/Classes/gui/kzuNodeFrame.h"

#include "engine/actions/InstantActions.h"

namespace {
// Negative, so the frame is drawn behind the table view, which is added with the default order.
constexpr int kFrameZ = -10;
constexpr float kFrameGrowth = 0.15f;
constexpr float kFrameShiftX = 0.07f;
constexpr float kFrameShiftY = 0.05f;
} // namespace

kzuUITableView* kzuUITableView::create(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical) {
    return eng::makeReleasedAtFrameEnd<kzuUITableView>(viewSize, cellSize, vertical);
}

bool kzuUITableView::init(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical) {
    if (!eng::Node::init()) {
        return false;
    }
    m_viewSize = viewSize;
    m_cellSize = cellSize;
    // The sizes are stored before this call because the table receives this object as its data
    // source and may ask for them.
    m_tableView = eng::ui::TableView::create(this, viewSize);
    if (m_tableView == nullptr) {
        return false;
    }
    m_tableView->setDelegate(this);
    m_tableView->setRowOrder(eng::ui::TableView::RowOrder::TOP_DOWN);
    // setDirection expects true for horizontal, hence the negation. It uses m_tableView unchecked,
    // so it has to come after the creation above.
    setDirection(!vertical);
    m_tableView->setContentOffset({0.0f, 0.0f});
    addChild(m_tableView);
    setContentSize(viewSize);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// ---- The table view's questions -------------------------------------------------------------------

eng::ui::TableViewCell* kzuUITableView::cellAt(eng::ui::TableView* table, long idx) {
    // There may be no cell to reuse; the process callback then receives null and is expected to
    // call addCell. If it does not, or no callback is set, the fallback below supplies an empty
    // cell.
    eng::ui::TableViewCell* reused = table->reuseCell();
    m_currentCell = reused;
    m_buildingIndex = idx;
    // The local reference keeps the action alive while it runs, even if it replaces the callback.
    if (const eng::RefPtr<eng::Call> process = m_cellProcessCallback) {
        process->execute(reused);
    }
    // The table needs a cell whatever the callback did.
    eng::ui::TableViewCell* cell = m_currentCell ? m_currentCell : addCell();
    m_currentCell = nullptr;
    return cell;
}

eng::Size kzuUITableView::cellSizeAt(eng::ui::TableView*, long idx) {
    if (const eng::RefPtr<eng::Call> sizeCallback = m_cellSizeCallback) {
        m_buildingIndex = idx;
        sizeCallback->execute();
    }
    // Read after the callback, so a callback that changes m_cellSize decides the size of this row.
    // The changed value stays in force for later rows, defaultCellSize and addCell until it is
    // changed again.
    return m_cellSize;
}

eng::Size kzuUITableView::defaultCellSize(eng::ui::TableView*) {
    return m_cellSize;
}

long kzuUITableView::cellCount(eng::ui::TableView*) {
    return m_cellCount;
}

void kzuUITableView::onCellTouched(eng::ui::TableView*, eng::ui::TableViewCell* cell) {
    m_touchedCell = cell;
    // Both touch fields are set before the callback runs, so it can rely on them; a null cell
    // gives index -1.
    m_touchedIndex = cell ? cell->getRow() : -1;
    if (const eng::RefPtr<eng::Call> touch = m_cellTouchCallback) {
        touch->execute(cell);
    }
}

void kzuUITableView::onViewScrolled(eng::ui::ScrollView*) {}

void kzuUITableView::onViewZoomed(eng::ui::ScrollView*) {}

// ---- Callbacks ------------------------------------------------------------------------------------

eng::Call* kzuUITableView::getCellTouchCallback() const {
    return m_cellTouchCallback.get();
}

void kzuUITableView::setCellTouchCallback(eng::Call* callback) {
    m_cellTouchCallback = callback;
}

eng::Call* kzuUITableView::getCellProcessCallback() const {
    return m_cellProcessCallback.get();
}

void kzuUITableView::setCellProcessCallback(eng::Call* callback) {
    m_cellProcessCallback = callback;
}

eng::Call* kzuUITableView::getCellSizeCallback() const {
    return m_cellSizeCallback.get();
}

void kzuUITableView::setCellSizeCallback(eng::Call* callback) {
    m_cellSizeCallback = callback;
}

eng::Vec2 kzuUITableView::getOriginContentOffset() const {
    return m_originContentOffset;
}

void kzuUITableView::setOriginContentOffset(const eng::Vec2& offset) {
    m_originContentOffset = offset;
}

// ---- Operations -----------------------------------------------------------------------------------

void kzuUITableView::setDirection(bool horizontal) {
    m_tableView->setDirection(horizontal ? eng::ui::ScrollView::Direction::HORIZONTAL
                                         : eng::ui::ScrollView::Direction::VERTICAL);
}

void kzuUITableView::reloadData() {
    m_tableView->reloadData();
}

void kzuUITableView::updateCellAtIndex(long idx) {
    // With 5 rows, indexes 0 to 4 pass, while -1 and 5 are ignored.
    if (idx >= 0 && idx < m_cellCount) {
        m_tableView->updateCellAtIndex(idx);
    }
}

void kzuUITableView::removeCellAtIndex(long idx) {
    if (idx < 0 || idx >= m_cellCount) {
        return;
    }
    // The count drops before the table is told, because the table may call cellCount during the
    // removal and must get the new number. The reload then lets the remaining rows be built with
    // their shifted indexes.
    --m_cellCount;
    m_tableView->removeCellAtIndex(idx);
    m_tableView->reloadData();
}

eng::ui::TableViewCell* kzuUITableView::addCell() {
    eng::ui::TableViewCell* cell = eng::ui::TableViewCell::create();
    cell->setContentSize(m_cellSize);
    cell->setRow(m_buildingIndex);
    // Registers the cell as the one cellAt will return, replacing any reused cell offered before.
    m_currentCell = cell;
    return cell;
}

void kzuUITableView::setEnableFrame(bool on, const std::string& picture) {
    if (!on || m_frame != nullptr) {
        return;
    }
    // For a 400 by 300 view with 100 by 40 cells the frame is 415 by 306, centred at (200.5, 151).
    // It therefore sticks out 7 on the left, 8 on the right, 2 below and 4 above.
    const eng::Size size(m_viewSize.width + kFrameGrowth * m_cellSize.width,
                         m_viewSize.height + kFrameGrowth * m_cellSize.height);
    m_frame = kzuNodeFrame::create(size, picture, "");
    m_frame->setAnchorPoint({0.5f, 0.5f});
    m_frame->setPosition(size.width / 2 - kFrameShiftX * m_cellSize.width,
                         size.height / 2 - kFrameShiftY * m_cellSize.height);
    addChild(m_frame, kFrameZ);
}

void kzuUITableView::setBounceable(bool on) {
    m_tableView->setBounceable(on);
}
