// Ticking a run of rows with Shift.
#include "devicedata/CStateListCtrl.h"

#include "mfc/CWnd.h"

#include <algorithm>

namespace devicedata {

std::vector<bool> TicksAfterShiftClick(std::vector<bool> ticks, int last, int clicked) {
    const int count = static_cast<int>(ticks.size());
    if (last < 0 || last >= count || clicked < 0 || clicked >= count || last == clicked)
        return ticks;
    const bool tick = ticks[static_cast<size_t>(last)];
    const int step = clicked > last ? 1 : -1;
    for (int i = last + step; i != clicked + step; i += step)
        ticks[static_cast<size_t>(i)] = tick;
    return ticks;
}

void CStateListCtrl::OnStateIconClick(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int row = click ? click->iItem : -1;
    if (row < 0 || row >= GetItemCount())
        return;
    // Without Shift the list toggles the row's own tick.
    if (GetKeyState(VK_SHIFT) >= 0) {
        m_lastClicked = row;
        return;
    }
    std::vector<bool> ticks;
    for (int i = 0; i < GetItemCount(); ++i)
        ticks.push_back(GetCheck(i) != FALSE);
    // What the list did to the clicked row's own tick is overruled.
    const std::vector<bool> after = TicksAfterShiftClick(ticks, m_lastClicked, row);
    for (int i = 0; i < GetItemCount(); ++i)
        if (after[static_cast<size_t>(i)] != ticks[static_cast<size_t>(i)])
            SetCheck(i, after[static_cast<size_t>(i)]);
    m_lastClicked = row;
    if (pResult)
        *pResult = 1;
}

} // namespace devicedata
