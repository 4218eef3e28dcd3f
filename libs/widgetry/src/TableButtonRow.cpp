/*
 * Places the controls by fixed pixel sizes; below a height of 35 the list shrinks to 0.
 */
#include "widgetry/TableButtonRow.h"

#include "mfc/CWnd.h"

#include <algorithm>

namespace widgetry {

void LayoutTableButtonRow(CWnd& list, std::initializer_list<CWnd*> fromRight, CWnd* left, int cx, int cy) {
    constexpr int kWidth = 80, kHeight = 26, kRow = 35, kGap = 10;
    const int listHeight = std::max(0, cy - kRow);
    list.MoveWindow(0, 0, cx, listHeight);
    const int top = listHeight + 8;
    // At cx 400 the first button starts at 300 and the next at 210.
    int right = cx - 20;
    for (CWnd* button : fromRight) {
        button->MoveWindow(right - kWidth, top, kWidth, kHeight);
        right -= kWidth + kGap;
    }
    if (left)
        left->MoveWindow(30, top, kWidth, kHeight);
}

} // namespace widgetry
