/*
 * Compares and replaces through QString, so that case is ignored by character and not by byte.
 * FindNextCell treats the grid as one ring of numbered positions, while ReplaceAllCells visits the
 * cells in plain order. Both pick their columns through Searched, so hidden columns are neither
 * found nor changed.
 */
#include "widgetry/GridSearch.h"

#include <QString>

namespace widgetry {

bool TextHolds(const std::string& cell, const std::string& text) {
    return !text.empty() &&
           QString::fromStdString(cell).contains(QString::fromStdString(text), Qt::CaseInsensitive);
}

// Inserted text is not searched again: "a" replaced by "aa" turns "aa" into "aaaa".
std::string ReplaceText(const std::string& cell, const std::string& what, const std::string& with) {
    if (what.empty())
        return cell;
    QString s = QString::fromStdString(cell);
    s.replace(QString::fromStdString(what), QString::fromStdString(with), Qt::CaseInsensitive);
    return s.toStdString();
}

namespace {

bool Searched(const IGridCells& grid, const GridSearch& search, int col) {
    if (search.columnOnly && col != search.column)
        return false;
    return grid.GridColumnShown(col);
}

} // namespace

GridCell FindNextCell(const IGridCells& grid, const GridSearch& search, GridCell from) {
    const int rows = grid.GridRowCount(), cols = grid.GridColumnCount();
    const int cells = rows * cols;
    if (cells <= 0 || search.text.empty())
        return {};
    int start = -1; // the position of `from`; the walk begins after it
    if (from.row >= 0 && from.row < rows && from.col >= 0 && from.col < cols)
        start = from.row * cols + from.col;
    for (int step = 1; step <= cells; ++step) {
        // With 2 rows, 3 columns and a start at (1,1), start is 4: step 1 gives 5 or (1,2), step 2
        // wraps to (0,0), and step 6 returns to 4. A start of -1 makes step 1 land on 0.
        const int at = ((start + step) % cells + cells) % cells;
        const int row = at / cols, col = at % cols;
        if (Searched(grid, search, col) && TextHolds(grid.GridCellText(row, col), search.text))
            return {row, col};
    }
    return {};
}

int ReplaceAllCells(IGridCells& grid, const GridSearch& search, const std::string& with) {
    int replaced = 0;
    for (int row = 0; row < grid.GridRowCount(); ++row)
        for (int col = 0; col < grid.GridColumnCount(); ++col) {
            if (!Searched(grid, search, col) || !grid.GridCellReplaceable(row, col))
                continue;
            const std::string text = grid.GridCellText(row, col);
            // An empty search text holds nowhere, so the result is then 0.
            if (TextHolds(text, search.text) &&
                grid.GridSetCellText(row, col, ReplaceText(text, search.text, with)))
                ++replaced;
        }
    return replaced;
}

} // namespace widgetry
