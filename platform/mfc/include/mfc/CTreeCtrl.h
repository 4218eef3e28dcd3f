// The tree control over a QTreeWidget: items with texts, item data, images
// from an image list, text colours and states, in one selection or (the
// toolkit's tree, CXTPTreeCtrl) several. It tells its parent of clicks,
// double clicks, right clicks, selection changes, expansion and the start of
// a drag with the WM_NOTIFY codes the handlers expect:
// - NM_CLICK when the left button goes down, before the selection follows it
//   (the handler hit-tests the cursor, GetCursorPos), NM_DBLCLK (a non-zero
//   result keeps the item from folding), NM_RCLICK when the right button is
//   released (a right click does not move the selection), NM_RETURN;
// - TVN_SELCHANGED when the selected item changes, with the action
//   TVC_BYMOUSE, TVC_BYKEYBOARD or TVC_UNKNOWN (the program's own change,
//   also when the selected item is deleted: the selection is then empty);
// - TVN_ITEMEXPANDING before an item's children show or hide, by the user or
//   by Expand (a result of TRUE keeps the item as it was), then
//   TVN_ITEMEXPANDED; SetItemState's TVIS_EXPANDED tells nothing;
// - TVN_BEGINDRAG (TVN_BEGINRDRAG with the right button) when the mouse moves
//   from an item past the drag distance with the button held; the handler
//   runs the drag itself.
#pragma once

#include "mfc/CWnd.h"

#include <vector>

class QIcon;
class QImage;
class QTreeWidgetItem;

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
// Item states.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
// Hit-test flags.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEM = 0x0046;
// Image lists of a tree.
constexpr int TVSIL_NORMAL = 0;
// What changed the selection (NMTREEVIEW::action of TVN_SELCHANGED).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPARAM lParam = 0;
};
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// Pictures of one size, addressed by index.
class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Copies another list's pictures.
    BOOL Create(const CImageList* from);
    int Add(const QIcon& icon);
    // Cuts a strip into cells of the list's width; pixels of the mask colour
    // are transparent. Returns the index of the first cell, -1 on failure.
    int AddStrip(const QImage& strip, COLORREF mask);
    int GetImageCount() const;
    BOOL SetImageCount(int count); // cuts the list
    QIcon GetIcon(int index) const;
    int Width() const { return cx_; }

private:
    int cx_ = 16, cy_ = 16;
    std::vector<QIcon>* icons_;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // The text colour of an item (COLORREF; (COLORREF)-1 the default).
    BOOL SetItemColor(HTREEITEM hItem, COLORREF color);
    COLORREF GetItemColor(HTREEITEM hItem) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    CImageList* SetImageList(CImageList* list, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // Sorts an item's children (TVI_ROOT: the top level) by text, ignoring case.
    BOOL SortChildren(HTREEITEM hItem);
    // The item at a client point, or null; flags receives TVHT_ONITEM or
    // TVHT_NOWHERE.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    UINT GetCount() const;
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    BOOL EnsureVisible(HTREEITEM hItem);
    static QTreeWidgetItem* ItemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
    static HTREEITEM HandleOf(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
    // The client area is the tree's viewport: hit tests and the mouse
    // messages use its coordinates.
    QWidget* GetPaintWidget() const override;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    // The tree's widget; with multiple, several items are selected at once.
    QWidget* CreateTreeWidget(QWidget* parent, DWORD dwStyle, bool multiple);
    // The selected items, the first selected first.
    std::vector<HTREEITEM> SelectionOrder() const;
    CImageList* normalImages_ = nullptr;
};
