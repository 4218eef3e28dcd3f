// A report list with a tick box per row that ticks a run of rows at once: a
// click with Shift held gives every row from the row clicked before (not
// itself) to the one clicked now the tick of the row clicked before.
#pragma once

#include "mfc/AfxCtrls.h"

#include <vector>

namespace devicedata {

// The ticks after a Shift click on row `clicked` when row `last` was
// clicked before; unchanged when either is no row.
std::vector<bool> TicksAfterShiftClick(std::vector<bool> ticks, int last, int clicked);

class CStateListCtrl : public CListCtrl {
public:
    // The list's NM_CLICK, handed on by its dialog.
    void OnStateIconClick(NMHDR* pNMHDR, LRESULT* pResult);

private:
    int m_lastClicked = -1;
};

} // namespace devicedata
