// The settings-database grid as the find, replace and column dialogs see it:
// data rows from 0 (grid row 1 on), columns as the grid has them. A replace
// writes through the grid's own edit path, so every value is checked; masked
// secrets, the "No." column and the record id are never written.
#pragma once

#include "widgetry/GridSearch.h"

namespace discovery {

class CRtdbGrid;

class RtdbGridCells : public widgetry::IGridCells {
public:
    explicit RtdbGridCells(CRtdbGrid& grid) : m_grid(grid) {}
    int GridRowCount() const override;
    int GridColumnCount() const override;
    std::string GridCellText(int row, int col) const override;
    bool GridColumnShown(int col) const override;
    bool GridCellReplaceable(int row, int col) const override;
    bool GridSetCellText(int row, int col, const std::string& text) override;
    widgetry::GridCell GridFocusCell() const override;
    void GridSetFocusCell(widgetry::GridCell cell) override;

private:
    CRtdbGrid& m_grid;
};

} // namespace discovery
