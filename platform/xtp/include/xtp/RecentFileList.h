// The recent-file list control of a ribbon's system menu: it sits in the
// menu at the place of the recent-file entry and, each time the menu opens,
// lays out one menu item per recent file after itself. What the items say
// is the subclass's choice (OnCalcDynamicSize); the items are commands of
// the bars, so they are routed and updated like any other.
#pragma once

#include "mfc/CWinApp.h"

#include <QPointer>

#include <string>
#include <vector>

class QAction;
class QMenu;
class CXTPCommandBars;

class CXTPRibbonControlSystemRecentFileList {
public:
    // Takes the place of the menu's item of command id `id` (the first
    // recent-file command); null menu or no such item: the control is idle.
    CXTPRibbonControlSystemRecentFileList(CXTPCommandBars* bars, QMenu* menu, UINT id);
    virtual ~CXTPRibbonControlSystemRecentFileList();
    CXTPRibbonControlSystemRecentFileList(const CXTPRibbonControlSystemRecentFileList&) = delete;
    CXTPRibbonControlSystemRecentFileList& operator=(const CXTPRibbonControlSystemRecentFileList&) = delete;

    bool IsAttached() const { return marker_ != nullptr; }
    UINT GetFirstMruID() const { return firstId_; }
    // The application's list of recent files, or null.
    virtual CRecentFileList* GetRecentFileList();
    // Called as the menu opens; lays out the items.
    virtual void OnCalcDynamicSize() {}

    // The items after this control, in order.
    std::vector<QAction*> GetItems() const;

protected:
    // Removes the items that follow this control while their command lies
    // in [first, last).
    void RemoveItemsAfter(UINT first, UINT last);
    // Adds an item after the items already added.
    void AddItem(UINT id, const std::string& caption, const std::string& tooltip);

private:
    CXTPCommandBars* bars_;
    QPointer<QMenu> menu_;
    QPointer<QAction> marker_; // the control's own place in the menu, never shown
    UINT firstId_;
};
