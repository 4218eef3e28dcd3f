// The status bar: panes with ids, text and widths.
#pragma once

#include "mfc/CFrameWnd.h"

#include <vector>

class QIcon;
class QLabel;
class QStatusBar;
class QString;
class QToolButton;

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

    // A pane of switches: one icon button per command, in order; a click
    // sends the switch's command to the frame.
    BOOL AddSwitchPane(UINT nID, const std::vector<UINT>& switches, const std::vector<QIcon>& icons);
    // The button of one switch of a switch pane, or null.
    QToolButton* GetSwitch(UINT nSwitchID) const;
    // Pane texts in the toolkit's markup (a TextBlock of Bold and Run
    // elements with their Foreground colours) from now on.
    void EnableMarkup(BOOL enable) { markup_ = enable != FALSE; }
    BOOL IsMarkupEnabled() const { return markup_; }
    // The markup as rich text of a label; text that is no markup stays as it
    // is (escaped).
    static QString MarkupToRichText(const QString& markup);
    BOOL SetPaneCaption(int nIndex, LPCTSTR caption);
    CString GetPaneCaption(int nIndex) const;
    BOOL SetPaneStyle(int nIndex, UINT style);
    UINT GetPaneStyle(int nIndex) const;
    void SetMinHeight(int height);

private:
    struct Pane {
        UINT id;
        QLabel* label;
    };
    bool markup_ = false;
    QStatusBar* bar_ = nullptr;
    HWND owner_ = nullptr;
    std::vector<Pane> panes_;
};
