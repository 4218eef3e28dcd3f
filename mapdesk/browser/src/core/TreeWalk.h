// Small walks over a tree control that several parts of the browser share.
#pragma once

#include "mfc/CTreeCtrl.h"

#include <string>
#include <vector>

namespace browser {

// The direct children of an item (TVI_ROOT: the top level), in order.
std::vector<HTREEITEM> ChildrenOf(const CTreeCtrl& tree, HTREEITEM item);
int CountChildItems(const CTreeCtrl& tree, HTREEITEM item);
// Deletes the item's children; returns how many.
int DeleteChildItems(CTreeCtrl& tree, HTREEITEM item);
// The first item whose data is `data` among the children of start
// (TVI_ROOT: the top level), and with deep also below them; null when none.
HTREEITEM FindTreeItemByData(const CTreeCtrl& tree, HTREEITEM start, DWORD_PTR data, bool deep);
// The same by text, without regard to case.
HTREEITEM FindTreeItemByText(const CTreeCtrl& tree, HTREEITEM start, const std::string& text, bool deep);
// Whether ancestor is the item or one of its parents.
bool IsItemUnder(const CTreeCtrl& tree, HTREEITEM ancestor, HTREEITEM item);
// The item's index among its siblings.
int PositionAmongSiblings(const CTreeCtrl& tree, HTREEITEM item);
std::string TextOf(const CTreeCtrl& tree, HTREEITEM item);
int ImageOf(const CTreeCtrl& tree, HTREEITEM item);
// Every item of the tree, parents before their children.
std::vector<HTREEITEM> AllItems(const CTreeCtrl& tree);

} // namespace browser
