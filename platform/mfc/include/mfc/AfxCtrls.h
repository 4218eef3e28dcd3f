// The common controls over Qt widgets. Each control tells its parent of user
// actions with the WM_COMMAND or WM_NOTIFY codes the handlers expect.
#pragma once

#include "mfc/CWnd.h"

#include <vector>

// Declares the control classes, which derive from CWnd and override CreateWidget to supply the Qt
// widget behind them. A control is first constructed and then given its widget through Create,
// which takes the style, rectangle, parent and command id. Little state is kept here: the list
// holds a borrowed image list, the spin button its buddy and range, and the progress bar its step.
class QTreeWidgetItem;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id is -1 cut to 16 bits, the usual Win32 id for a label no handler refers to, so
    // plain labels need not name one.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    void Click();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void SetLimitText(UINT nMax);
    // The cast maps a negative count to a huge limit: -1 becomes 4294967295. The default argument
    // passes 0 on to SetLimitText.
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
    int GetLineCount() const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

// Item indexes count from 0, so -1 cannot be mistaken for one. Test results against this value
// before using them as an index.
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    // DWORD_PTR is as wide as a pointer, so an item can carry the address of an object as well as
    // a number.
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    // The caller provides rgIndex with room for at least nMaxItems entries.
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    void GetText(int nIndex, CString& rString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

class CImageList;
// Image lists of a list view.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVNI_ALL = 0;
// Focus and selection are separate bits, and the LVNI search flags have the same values as the
// LVIS states below; 1 | 2 = 3 names both.
constexpr UINT LVNI_FOCUSED = 1;
constexpr UINT LVNI_SELECTED = 2;
constexpr UINT LVIS_SELECTED = 2;
constexpr UINT LVIS_FOCUSED = 1;

struct NMLISTVIEW {
    // Stays the first member: a notify handler receives an NMHDR* and casts it to NMLISTVIEW*,
    // which works only if both start at the same address.
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    // Comparing the new and old state tells a change apart: LVIS_SELECTED in the new state but not
    // in the old one means the item has just become selected.
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // The -1 defaults stand for "not given", as neither a width nor a subitem number can be
    // negative.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    // The width in pixels of a text in the list's font.
    int GetStringWidth(LPCTSTR lpsz) const;
    int InsertItem(int nItem, LPCTSTR lpszItem);
    // An item with a picture of the small image list.
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // The small image list (LVSIL_SMALL) gives the items' pictures; the list
    // does not own it. Returns the list it had.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    // By the Win32 convention nMask picks the bits to change and nState gives their values, so
    // state 0 with mask LVIS_SELECTED clears the selection and leaves the focus alone.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    // Borrowed, so the image list has to outlive its use by this control; null until one is set.
    CImageList* smallImages_ = nullptr;
};

#include "mfc/CTreeCtrl.h"

// Up and down arrows beside an edit (its buddy): each click moves the
// buddy's number one step within the range.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CWnd* SetBuddy(CWnd* pWndBuddy);
    // Null until a buddy has been set.
    CWnd* GetBuddy() const { return buddy_; }
    void SetRange32(int nLower, int nUpper);
    // Takes 16-bit bounds as the classic call does; limits beyond 32767 need SetRange32.
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void GetRange32(int& nLower, int& nUpper) const;
    // Moves the buddy's number by delta, kept within the range.
    void Step(int delta);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    CWnd* buddy_ = nullptr;
    // The range is 0 to 100 until SetRange or SetRange32 is called.
    int lower_ = 0;
    int upper_ = 100;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    // PBM_SETRANGE32 and PBM_SETPOS, as posted by a run to its bar.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The step in force until SetStep changes it.
    int step_ = 10;
};
