// The design-map frame's own panes: one tab group beside the map, behind a
// splitter whose centre button opens and collapses the group. The manager
// keeps the panes by id, the container the splitter, the splitter window its
// open flag. Plain rules (where the split goes, where the button is) are in
// PaneSplitRules so that they are tested without a window.
#pragma once

#include "mfc/CFrameWnd.h"

#include <QRect>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QSplitter;
class QTabWidget;
class QWidget;
class CQVDockingPaneManager;
class CQVDockingPaneSplitterContainer;

namespace maps {

struct PaneSplitRules {
    // The band of a splitter window's client area that is its button: its
    // full width, 25 pixels either side of its vertical centre.
    static QRect ButtonArea(QRect client);
    // The sizes of the first and second pane after the button toggled the
    // flag to nowOpen. splitterLeft is the splitter's left edge on screen,
    // second the second pane's screen rectangle, first/secondSize the panes'
    // sizes and splitterWidth the splitter's; rtl mirrors the first pane.
    // Sizes are never negative.
    static std::pair<int, int> SizesAfterToggle(bool nowOpen, int splitterLeft, QRect second, int firstSize,
                                                int secondSize, int splitterWidth, bool rtl);
    // How far the open button moves the split from the splitter's left edge.
    static constexpr int kOpenOffset = 386;
    static constexpr int kButtonHalfHeight = 25;
};

} // namespace maps

// What the frame hears of its panes (message 0x2AAD): code 1 before a pane
// without a window is shown (lParam the pane), code 4 for a pane action
// (lParam an action record).
constexpr UINT XTPWM_DOCKINGPANE_NOTIFY = 0x2AAD;
constexpr WPARAM XTP_DPN_SHOWWINDOW = 1;
constexpr WPARAM XTP_DPN_ACTION = 4;
constexpr int xtpPaneActionActivated = 14;

class CQVDockingPane {
public:
    CQVDockingPane(UINT id, QWidget* page, QTabWidget* group) : m_id(id), m_page(page), m_group(group) {}
    UINT GetID() const { return m_id; }
    void SetTitle(LPCTSTR title);
    CString GetTitle() const { return m_title; }
    // The pane's tab shows the icon of that icon resource.
    void SetIconId(UINT iconId);
    // Puts the window into the pane; the pane keeps it for its life.
    void Attach(CWnd* pWnd);
    CWnd* GetChild() const { return m_child; }
    bool IsValid() const;
    BOOL IsClosed() const { return m_closed; }
    QWidget* GetPage() const { return m_page; }

private:
    friend class CQVDockingPaneManager;
    UINT m_id;
    QWidget* m_page;
    QTabWidget* m_group;
    CWnd* m_child = nullptr;
    CString m_title;
    bool m_closed = true;
};

struct XTP_DOCKINGPANE_ACTION {
    int action = 0;
    CQVDockingPane* pPane = nullptr;
    BOOL bCancel = FALSE;
};

// The splitter between the pane group and the map. Its flag is set while
// the button has the group open.
class CQVDockingPaneSplitterWnd : public CWnd {
public:
    explicit CQVDockingPaneSplitterWnd(CQVDockingPaneSplitterContainer* container) : m_container(container) {}
    bool IsOpenFlag() const { return m_bOpen; }
    void SetOpenFlag(bool open);
    // The button area in client coordinates.
    CRect GetButtonArea() const;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CQVDockingPaneSplitterContainer* m_container;
    bool m_bOpen = false;
};

// The splitter container: the pane group first, the frame's client second.
class CQVDockingPaneSplitterContainer {
public:
    explicit CQVDockingPaneSplitterContainer(QWidget* parent);
    ~CQVDockingPaneSplitterContainer();
    QSplitter* GetSplitterWidget() const { return m_splitter; }
    QTabWidget* GetTabGroup() const { return m_tabs; }
    void SetClient(QWidget* client);
    // The splitter it created last (null before the client is in place).
    CQVDockingPaneSplitterWnd* GetLastSplitter() const { return m_last; }
    // Moves the split as the button asks (nothing with fewer than two
    // non-empty panes).
    void ApplyToggle(bool nowOpen);
    int NonEmptyPaneCount() const;

private:
    friend class PaneSplitter;
    CQVDockingPaneSplitterWnd* CreateSplitter(QWidget* handle);
    QSplitter* m_splitter;
    QTabWidget* m_tabs;
    // Every handle's window lives as long as the container.
    std::vector<std::unique_ptr<CQVDockingPaneSplitterWnd>> m_splitters;
    CQVDockingPaneSplitterWnd* m_last = nullptr;
};

// The frame's pane manager: panes by id in the one tab group.
class CQVDockingPaneManager {
public:
    CQVDockingPaneManager() = default;
    ~CQVDockingPaneManager();
    // The panes live in the frame's client area, around the client widget
    // given later to the container.
    BOOL InstallDockingPanes(CFrameWnd* pSite, QWidget* parent);
    CQVDockingPane* CreatePane(UINT nID, const RECT& rc, CQVDockingPane* pNeighbour = nullptr);
    CQVDockingPane* FindPane(UINT nID) const;
    // Shows and selects the pane, first asking the site for its window when
    // it has none.
    void ShowPane(UINT nID);
    void ClosePane(UINT nID);
    // The selected pane of the group, or null.
    CQVDockingPane* GetSelectedPane() const;
    CQVDockingPaneSplitterContainer* GetSplitterContainer() const { return m_container.get(); }
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    // One extra member, zero at construction.
    int m_nReserved = 0;

private:
    void OnTabClicked(int index);
    CFrameWnd* m_site = nullptr;
    std::unique_ptr<CQVDockingPaneSplitterContainer> m_container;
    std::map<UINT, std::unique_ptr<CQVDockingPane>> m_panes;
};
