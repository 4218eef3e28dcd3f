// Finding and replacing text in the cells of a grid. The grid is seen
// through IGridCells (data rows from 0, the header apart); the search walks
// the cells row by row from the one after the start, wraps round once and
// ends on the start cell itself. Texts are compared without regard to case.
// The find, replace and column dialogs of this library work over it.
#pragma once

#include <string>

namespace widgetry {

struct GridCell {
    int row = -1, col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const GridCell&) const = default;
};

class IGridCells {
public:
    virtual ~IGridCells() = default;
    virtual int GridRowCount() const = 0; // data rows
    virtual int GridColumnCount() const = 0;
    // The text the engineer sees in a data cell.
    virtual std::string GridCellText(int row, int col) const = 0;
    // Hidden columns are left out of a search.
    virtual bool GridColumnShown(int col) const = 0;
    // Whether a replace may write the cell (an editable cell whose shown text
    // is its value: never a masked secret).
    virtual bool GridCellReplaceable(int row, int col) const = 0;
    // Writes a cell through the grid's own edit path; false when the grid
    // refused the text (the cell then keeps its old text).
    virtual bool GridSetCellText(int row, int col, const std::string& text) = 0;
    virtual GridCell GridFocusCell() const = 0;
    // Makes a cell the focus cell, selected and scrolled into view.
    virtual void GridSetFocusCell(GridCell cell) = 0;
};

struct GridSearch {
    std::string text;
    bool columnOnly = false; // keep to `column`
    int column = -1;
};

inline constexpr const char* kGridNotFound = "Search String not found!";

// Whether `cell` holds `text` (case ignored); an empty text holds nothing.
bool TextHolds(const std::string& cell, const std::string& text);
// `cell` with every occurrence of `what` (case ignored) replaced by `with`.
std::string ReplaceText(const std::string& cell, const std::string& what, const std::string& with);

// The next cell after `from` that holds the search text; an invalid cell
// when none does. A `from` outside the grid starts at the top.
GridCell FindNextCell(const IGridCells& grid, const GridSearch& search, GridCell from);
// Replaces the text in every replaceable cell that holds it; the count of
// cells the grid took.
int ReplaceAllCells(IGridCells& grid, const GridSearch& search, const std::string& with);

} // namespace widgetry
