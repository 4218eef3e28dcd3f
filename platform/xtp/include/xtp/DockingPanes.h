// Docking panes over QDockWidget: panes with ids, created beside one of the
// frame's edges, shown, hidden, closed and found again by id; the layout is
// saved to and loaded from the application's profile under a name.
#pragma once

#include "mfc/CFrameWnd.h"

#include <QSize>

#include <map>
#include <memory>

class QDockWidget;

enum XTPDockingPaneDirection { xtpPaneDockLeft, xtpPaneDockRight, xtpPaneDockTop, xtpPaneDockBottom };

class CXTPDockingPane {
public:
    CXTPDockingPane(UINT id, QDockWidget* dock) : id_(id), dock_(dock) {}
    UINT GetID() const { return id_; }
    void SetTitle(LPCTSTR title);
    CString GetTitle() const;
    // Puts the window into the pane.
    void Attach(CWnd* pWnd);
    CWnd* GetChild() const { return child_; }
    BOOL IsClosed() const;
    BOOL IsHidden() const;
    void Select();
    void Close();
    QDockWidget* GetDockWidget() const { return dock_; }

private:
    UINT id_;
    QDockWidget* dock_;
    CWnd* child_ = nullptr;
    // The size the pane was made with; it is given to the pane the first
    // time it is shown docked (a dock area sizes itself otherwise).
    QSize wanted_;
    bool sized_ = false;
    friend class CXTPDockingPaneManager;
};

class CXTPDockingPaneManager {
public:
    CXTPDockingPaneManager() = default;
    ~CXTPDockingPaneManager();
    BOOL InstallDockingPanes(CFrameWnd* pSite);
    CXTPDockingPane* CreatePane(UINT nID, const RECT& rc, XTPDockingPaneDirection direction,
                                CXTPDockingPane* pNeighbour = nullptr);
    CXTPDockingPane* FindPane(UINT nID) const;
    void ShowPane(UINT nID);
    void ShowPane(CXTPDockingPane* pane) { ShowPane(pane ? pane->GetID() : 0); }
    void ClosePane(UINT nID);
    void HidePane(UINT nID);
    int GetPaneCount() const { return static_cast<int>(panes_.size()); }
    // The layout in the profile section "Layout" (entry lpszName).
    BOOL SaveState(LPCTSTR lpszName);
    BOOL LoadState(LPCTSTR lpszName);

private:
    CFrameWnd* site_ = nullptr;
    std::map<UINT, std::unique_ptr<CXTPDockingPane>> panes_;
};
