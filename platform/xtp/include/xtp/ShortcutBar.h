// The shortcut bar: a navigation bar whose items sit in rows at its foot;
// the selected item's window fills the space above them. Items can be hidden
// and shown; the bar tells its owner (message 0x27E7) when an item is about
// to be selected (code 1, lParam the item) and when it is right-clicked
// (code 2, lParam the point in the bar).
#pragma once

#include "mfc/CWnd.h"

#include <QIcon>

#include <memory>
#include <vector>

class QStackedWidget;
class CXTPShortcutBar;

constexpr UINT XTPWM_SHORTCUTBAR_NOTIFY = 0x27E7;
constexpr WPARAM XTP_SBN_SELECTION_CHANGING = 1;
constexpr WPARAM XTP_SBN_RCLICK = 2;

class CXTPShortcutBarItem {
public:
    CXTPShortcutBarItem(CXTPShortcutBar* bar, UINT id, CWnd* child) : bar_(bar), id_(id), child_(child) {}
    UINT GetID() const { return id_; }
    void SetCaption(LPCTSTR caption);
    CString GetCaption() const { return caption_; }
    void SetTooltip(LPCTSTR tip) { tooltip_ = tip ? tip : ""; }
    CString GetTooltip() const { return tooltip_; }
    void SetIcon(const QIcon& icon);
    QIcon GetIcon() const { return icon_; }
    void SetVisible(BOOL visible);
    BOOL IsVisible() const { return visible_; }
    BOOL IsSelected() const;
    CWnd* GetClientWindow() const { return child_; }

private:
    CXTPShortcutBar* bar_;
    UINT id_;
    CWnd* child_;
    CString caption_;
    CString tooltip_;
    QIcon icon_;
    bool visible_ = true;
};

class CXTPShortcutBar : public CWnd {
public:
    CXTPShortcutBar();
    ~CXTPShortcutBar() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A new item; its window (which may be null) shows while it is selected.
    CXTPShortcutBarItem* AddItem(UINT nID, CWnd* pWnd = nullptr);
    CXTPShortcutBarItem* FindItem(UINT nID) const;
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    CXTPShortcutBarItem* GetItem(int index) const;
    // Selects the item (null: none); the owner hears of it first.
    void SelectItem(CXTPShortcutBarItem* item);
    CXTPShortcutBarItem* GetSelectedItem() const { return selected_; }
    // The visible item whose row holds the point (client coordinates), or null.
    CXTPShortcutBarItem* HitTest(CPoint point) const;
    void ShowExpandButton(BOOL show);
    BOOL IsExpandButtonVisible() const { return expandButton_; }
    void SetExpandedLinesHeight(int height) { expandedLinesHeight_ = height; }
    // The rows of the visible items, in client coordinates.
    CRect GetItemRect(const CXTPShortcutBarItem* item) const;
    // Which items show and which is selected, in the profile under the name.
    void SaveState(LPCTSTR lpszProfileName) const;
    void LoadState(LPCTSTR lpszProfileName);
    // Called by the items.
    void OnItemChanged();

    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    QWidget* GetPaintWidget() const override;

private:
    class ItemRows;
    LRESULT Notify(WPARAM code, LPARAM lParam);
    std::vector<std::unique_ptr<CXTPShortcutBarItem>> items_;
    CXTPShortcutBarItem* selected_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ItemRows* rows_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    bool expandButton_ = true;
    int expandedLinesHeight_ = 0;
};
