// The MDI tab client: the MDI frame's children shown as tabs in tab groups.
// Each group is a row of tabs over the space it owns; the groups split the
// MDI area side by side (vertical groups) or one above the other
// (horizontal groups). A new child joins the active group; commands
// 9155-9158 move the active child to the previous or next group or into a
// new group of its own.
#pragma once

#include "mfc/CFrameWnd.h"

#include <QPointer>

#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QRect;

// Mouse presses and double clicks on the tabs reach the frame as this
// notification: wParam the mouse message, lParam the point in the MDI
// client's coordinates. A non-zero answer takes the click.
constexpr UINT WM_XTP_TABCLIENT_MOUSE = 0x2868;

// The toolkit's tab-group commands.
constexpr UINT ID_WINDOW_ARRANGE_PREVIOUS_GROUP = 9155;
constexpr UINT ID_WINDOW_ARRANGE_NEXT_GROUP = 9156;
constexpr UINT ID_WINDOW_NEW_VERTICAL_GROUP = 9157;
constexpr UINT ID_WINDOW_NEW_HORIZONTAL_GROUP = 9158;

class CXTPTabClientWnd;

// One tab group.
class CXTPTabClientWorkspace {
public:
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    CMDIChildWnd* GetItem(int i) const;
    CMDIChildWnd* GetSelectedItem() const;
    QTabBar* GetTabBar() const { return bar_; }

private:
    friend class CXTPTabClientWnd;
    QTabBar* bar_ = nullptr;
    std::vector<QPointer<QMdiSubWindow>> items_;
    QPointer<QMdiSubWindow> current_;
};

class CXTPTabClientWnd : public CCmdTarget {
public:
    CXTPTabClientWnd();
    ~CXTPTabClientWnd() override;
    BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
    void Detach();
    BOOL IsAttached() const { return frame_ != nullptr; }
    // The child whose tab lies under a point of the MDI client, or null.
    CMDIChildWnd* HitTest(CPoint clientPoint) const;
    // All tabs, group by group.
    int GetItemCount() const;
    // The caption of tab i, as the user sees it.
    CString GetItemText(int i) const;
    int GetCurSel() const;

    int GetWorkspaceCount() const { return static_cast<int>(groups_.size()); }
    CXTPTabClientWorkspace* GetWorkspace(int i) const;
    // The group of the active child (the first group when none is active).
    CXTPTabClientWorkspace* GetActiveWorkspace() const;
    int GetActiveWorkspaceIndex() const { return active_; }
    // New children go into that group from now on.
    void SetActiveWorkspace(int index);
    // The group that holds the child, -1 when none does.
    int FindWorkspace(const CWnd* child) const;
    // True when the tab-group command can run now.
    bool IsWorkspaceCommandEnabled(UINT nID) const;
    // Runs a tab-group command; false when it could not run.
    bool RunWorkspaceCommand(UINT nID);
    // Takes in children that appeared and lets go of those that went.
    void UpdateContents();

protected:
    // Adds a child as a tab of the active group.
    virtual void AddItem(CWnd* pChildWnd);

private:
    class Filter;
    friend class Filter;
    QMdiArea* Area() const;
    int FindGroupOf(const QMdiSubWindow* sub) const;
    void AddSubWindow(QMdiSubWindow* sub);
    void RemoveSubWindow(QMdiSubWindow* sub);
    void MoveToGroup(QMdiSubWindow* sub, int target);
    CXTPTabClientWorkspace* NewGroup(int at);
    void RemoveEmptyGroups();
    void OnActivated(QMdiSubWindow* sub);
    void Relayout();
    void RefreshTabs(CXTPTabClientWorkspace* g);
    static CMDIChildWnd* ChildOf(QMdiSubWindow* sub);

    CMDIFrameWnd* frame_ = nullptr;
    std::vector<std::unique_ptr<CXTPTabClientWorkspace>> groups_;
    int active_ = 0;
    // Groups side by side (vertical groups) or stacked (horizontal groups).
    bool vertical_ = true;
    Filter* filter_ = nullptr;
    bool laying_ = false;
};
