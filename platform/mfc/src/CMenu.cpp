// Menus as item lists turned into a QMenu when shown. Before a popup shows,
// its items ask the owner frame's ON_UPDATE_COMMAND_UI handlers for their
// state, as the framework does on WM_INITMENUPOPUP.
#include "mfc/CMenu.h"

#include "mfc/CFrameWnd.h"
#include "win32/ModalHook.h"

#include <QCursor>
#include <QMenu>

#include <functional>
#include <map>

namespace {

// A popup's items as the modal hook sees them: ids of enabled items.
class PopupModal : public win32::ModalContext {
public:
    // The menu is held by reference and read afresh on each query, so it must outlive this object.
    explicit PopupModal(const CMenu& menu) : menu_(menu) {}
    win32::ModalKind Kind() const override { return win32::ModalKind::PopupMenu; }
    std::string ClassName() const override { return "#32768"; }
    std::string Caption() const override { return {}; }
    std::string Text() const override {
        std::string t;
        Walk(menu_, [&](const CMenu::Item& i) {
            if (!t.empty())
                t += "|";
            t += i.text.str();
        });
        return t;
    }
    std::vector<int> ControlIds() const override {
        std::vector<int> ids;
        // Items of nested popups are listed along with the top level, in menu order, so a hook can
        // choose one without opening its submenu.
        Walk(menu_, [&](const CMenu::Item& i) {
            if (!(i.flags & (MF_GRAYED | MF_DISABLED)))
                ids.push_back(static_cast<int>(i.id));
        });
        return ids;
    }
    std::string ItemText(int id) const override {
        std::string t;
        Walk(menu_, [&](const CMenu::Item& i) {
            if (static_cast<int>(i.id) == id)
                t = i.text.str();
        });
        return t;
    }
    bool SetItemText(int, const std::string&) override { return false; }
    // Ending with the id makes it the Result that TrackPopupMenu takes as the chosen command; an
    // id the menu doesn't offer leaves it open.
    bool Press(int id) override {
        if (!HasControl(id))
            return false;
        End(id);
        return true;
    }
    void End(int result) override {
        ended_ = true;
        // Cancelling a menu chooses nothing.
        result_ = result == IDCANCEL && !HasControl(IDCANCEL) ? 0 : result;
    }
    bool Ended() const override { return ended_; }
    int Result() const override { return result_; }
    // The menu itself (a CMenu*), so that a test can read its layout.
    void* Object() const override { return const_cast<CMenu*>(&menu_); }

private:
    // Visits the leaves depth first: separators are skipped, and a popup is replaced by its own
    // items. A popup entry with no menu attached is passed to f like a plain item.
    static void Walk(const CMenu& m, const std::function<void(const CMenu::Item&)>& f) {
        for (const auto& i : m.Items()) {
            if (i.flags & MF_SEPARATOR)
                continue;
            if ((i.flags & MF_POPUP) && i.popup)
                Walk(*i.popup, f);
            else
                f(i);
        }
    }
    const CMenu& menu_;
    bool ended_ = false;
    int result_ = 0;
};

// Writes what an update handler decides straight into the menu item, where Build and PopupModal
// read it. The state stays in the item after the popup closes, until something changes it again.
class MenuCmdUI : public CCmdUI {
public:
    explicit MenuCmdUI(CMenu::Item& item) : item_(item) {}
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        // Disabling sets only MF_GRAYED, while enabling clears both bits, because readers treat
        // either one as disabled.
        item_.flags = bOn ? (item_.flags & ~(MF_GRAYED | MF_DISABLED)) : (item_.flags | MF_GRAYED);
    }
    void SetCheck(int nCheck) override {
        CCmdUI::SetCheck(nCheck);
        // A menu item has only one checked bit, so any nonzero nCheck, 2 included, shows as
        // checked.
        item_.flags = nCheck ? (item_.flags | MF_CHECKED) : (item_.flags & ~MF_CHECKED);
    }
    void SetText(LPCTSTR lpszText) override {
        CCmdUI::SetText(lpszText);
        item_.text = lpszText;
    }

private:
    CMenu::Item& item_;
};

// Mirrors the item list into q, recursing into popups. Only leaf actions enter ids, which is
// shared by all levels so that one lookup finds the choice wherever it was made.
void Build(const CMenu& m, QMenu* q, std::map<QAction*, UINT_PTR>& ids) {
    for (const auto& i : m.Items()) {
        if (i.flags & MF_SEPARATOR) {
            q->addSeparator();
            continue;
        }
        QString text = i.text.ToQString();
        if ((i.flags & MF_POPUP) && i.popup) {
            Build(*i.popup, q->addMenu(text), ids);
            continue;
        }
        QAction* a = q->addAction(text);
        a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
        // QAction ignores setChecked unless it is checkable first; unchecked items stay plain.
        if (i.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        ids[a] = i.id;
    }
}

} // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

// The menu belongs to the caller until it is inserted into another one; handOver_ tells InsertMenu
// to take it over then.
CMenu* CMenu::NewPopupMenu() {
    auto* menu = new CMenu;
    menu->CreatePopupMenu();
    menu->handOver_ = true;
    return menu;
}

BOOL CMenu::CreatePopupMenu() {
    items_.clear();
    created_ = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    items_.clear();
    created_ = false;
    return TRUE;
}

// Position -1 becomes the largest UINT, which lies past the end of the list, so InsertMenu keeps
// its default place, the end.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return InsertMenu(static_cast<UINT>(-1), nFlags | MF_BYPOSITION, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    created_ = true;
    Item item;
    item.flags = nFlags & ~MF_BYPOSITION;
    // With MF_POPUP the id argument carries a CMenu pointer instead, so the item gets id 0 and the
    // pointer goes to popup.
    item.id = (nFlags & MF_POPUP) ? 0 : nIDNewItem;
    item.popup = (nFlags & MF_POPUP) ? reinterpret_cast<CMenu*>(nIDNewItem) : nullptr;
    item.text = lpszNewItem;
    // Only a menu from NewPopupMenu is owned by its item; any other popup is merely pointed to and
    // must outlive this menu. Clearing the flag keeps a second insertion from claiming the same
    // menu again.
    if (item.popup && item.popup->handOver_) {
        item.popup->handOver_ = false;
        item.owned.reset(item.popup);
    }
    size_t at = items_.size();
    if (nFlags & MF_BYPOSITION) {
        if (nPosition < items_.size())
            at = nPosition;
    } else {
        // By command only this level is searched. Without a match the item goes to the end.
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].id == nPosition)
                at = i;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    return TRUE;
}

// By position only this menu is looked at, and separators count. By command the search goes depth
// first and returns the first match, never a popup entry itself. The pointer is good only until
// items are inserted or removed.
CMenu::Item* CMenu::FindItem(UINT nID, UINT nFlags) {
    if (nFlags & MF_BYPOSITION)
        return nID < items_.size() ? &items_[nID] : nullptr;
    for (auto& i : items_) {
        if (!(i.flags & MF_POPUP) && i.id == nID)
            return &i;
        if ((i.flags & MF_POPUP) && i.popup)
            if (Item* sub = i.popup->FindItem(nID, nFlags))
                return sub;
    }
    return nullptr;
}

const CMenu::Item* CMenu::FindItem(UINT nID, UINT nFlags) const {
    return const_cast<CMenu*>(this)->FindItem(nID, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    if (nFlags & MF_BYPOSITION) {
        if (nPosition >= items_.size())
            return FALSE;
        items_.erase(items_.begin() + nPosition);
        return TRUE;
    }
    // By command the popups are searched too, as Win32 does.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (!(it->flags & MF_POPUP) && it->id == nPosition) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            items_.erase(it);
            return TRUE;
        }
        if ((it->flags & MF_POPUP) && it->popup && it->popup->DeleteMenu(nPosition, nFlags))
            return TRUE;
    }
    return FALSE;
}

// Returns the former grayed and disabled bits, or -1 when there is no such item. MF_ENABLED is 0,
// so passing it clears both bits: a grayed item then returns MF_GRAYED and ends up enabled.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    Item* i = FindItem(nIDEnableItem, nEnable & MF_BYPOSITION);
    if (!i)
        return static_cast<UINT>(-1);
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    Item* i = FindItem(nIDCheckItem, nCheck & MF_BYPOSITION);
    if (!i)
        return static_cast<UINT>(-1);
    // Other flags survive, so checking a grayed item leaves it grayed.
    UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

// A popup entry has no command and gives -1; a position outside the menu gives 0, as a separator
// added with id 0 does.
UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || static_cast<size_t>(nPos) >= items_.size())
        return 0;
    const Item& i = items_[static_cast<size_t>(nPos)];
    if (i.flags & MF_POPUP)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(i.id);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const Item* i = FindItem(nIDItem, nFlags);
    // rString is emptied when nothing is found, so a length of 0 means either no item or one
    // without text.
    rString = i ? i->text : CString();
    return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    const Item* i = FindItem(nID, nFlags);
    return i ? (i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR))
             : static_cast<UINT>(-1);
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    if (nPos < 0 || static_cast<size_t>(nPos) >= items_.size())
        return nullptr;
    const Item& i = items_[static_cast<size_t>(nPos)];
    return (i.flags & MF_POPUP) ? i.popup : nullptr;
}

// Runs in three steps: refresh item states through the frame, obtain a choice from the modal hook
// or a real QMenu, then report it. The refresh comes first because both ways of choosing read the
// flags it sets. A pWnd that is no frame skips it, and items show as they were left.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(pWnd)) {
        // A std::function, since the lambda has to call itself for nested popups.
        std::function<void(CMenu&)> update = [&](CMenu& m) {
            for (auto& i : m.items_) {
                if (i.flags & MF_SEPARATOR)
                    continue;
                if ((i.flags & MF_POPUP) && i.popup) {
                    update(*i.popup);
                    continue;
                }
                MenuCmdUI ui(i);
                ui.m_nID = static_cast<UINT>(i.id);
                ui.DoUpdate(frame, frame->m_bAutoMenuEnable);
            }
        };
        update(*this);
    }

    UINT_PTR chosen = 0;
    PopupModal modal(*this);
    // When the hook takes the menu, no QMenu is built or shown, and the choice is the result it
    // ended with.
    if (win32::ModalHook::Offer(modal)) {
        chosen = static_cast<UINT_PTR>(modal.Result());
    } else {
        QMenu menu(pWnd ? pWnd->GetWidget() : nullptr);
        std::map<QAction*, UINT_PTR> ids;
        Build(*this, &menu, ids);
        QAction* a = menu.exec(QPoint(x, y));
        // exec returns null when the menu is dismissed; null is not in ids, so chosen becomes 0,
        // which means no choice throughout.
        auto it = ids.find(a);
        chosen = it == ids.end() ? 0 : it->second;
    }
    // An item chosen is the engineer's command, whoever carries it out.
    if (chosen != 0)
        CWnd::NoteCommandChosen(static_cast<unsigned>(chosen));
    // With TPM_RETURNCMD the caller gets the id itself and no WM_COMMAND is posted; otherwise the
    // return value tells only whether something was chosen.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command is handled after this call has returned.
    if (chosen != 0 && pWnd != nullptr && !(nFlags & TPM_NONOTIFY))
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen != 0;
}
