// Docking panes over QDockWidget: panes with ids, created beside one of the
// frame's edges, beside another pane or tabbed onto it; shown, closed and
// found again by id; floated, kept from docking, given icons. A pane shown
// without a window is announced to the site first, so that the site can
// attach one. The layout is saved to and loaded from the application's
// profile under a name.
#pragma once

#include "mfc/CFrameWnd.h"

#include <QIcon>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class QDockWidget;
class QPixmap;

enum XTPDockingPaneDirection { xtpPaneDockLeft, xtpPaneDockRight, xtpPaneDockTop, xtpPaneDockBottom };

// Pane options.
constexpr DWORD xtpPaneNoDockable = 0x20; // the pane floats and never docks

class CXTPDockingPaneManager;

class CXTPDockingPane {
public:
    CXTPDockingPane(UINT id, QDockWidget* dock) : id_(id), dock_(dock), iconId_(id) {}
    UINT GetID() const { return id_; }
    void SetTitle(LPCTSTR title);
    CString GetTitle() const;
    // Puts the window into the pane.
    void Attach(CWnd* pWnd);
    CWnd* GetChild() const { return child_; }
    // A pane is valid once a live window was attached.
    bool IsValid() const;
    BOOL IsClosed() const;
    BOOL IsHidden() const;
    void Select();
    void Close();
    void SetOptions(DWORD options);
    DWORD GetOptions() const { return options_; }
    void SetIcon(const QIcon& icon);
    // The icon of the manager's icon set that the pane shows (its own id
    // unless set; 0 for none).
    void SetIconId(UINT iconId);
    UINT GetIconId() const { return iconId_; }
    // The tracking sizes of the floating pane; an empty size leaves that bound free.
    void SetMinTrackSize(QSize size);
    void SetMaxTrackSize(QSize size);
    QDockWidget* GetDockWidget() const { return dock_; }

private:
    UINT id_;
    QDockWidget* dock_;
    CWnd* child_ = nullptr;
    DWORD options_ = 0;
    UINT iconId_;
    CXTPDockingPaneManager* manager_ = nullptr;
    // The size the pane was made with; it is given to the pane the first
    // time it is shown docked (a dock area sizes itself otherwise).
    QSize wanted_;
    bool sized_ = false;
    // A pane made beside a neighbour shares the neighbour's column (or row):
    // it takes the neighbour's width (height), and only its length is its own.
    int splitAxis_ = 0; // 0: none; else Qt::Vertical or Qt::Horizontal
    friend class CXTPDockingPaneManager;
};

class CXTPDockingPaneManager {
public:
    // What the manager sends its site (wParam the code, lParam the pane):
    // code 1 before a pane without a window is shown.
    static constexpr UINT kNotifyMessage = 0x2AAD;
    static constexpr WPARAM kNotifyShowWindow = 1;

    CXTPDockingPaneManager() = default;
    virtual ~CXTPDockingPaneManager();
    BOOL InstallDockingPanes(CFrameWnd* pSite);
    // A new pane at an edge of the site, or, with a neighbour, on that side
    // of the neighbour. Null when the id is taken or there is no site.
    CXTPDockingPane* CreatePane(UINT nID, const RECT& rc, XTPDockingPaneDirection direction,
                                CXTPDockingPane* pNeighbour = nullptr);
    // Tabs the pane onto the target's group.
    void AttachPane(CXTPDockingPane* pane, CXTPDockingPane* target);
    // Floats the pane at a screen rectangle.
    void FloatPane(CXTPDockingPane* pane, const RECT& rc);
    CXTPDockingPane* FindPane(UINT nID) const;
    // The panes in creation order.
    std::vector<CXTPDockingPane*> GetPaneList() const;
    void ShowPane(UINT nID);
    void ShowPane(CXTPDockingPane* pane) { ShowPane(pane ? pane->GetID() : 0); }
    void ClosePane(UINT nID);
    void HidePane(UINT nID);
    int GetPaneCount() const { return static_cast<int>(order_.size()); }
    // Cuts an icon strip of square images into the icons of the ids, in
    // order; mask is the strip's transparent colour.
    void SetIcons(const QPixmap& strip, const UINT* ids, int count, COLORREF mask);
    // The layout in the profile section "Layout" (entry lpszName).
    BOOL SaveState(LPCTSTR lpszName);
    BOOL LoadState(LPCTSTR lpszName);
    // Passes a notification to the site (kNotifyMessage); its answer.
    virtual LRESULT NotifyOwner(WPARAM code, LPARAM lParam);
    // The icon of the set under the id (a null icon when there is none).
    QIcon GetIcon(UINT iconId) const;

private:
    CFrameWnd* site_ = nullptr;
    std::map<UINT, std::unique_ptr<CXTPDockingPane>> panes_;
    std::vector<UINT> order_;
    std::map<UINT, QIcon> icons_;
};
