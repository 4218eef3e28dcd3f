// The status bar: panes with ids, text and widths.
#pragma once

#include "mfc/CFrameWnd.h"

#include <vector>

class QIcon;
class QLabel;
class QStatusBar;

constexpr UINT ID_SEPARATOR = 0;

class CXTPStatusBar {
public:
    BOOL Create(CFrameWnd* pParentWnd);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    int GetCount() const { return static_cast<int>(panes_.size()); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneWidth(int nIndex, int cxWidth);
    int GetPaneWidth(int nIndex) const;
    BOOL AddIndicator(UINT nID, int nIndex = -1);
    BOOL SetTipText(int nIndex, LPCTSTR lpszTipText);
    // A small icon before the pane's text (a null icon removes it).
    BOOL SetPaneIcon(int nIndex, const QIcon& icon);
    // A pane drawn as a button (it looks pressable) or flat.
    BOOL SetPaneButtonStyle(int nIndex, BOOL button);
    // The widget of pane i (a label), for controls placed inside it.
    QLabel* GetPaneWidget(int nIndex) const;
    QStatusBar* GetStatusBar() const { return bar_; }
    // What the bar takes besides its panes' widths: a gap before each shown
    // pane, the size grip and the bar's margins. Panes wider together than
    // the bar less this lie over each other.
    int GetLayoutRoom() const;

private:
    struct Pane {
        UINT id;
        QLabel* label;
    };
    QStatusBar* bar_ = nullptr;
    HWND owner_ = nullptr;
    std::vector<Pane> panes_;
};
