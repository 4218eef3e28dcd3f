// The toolkit's tree control: a tree control in which several items are
// selected at once (Ctrl and Shift with the mouse), walked in the order they
// were selected.
#pragma once

#include "mfc/CTreeCtrl.h"

class CXTPTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CXTPTreeCtrl)
public:
    // The selected items in the order they were selected.
    HTREEITEM GetFirstSelectedItem() const;
    HTREEITEM GetNextSelectedItem(HTREEITEM hItem) const;
    UINT GetSelectedCount() const;
    BOOL IsSelected(HTREEITEM hItem) const;
    // FALSE clears the selection, TRUE selects every item.
    BOOL SelectAll(BOOL bSelect = TRUE);
    // Adds the item to the selection or takes it out, keeping the others.
    BOOL SelectItems(HTREEITEM hItem, BOOL bSelect);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};
