// The frame's shortcut bar: built in the Workspace pane the first time the
// pane shows, its items shown and hidden as workspaces open and close, and
// the commands that bring one item forward.
#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "browser/ObjectBrowser.h"
#include "browser/ObjectBrowserManager.h"
#include "outside/modhub/GuiCenter.h"
#include "resdeck/Resdeck.h"

#include <array>

using mainframe::kShortcutPane;
using mainframe::kWorkspaceItem;

namespace {

// The frame's shortcut items, in order.
constexpr std::array<UINT, 6> kShortcutItems = {5559, 5555, 5556, 5557, 5558, 5560};
constexpr const char* kBarState = "MainBarPanelState";

} // namespace

// May be called again: a bar that already has its window is left as it is. False means the bar's
// own window failed. If only the Workspace pane fails, the bar stays without that item and the
// result is still true.
bool CMainFrame::CreateShortcutBar() {
    if (m_pShortcutBar->GetSafeHwnd() != nullptr)
        return true;
    if (!m_pShortcutBar->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 600), this, 8888))
        return false;
    // The Workspace pane shows the frame's object browser.
    auto browser = std::make_unique<CWorkspacePane>(GetObjectBrowser());
    if (browser->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 400), m_pShortcutBar.get(),
                        kWorkspaceItem)) {
        // The item is given a plain pointer to the pane, so m_paneWindows takes ownership below
        // and keeps the pane alive. The move has to come last, since browser is empty after it.
        CXTPShortcutBarItem* item = m_pShortcutBar->AddItem(kWorkspaceItem, browser.get());
        item->SetCaption("Workspace");
        item->SetTooltip("Workspace");
        item->SetIcon(resdeck::Icon(3465));
        m_pShortcutBar->SelectItem(item);
        m_paneWindows.push_back(std::move(browser));
    }
    m_pShortcutBar->SetExpandedLinesHeight(200);
    // Selects the map browser item, if there is one, in place of Workspace, and hides the other
    // items while no baseline is open.
    UpdateShortcutBarItems(true, false);
    m_pShortcutBar->ShowExpandButton(FALSE);
    return true;
}

// Null while the bar has no Workspace item, or when the item's client window is of another class;
// callers must test for it.
CWorkspacePane* CMainFrame::GetWorkspacePane() const {
    CXTPShortcutBarItem* item = m_pShortcutBar ? m_pShortcutBar->FindItem(kWorkspaceItem) : nullptr;
    return item ? dynamic_cast<CWorkspacePane*>(item->GetClientWindow()) : nullptr;
}

ObjectBrowser* CMainFrame::GetObjectBrowser() const {
    return m_pObjectBrowserManager ? m_pObjectBrowserManager->GetObjectBrowser() : nullptr;
}

void CMainFrame::ShowAllShortcutItems() {
    if (m_pShortcutBar->GetSafeHwnd() == nullptr)
        return;
    for (UINT id : kShortcutItems)
        if (CXTPShortcutBarItem* item = m_pShortcutBar->FindItem(id))
            item->SetVisible(TRUE);
    // Selected after the loop, when the items that exist are visible again. Ids that were never
    // added to the bar are skipped there.
    m_pShortcutBar->SelectItem(m_pShortcutBar->FindItem(kWorkspaceItem));
    m_pShortcutBar->ShowExpandButton(FALSE);
}

void CMainFrame::HideShortcutItems() {
    if (m_pShortcutBar->GetSafeHwnd() != nullptr) {
        // Saved before the loop hides the items, so that the state records the bar as it was in
        // use.
        m_pShortcutBar->SaveState(kBarState);
        for (UINT id : kShortcutItems)
            if (CXTPShortcutBarItem* item = m_pShortcutBar->FindItem(id);
                item && id != CQVShortcutBar::kMapBrowserItem)
                item->SetVisible(FALSE);
    }
    // The panes are closed even if the bar was never built.
    for (CXTPDockingPane* pane : paneManager_.GetPaneList())
        paneManager_.ClosePane(pane->GetID());
}

// showFirst decides between the map browser item and Workspace as the selected one. With a
// baseline open, (false, true) hides the map browser item, selects Workspace and shows the expand
// button; without a baseline the button stays hidden.
void CMainFrame::UpdateShortcutBarItems(bool showFirst, bool allowExpand) {
    if (m_pShortcutBar->GetSafeHwnd() == nullptr)
        return;
    if (CXTPShortcutBarItem* first = m_pShortcutBar->FindItem(CQVShortcutBar::kMapBrowserItem)) {
        first->SetVisible(showFirst);
        if (showFirst)
            m_pShortcutBar->SelectItem(first);
    }
    if (!showFirst)
        m_pShortcutBar->SelectItem(m_pShortcutBar->FindItem(kWorkspaceItem));
    m_pShortcutBar->ShowExpandButton(CBaseline::Instance() != nullptr && allowExpand);
    // This only hides. Nothing here shows the items again once a baseline opens;
    // ShowAllShortcutItems and ShowShortcutItem do that.
    if (CBaseline::Instance() == nullptr)
        for (UINT id : kShortcutItems)
            if (CXTPShortcutBarItem* item = m_pShortcutBar->FindItem(id);
                item && id != CQVShortcutBar::kMapBrowserItem)
                item->SetVisible(FALSE);
}

void CMainFrame::ShowShortcutItem(UINT itemId) {
    // The pane comes first because showing it is what builds the bar that is searched next.
    ShowDockingPane(kShortcutPane, true);
    if (CXTPShortcutBarItem* item = m_pShortcutBar->FindItem(itemId)) {
        item->SetVisible(TRUE);
        m_pShortcutBar->SelectItem(item);
    }
}

LRESULT CMainFrame::OnShortcutBarNotify(WPARAM wParam, LPARAM lParam) {
    // Sent while the selection is still changing, so the new item is taken from lParam and not
    // asked from the bar. A null item leaves the pane's title alone.
    if (wParam == XTP_SBN_SELECTION_CHANGING) {
        if (auto* item = reinterpret_cast<CXTPShortcutBarItem*>(lParam))
            SetPaneTitle(kShortcutPane, item->GetCaption().GetString());
        return 1;
    }
    if (wParam == XTP_SBN_RCLICK) {
        if (lParam != 0)
            m_pShortcutBar->HitTest(*reinterpret_cast<CPoint*>(lParam));
        return 1;
    }
    return 0;
}
