// A thin horizontal bar between two panes of one window: dragging it gives
// the pane above and the pane below new heights and tells the parent with
// message 0x7E8 once the drag ends.
#pragma once

#include "mfc/CWnd.h"

class CSplitterBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetPanes(CWnd* above, CWnd* below);
    void SetBackgroundColor(unsigned rgb);
    // Moves the bar by dy pixels (kept inside the parent), resizing both panes.
    void DragBy(int dy);
    void EndDrag();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    CWnd* m_above = nullptr;
    CWnd* m_below = nullptr;
};
