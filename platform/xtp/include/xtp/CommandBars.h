// The command bars: a ribbon of tabs and groups of command buttons plus a
// quick-access bar. Every command id is one QAction; triggering it sends
// WM_COMMAND to the owner frame, so it travels the frame's OnCmdMsg routing.
// The update pass asks the ON_UPDATE_COMMAND_UI handlers for each action's
// enabled, checked and text state.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CMenu.h"

#include <QIcon>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QToolButton;
class QTabWidget;
class QToolBar;
class QTimer;
class CXTPCommandBars;
class CXTPRibbonBar;

enum XTPControlType {
    xtpControlButton = 1,
    xtpControlPopup,
    xtpControlButtonPopup,
    xtpControlSplitButtonPopup,
    xtpControlComboBox,
    xtpControlCheckBox
};

// How a button shows itself: the icon alone, the icon with its caption
// beside it (small) or below it on up to two lines (large).
enum XTPButtonStyle {
    xtpButtonAutomatic = 0,
    xtpButtonCaption = 1,
    xtpButtonIcon = 2,
    xtpButtonIconAndCaption = 3,
    xtpButtonIconAndCaptionBelow = 4,
    xtpButtonCaptionAndDescription = 5
};

// Control flags: a manual-update control is left alone by the update pass;
// a right-aligned control of the tab row sits at its right end.
enum XTPControlFlags { xtpFlagRightAlign = 0x01, xtpFlagManualUpdate = 0x08 };

class CXTPControl {
public:
    CXTPControl(CXTPCommandBars* bars, UINT id, XTPControlType type) : bars_(bars), id_(id), type_(type) {}
    virtual ~CXTPControl() = default;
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
    // The ribbon control whose state an update pass of the bars asks for (for
    // a command only tool bars carry, a control over its action), or null
    // when the update comes from elsewhere (a menu, a test).
    static CXTPControl* FromUI(CCmdUI* pCmdUI);
    void SetButton(QToolButton* button) { button_ = button; }
    QToolButton* GetButton() const { return button_; }
    void SetStyle(XTPButtonStyle style);
    XTPButtonStyle GetStyle() const { return style_; }
    void SetFlags(DWORD flags);
    DWORD GetFlags() const { return flags_; }
    // A width of the control's own (0: as wide as its caption needs).
    void SetWidth(int width);
    // Starts a new group (a separator before it).
    void SetBeginGroup(BOOL begin) {
        beginGroup_ = begin != FALSE;
        if (onStyle_)
            onStyle_();
    }
    BOOL GetBeginGroup() const { return beginGroup_; }

private:
    CXTPCommandBars* bars_;
    UINT id_;
    XTPControlType type_;
    QToolButton* button_ = nullptr;
    std::vector<UINT> popupIds_;
    XTPButtonStyle style_ = xtpButtonAutomatic;
    DWORD flags_ = 0;
    bool beginGroup_ = false;

protected:
    CXTPCommandBars* Bars() const { return bars_; }
    std::function<void()> onStyle_;
    friend class CXTPRibbonGroup;
};

// A combo box on a command bar. Its enabled state is its command's (so the
// frame enables it through the command), and choosing an item tells the
// frame through the execute notification (WM_NOTIFY, code 100, from the
// box's window), which the frame routes like a command to the active view.
class CXTPControlComboBox : public CXTPControl {
public:
    static constexpr UINT kExecuteNotification = 100;
    // An editable box also tells when its text is edited and when it takes
    // the focus (the combo box's own codes).
    static constexpr UINT kEditChangeNotification = 5;
    static constexpr UINT kSetFocusNotification = 3;
    CXTPControlComboBox(CXTPCommandBars* bars, UINT id);
    ~CXTPControlComboBox() override;
    void SetWidth(int width);
    // True: a list to choose from, no typing.
    void SetDropDownListStyle(BOOL listOnly = TRUE);
    BOOL GetDropDownListStyle() const;
    void SetEnabled(BOOL enabled);
    BOOL GetEnabled() const;
    int AddString(LPCTSTR text);
    int GetCount() const;
    CString GetListText(int index) const;
    int GetCurSel() const;
    void SetCurSel(int index);
    CString GetEditText() const;
    void SetEditText(LPCTSTR text);
    // An editable box's hint, shown while its text is empty; the edit text
    // stays empty meanwhile.
    void SetEditHint(LPCTSTR hint);
    CString GetEditHint() const;
    // The first item after `startAfter` (-1: from the top) that begins with
    // the text, case ignored, or -1; the search wraps round the list.
    int FindString(int startAfter, LPCTSTR text) const;
    // Inserts at index (-1: at the end) and deletes an item of the list; the
    // edit text stays as it is.
    int InsertString(int index, LPCTSTR text);
    int DeleteString(int index);
    // The box's window (a child of the frame's command bars).
    CComboBox* GetComboBox() const { return combo_.get(); }
    QWidget* GetWidget() const;
    // The toolkit keeps a count of references; the box lives with the bars
    // whatever the count says, so these only count.
    void InternalAddRef() { ++refs_; }
    void InternalRelease() { --refs_; }
    int GetRefCount() const { return refs_; }

private:
    // Sends the notification of this code to the frame.
    void Notify(UINT code);
    std::unique_ptr<CComboBox> combo_;
    int refs_ = 1;
};

// A window of the frame's own (a button) standing on a tool bar as a
// control of its command id; the window's owner keeps it.
class CXTPControlCustom : public CXTPControl {
public:
    CXTPControlCustom(CXTPCommandBars* bars, UINT id, CWnd* control)
        : CXTPControl(bars, id, xtpControlButton), control_(control) {}
    CWnd* GetControl() const { return control_; }
    // Where the window sits in the bar's height (0: centred).
    void SetVerticalPositionOption(int option) { vertical_ = option; }
    int GetVerticalPositionOption() const { return vertical_; }

private:
    CWnd* control_;
    int vertical_ = 0;
};

// Asked once per command while a tool bar is loaded: the frame may supply
// the control (a combo box, a custom control), or change the kind of the
// default one (a check box, a button with a drop-down) and answer true; an
// answer false gets the default button.
struct XTPCreateControlRequest {
    UINT id = 0;
    XTPControlType controlType = xtpControlButton;
    XTPButtonStyle buttonStyle = xtpButtonAutomatic;
    // The commands of a drop-down popup.
    std::vector<UINT> popupCommands;
    std::unique_ptr<CXTPControl> control;
};
using XTPCreateControlFn = std::function<bool(XTPCreateControlRequest&)>;

class CXTPRibbonGroup {
public:
    CXTPRibbonGroup(CXTPCommandBars* bars, QWidget* group, CString caption);
    CXTPControl* Add(XTPControlType type, UINT nID);
    // A control of a class of its own (a picker); the group makes its button.
    CXTPControl* AddControl(std::unique_ptr<CXTPControl> control);
    CString GetCaption() const { return caption_; }
    int GetCount() const { return static_cast<int>(controls_.size()); }
    CXTPControl* GetAt(int i) const { return controls_.at(static_cast<size_t>(i)).get(); }
    // Whether the group shows as one button with its controls in a popup.
    BOOL IsReduced() const;
    // Lays its buttons out again (after a control changed its style).
    void Arrange();
    QWidget* GetWidget() const { return widget_; }

private:
    CXTPCommandBars* bars_;
    QWidget* widget_;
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
    // The ribbon's own controls on the tab row (right-aligned ones at its
    // right end), icon only.
    CXTPControl* AddTabRowControl(XTPControlType type, UINT nID);
    int GetTabRowCount() const { return static_cast<int>(tabRow_.size()); }
    CXTPControl* GetTabRowControl(int i) const { return tabRow_.at(static_cast<size_t>(i)).get(); }
    CXTPControl* FindTabRowControl(UINT nID) const;
    // A combo box on the quick-access bar; the bar owns it.
    CXTPControlComboBox* AddQuickAccessComboBox(UINT nID);
    // A minimised ribbon shows its tab row alone.
    void SetRibbonMinimized(BOOL minimized);
    BOOL IsRibbonMinimized() const { return minimized_; }

private:
    CXTPCommandBars* bars_;
    QTabWidget* tabs_;
    QToolBar* quick_;
    std::vector<std::unique_ptr<CXTPRibbonTab>> tabs__;
    std::vector<std::unique_ptr<CXTPControl>> quickControls_;
    std::unique_ptr<CXTPControl> system_;
    std::vector<std::unique_ptr<CXTPControl>> tabRow_;
    bool minimized_ = false;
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
    // The same, asking the frame for each command's control.
    BOOL AddToolBar(LPCTSTR lpszName, const std::vector<UINT>& ids, const XTPCreateControlFn& createControl);
    // A control that a tool bar made with requests holds, or null.
    CXTPControl* FindToolBarControl(UINT nID) const;
    // Shows or hides the menu bar and the toolbars with their frame.
    void ShowBars(BOOL bShow);
    CXTPRibbonBar* GetRibbonBar() const { return ribbon_.get(); }
    CFrameWnd* GetSite() const { return frame_; }
    // The frame while its window lives, else null.
    CFrameWnd* GetLiveSite() const { return LiveFrame(); }

    // The one action of a command id (made on first use).
    QAction* GetAction(UINT nID);
    bool HasAction(UINT nID) const { return actions_.count(nID) != 0; }
    void SetCommandCaption(UINT nID, LPCTSTR caption);
    // Icons by icon id: a file under the icon folder named "<id>.png", or one
    // set here (which the command of that id shows from then on).
    void SetIcon(UINT iconId, const QIcon& icon);
    void SetIconFolder(const CString& folder) { iconFolder_ = folder; }
    QIcon GetIcon(UINT iconId) const;

    // Commands whose controls the update pass leaves alone.
    void SetManualUpdate(UINT nID, bool manual);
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
    std::set<UINT> manualUpdate_;
    CString iconFolder_;
    // The frame is reached through its handle: a command triggered after the
    // frame has gone finds no window and is dropped.
    CFrameWnd* LiveFrame() const;
    HWND siteHwnd_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<QPointer<QWidget>> bars_; // menu bar and toolbars
    std::vector<std::unique_ptr<CXTPControl>> toolBarControls_;
    QPointer<QObject> owner_; // parent of the actions and the timer
};
