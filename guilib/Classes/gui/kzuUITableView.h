// kzuUITableView: a node holding an engine table view and answering its questions through three
// callback actions, so a caller builds a list without writing a data source:
//
// - cell process (per cell on screen): target = a recycled cell or null; the callback calls addCell()
//   when getCurrentCell() is null, then fills getCurrentCell() for getBuildingIndex().
// - cell size (per index): may change the cell size (setCellSize); every cell gets the stored size.
// - cell touch: target = the touched cell (also kept with its index).
//
// The node has the view's size and anchor (0.5, 0.5); the table fills it, top-down.
// Owns: the table view and the optional frame as children; one reference to each callback. The cells
// belong to the table view.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"
#include "engine/ui/TableView.h"

#include <string>

namespace eng {
class Call; // a callback action (engine/actions)
}

class kzuNodeFrame;

class kzuUITableView : public eng::Node, public eng::ui::TableRowSource, public eng::ui::TableObserver {
public:
    static kzuUITableView* create(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical);
    bool init(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical);

    // ---- The table view's questions -------------------------------------------------------------------
    eng::ui::TableViewCell* cellAt(eng::ui::TableView* table, long idx) override;
    eng::Size cellSizeAt(eng::ui::TableView* table, long idx) override;
    eng::Size defaultCellSize(eng::ui::TableView* table) override;
    long cellCount(eng::ui::TableView* table) override;
    void onCellTouched(eng::ui::TableView* table, eng::ui::TableViewCell* cell) override;
    void onViewScrolled(eng::ui::ScrollView* view) override;
    void onViewZoomed(eng::ui::ScrollView* view) override;

    virtual eng::Call* getCellTouchCallback() const;
    // Each setter retains the new action and releases the old one.
    virtual void setCellTouchCallback(eng::Call* callback);
    virtual eng::Call* getCellProcessCallback() const;
    virtual void setCellProcessCallback(eng::Call* callback);
    virtual eng::Call* getCellSizeCallback() const;
    virtual void setCellSizeCallback(eng::Call* callback);
    virtual eng::Vec2 getOriginContentOffset() const;
    virtual void setOriginContentOffset(const eng::Vec2& offset);

    // Horizontal when true, vertical when false.
    void setDirection(bool horizontal);
    void reloadData();
    // Only for idx below the cell count.
    void updateCellAtIndex(long idx);
    // Decrements the count and reloads.
    void removeCellAtIndex(long idx);
    // A new cell of the cell size for the index being built, made the current cell.
    eng::ui::TableViewCell* addCell();
    // Once, when on: a frame of the view size + 0.15 x the cell size behind the table.
    void setEnableFrame(bool on, const std::string& picture);
    void setBounceable(bool on);

    void setCellCount(long count) { m_cellCount = count; }
    long getCellCount() const { return m_cellCount; }
    void setCellSize(const eng::Size& size) { m_cellSize = size; }
    const eng::Size& getCellSize() const { return m_cellSize; }
    const eng::Size& getViewSize() const { return m_viewSize; }
    long getBuildingIndex() const { return m_buildingIndex; }
    eng::ui::TableViewCell* getCurrentCell() const { return m_currentCell; }
    eng::ui::TableViewCell* getTouchedCell() const { return m_touchedCell; }
    long getTouchedIndex() const { return m_touchedIndex; }
    eng::ui::TableView* getTableView() const { return m_tableView; }
    kzuNodeFrame* getFrame() const { return m_frame; }

private:
    eng::RefPtr<eng::Call> m_cellTouchCallback;
    eng::RefPtr<eng::Call> m_cellProcessCallback;
    eng::RefPtr<eng::Call> m_cellSizeCallback;
    eng::Size m_cellSize;
    eng::Size m_viewSize;
    eng::ui::TableView* m_tableView = nullptr; // a child
    long m_cellCount = 0;
    long m_buildingIndex = -1;
    eng::ui::TableViewCell* m_currentCell = nullptr; // the table view's, valid while a cell is built
    eng::ui::TableViewCell* m_touchedCell = nullptr; // the table view's; may be recycled later
    long m_touchedIndex = -1;
    kzuNodeFrame* m_frame = nullptr; // a child
    eng::Vec2 m_originContentOffset;
};
