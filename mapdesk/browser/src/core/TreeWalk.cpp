/*
 * Reads, searches and empties tree controls through lists of item handles. Counting, deleting,
 * searching and listing all rest on ChildrenOf, which collects the handles before the caller does
 * anything with them. Nothing is kept between calls, and the handles are good only as long as
 * their items exist.
 */
#include "TreeWalk.h"

#include "mfc/CString.h"

#include <QString>

#include <algorithm>

namespace browser {

std::vector<HTREEITEM> ChildrenOf(const CTreeCtrl& tree, HTREEITEM item) {
    std::vector<HTREEITEM> out;
    // A null item means the top level here, just as TVI_ROOT does, so CountChildItems with null
    // counts the top items.
    HTREEITEM child = item == TVI_ROOT || !item ? tree.GetRootItem() : tree.GetChildItem(item);
    for (; child; child = tree.GetNextSiblingItem(child))
        out.push_back(child);
    return out;
}

int CountChildItems(const CTreeCtrl& tree, HTREEITEM item) {
    return static_cast<int>(ChildrenOf(tree, item).size());
}

int DeleteChildItems(CTreeCtrl& tree, HTREEITEM item) {
    // Null must stop here, since ChildrenOf would take it for the top level and the whole tree
    // would be emptied.
    if (!item)
        return 0;
    const std::vector<HTREEITEM> children = ChildrenOf(tree, item);
    for (HTREEITEM child : children)
        tree.DeleteItem(child);
    return static_cast<int>(children.size());
}

namespace {

template <class Match>
HTREEITEM FindBelow(const CTreeCtrl& tree, HTREEITEM start, bool deep, const Match& match) {
    // Depth first: with deep, a match below the first child is found before the second child
    // itself. The start item is not tested.
    for (HTREEITEM child : ChildrenOf(tree, start)) {
        if (match(child))
            return child;
        if (deep)
            if (HTREEITEM found = FindBelow(tree, child, deep, match))
                return found;
    }
    return nullptr;
}

} // namespace

HTREEITEM FindTreeItemByData(const CTreeCtrl& tree, HTREEITEM start, DWORD_PTR data, bool deep) {
    return FindBelow(tree, start, deep, [&](HTREEITEM item) { return tree.GetItemData(item) == data; });
}

HTREEITEM FindTreeItemByText(const CTreeCtrl& tree, HTREEITEM start, const std::string& text, bool deep) {
    const QString wanted = QString::fromStdString(text);
    return FindBelow(tree, start, deep, [&](HTREEITEM item) {
        return QString::fromStdString(TextOf(tree, item)).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// An item counts as being under itself. TVI_ROOT as ancestor gives false, because the way up ends
// in null at the top level.
bool IsItemUnder(const CTreeCtrl& tree, HTREEITEM ancestor, HTREEITEM item) {
    if (!ancestor || !item || item == TVI_ROOT)
        return false;
    for (HTREEITEM at = item; at; at = tree.GetParentItem(at))
        if (at == ancestor)
            return true;
    return false;
}

int PositionAmongSiblings(const CTreeCtrl& tree, HTREEITEM item) {
    int position = 0;
    for (HTREEITEM before = tree.GetPrevSiblingItem(item); before; before = tree.GetPrevSiblingItem(before))
        ++position;
    return position;
}

std::string TextOf(const CTreeCtrl& tree, HTREEITEM item) {
    return item ? std::string(tree.GetItemText(item).GetString()) : std::string();
}

// Gives -1 for a null item and when the control cannot report the image.
int ImageOf(const CTreeCtrl& tree, HTREEITEM item) {
    int image = -1, selected = -1;
    if (!item || !tree.GetItemImage(item, image, selected))
        return -1;
    return image;
}

std::vector<HTREEITEM> AllItems(const CTreeCtrl& tree) {
    std::vector<HTREEITEM> out;
    // The list is used as a stack whose last entry comes next, so siblings go in reversed. For A
    // with children B and C, followed by D, it starts as D, A and the result is A, B, C, D.
    std::vector<HTREEITEM> open = ChildrenOf(tree, TVI_ROOT);
    std::reverse(open.begin(), open.end());
    while (!open.empty()) {
        HTREEITEM item = open.back();
        open.pop_back();
        out.push_back(item);
        std::vector<HTREEITEM> children = ChildrenOf(tree, item);
        open.insert(open.end(), children.rbegin(), children.rend());
    }
    return out;
}

} // namespace browser
