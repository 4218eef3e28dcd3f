// Menus: built with AppendMenu, shown with TrackPopupMenu as a QMenu. A popup
// is offered to the modal hook first, so tests choose an item by id.
#pragma once

#include "mfc/CWnd.h"

#include <memory>
#include <vector>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;

    struct Item {
        UINT flags = 0;
        UINT_PTR id = 0;
        CString text;
        CMenu* popup = nullptr; // owned by the caller, as with HMENU
        // A popup made with NewPopupMenu belongs to the menu it was attached
        // to and goes with its item, as a Win32 menu destroys its submenus.
        std::shared_ptr<CMenu> owned;
    };

    // A popup on the heap that the menu it is appended to (MF_POPUP) takes
    // over: the caller never deletes it.
    static CMenu* NewPopupMenu();

    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return DeleteMenu(nPosition, nFlags); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuItemCount() const { return static_cast<UINT>(items_.size()); }
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    const std::vector<Item>& Items() const { return items_; }
    operator HMENU() const { return reinterpret_cast<HMENU>(const_cast<CMenu*>(this)); }
    static CMenu* FromHandle(HMENU h) { return reinterpret_cast<CMenu*>(h); }
    HMENU GetSafeHmenu() const { return created_ ? static_cast<HMENU>(*this) : nullptr; }

    // Shows the menu at screen point (x, y). With TPM_RETURNCMD returns the
    // chosen id (0 for none); otherwise posts WM_COMMAND to pWnd and returns
    // TRUE when an item was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    Item* FindItem(UINT nID, UINT nFlags);
    const Item* FindItem(UINT nID, UINT nFlags) const;
    std::vector<Item> items_;
    bool created_ = false;
    bool handOver_ = false; // made by NewPopupMenu and not attached yet
};
