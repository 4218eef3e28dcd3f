// The command bars: a ribbon of tabs and groups of command buttons plus a
// quick-access bar. Every command id is one QAction; triggering it sends
// WM_COMMAND to the owner frame, so it travels the frame's OnCmdMsg routing.
// The update pass asks the ON_UPDATE_COMMAND_UI handlers for each action's
// enabled, checked and text state.
#pragma once

#include "mfc/CFrameWnd.h"
#include "mfc/CMenu.h"

#include <QIcon>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QToolButton;
class QTabWidget;
class QToolBar;
class QTimer;
class CXTPCommandBars;
class CXTPRibbonBar;

enum XTPControlType { xtpControlButton = 1, xtpControlPopup, xtpControlSplitButtonPopup, xtpControlCheckBox };

class CXTPControl {
public:
    CXTPControl(CXTPCommandBars* bars, UINT id, XTPControlType type) : bars_(bars), id_(id), type_(type) {}
    UINT GetID() const { return id_; }
    XTPControlType GetType() const { return type_; }
    void SetCaption(LPCTSTR caption);
    CString GetCaption() const;
    void SetTooltip(LPCTSTR tip);
    void SetIconId(UINT iconId);
    void SetVisible(BOOL visible);
    BOOL GetEnabled() const;
    BOOL GetChecked() const;
    QAction* GetAction() const;
    // The commands of a popup or split-popup control's bar, in order; each
    // is an ordinary command of the bars (routed and updated like any other).
    void SetPopupCommands(const std::vector<UINT>& ids);
    const std::vector<UINT>& GetPopupCommands() const { return popupIds_; }
    void SetButton(QToolButton* button) { button_ = button; }
    QToolButton* GetButton() const { return button_; }

private:
    CXTPCommandBars* bars_;
    UINT id_;
    XTPControlType type_;
    QToolButton* button_ = nullptr;
    std::vector<UINT> popupIds_;
};

class CXTPRibbonGroup {
public:
    CXTPRibbonGroup(CXTPCommandBars* bars, QWidget* box, CString caption)
        : bars_(bars), box_(box), caption_(caption) {}
    CXTPControl* Add(XTPControlType type, UINT nID);
    CString GetCaption() const { return caption_; }
    int GetCount() const { return static_cast<int>(controls_.size()); }
    CXTPControl* GetAt(int i) const { return controls_.at(static_cast<size_t>(i)).get(); }

private:
    CXTPCommandBars* bars_;
    QWidget* box_;
    CString caption_;
    std::vector<std::unique_ptr<CXTPControl>> controls_;
};

class CXTPRibbonTab {
public:
    CXTPRibbonTab(CXTPCommandBars* bars, QWidget* page, UINT id, CString caption)
        : bars_(bars), page_(page), id_(id), caption_(caption) {}
    CXTPRibbonGroup* AddGroup(LPCTSTR caption);
    UINT GetID() const { return id_; }
    CString GetCaption() const { return caption_; }
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    CXTPRibbonGroup* GetGroup(int i) const { return groups_.at(static_cast<size_t>(i)).get(); }
    QWidget* GetPage() const { return page_; }

private:
    CXTPCommandBars* bars_;
    QWidget* page_;
    UINT id_;
    CString caption_;
    std::vector<std::unique_ptr<CXTPRibbonGroup>> groups_;
};

class CXTPRibbonBar {
public:
    CXTPRibbonBar(CXTPCommandBars* bars, QTabWidget* tabs, QToolBar* quickAccess)
        : bars_(bars), tabs_(tabs), quick_(quickAccess) {}
    CXTPRibbonTab* AddTab(LPCTSTR caption, UINT nID = 0);
    int GetTabCount() const { return static_cast<int>(tabs__.size()); }
    CXTPRibbonTab* GetTab(int i) const { return tabs__.at(static_cast<size_t>(i)).get(); }
    CXTPRibbonTab* FindTab(UINT nID) const;
    void SetCurrentTab(CXTPRibbonTab* tab);
    CXTPRibbonTab* GetSelectedTab() const;
    // The quick-access bar beside the tabs.
    CXTPControl* AddQuickAccessControl(XTPControlType type, UINT nID);
    int GetQuickAccessCount() const { return static_cast<int>(quickControls_.size()); }
    CXTPControl* GetQuickAccessControl(int i) const {
        return quickControls_.at(static_cast<size_t>(i)).get();
    }
    QTabWidget* GetTabWidget() const { return tabs_; }
    // The system button left of the quick-access bar, with its menu (each
    // command item the action of its id).
    CXTPControl* AddSystemButton(UINT nID, LPCTSTR caption, const CMenu& menu);
    CXTPControl* GetSystemButton() const { return system_.get(); }

private:
    CXTPCommandBars* bars_;
    QTabWidget* tabs_;
    QToolBar* quick_;
    std::vector<std::unique_ptr<CXTPRibbonTab>> tabs__;
    std::vector<std::unique_ptr<CXTPControl>> quickControls_;
    std::unique_ptr<CXTPControl> system_;
};

class CXTPCommandBars {
public:
    // Attaches to the frame: the ribbon goes above its client area.
    explicit CXTPCommandBars(CFrameWnd* pFrame);
    ~CXTPCommandBars();

    CXTPRibbonBar* AddRibbonBar(LPCTSTR lpszName);
    // A classic menu bar from a menu: each command item is the action of its
    // id (its caption the item's text unless the action has one already).
    BOOL AddMenuBar(LPCTSTR lpszName, const CMenu& menu);
    // A toolbar at the top of the frame with the actions of these ids (0: a
    // separator).
    BOOL AddToolBar(LPCTSTR lpszName, const std::vector<UINT>& ids);
    // Shows or hides the menu bar and the toolbars with their frame.
    void ShowBars(BOOL bShow);
    CXTPRibbonBar* GetRibbonBar() const { return ribbon_.get(); }
    CFrameWnd* GetSite() const { return frame_; }

    // The one action of a command id (made on first use).
    QAction* GetAction(UINT nID);
    bool HasAction(UINT nID) const { return actions_.count(nID) != 0; }
    void SetCommandCaption(UINT nID, LPCTSTR caption);
    // Icons by icon id: a file under the icon folder named "<id>.png", or one
    // set here (which the command of that id shows from then on).
    void SetIcon(UINT iconId, const QIcon& icon);
    void SetIconFolder(const CString& folder) { iconFolder_ = folder; }
    QIcon GetIcon(UINT iconId) const;

    // One pass of ON_UPDATE_COMMAND_UI over every action.
    void UpdateCommandBars();
    // The refresh timer that runs the pass (0 stops it).
    void SetIdleUpdateInterval(int ms);

    // The bars' state (the ribbon's selected tab) in the application's
    // profile under that section.
    BOOL SaveCommandBarsState(LPCTSTR lpszProfileName);
    BOOL LoadCommandBarsState(LPCTSTR lpszProfileName);

private:
    CFrameWnd* frame_;
    std::unique_ptr<CXTPRibbonBar> ribbon_;
    std::map<UINT, QAction*> actions_;
    std::map<UINT, QIcon> icons_;
    CString iconFolder_;
    // The frame is reached through its handle: a command triggered after the
    // frame has gone finds no window and is dropped.
    CFrameWnd* LiveFrame() const;
    HWND siteHwnd_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<QPointer<QWidget>> bars_; // menu bar and toolbars
    QPointer<QObject> owner_;             // parent of the actions and the timer
};
