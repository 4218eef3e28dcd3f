// The Workspace pane: the window that shows the object browser's two trees,
// the group tree (sites, device groups, link groups) above and, below it, the
// device list with its caption line, a search box and the device tree. The
// pane fills nothing itself: it hands its trees to the browser once and every
// notification of the trees, every command of the browser's menus and the
// browser's private messages to the browser's operations.
#pragma once

#include "corelib/EventDispatcher.h"
#include "mfc/CWnd.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "xtp/TreeCtrl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IObjectBrowser;
class QLabel;
class QLineEdit;
class QSplitter;

namespace shell {

// The device a search text finds among host names, in their order: the
// first named so (ignoring case), else the first whose name holds the text
// (ignoring case); none for an empty text (spaces around it do not count).
std::optional<size_t> FindDeviceByName(const std::vector<std::string>& names, const std::string& text);

} // namespace shell

class CWorkspacePane : public CWnd, public IBenchWorkspacePane {
public:
    // The browser that fills the trees; it outlives the pane's window.
    explicit CWorkspacePane(IObjectBrowser* browser);
    ~CWorkspacePane() override;

    static constexpr UINT kGroupTreeId = 1001;
    static constexpr UINT kDeviceTreeId = 1002;
    // The browser's messages to the pane.
    static constexpr UINT kMsgRefresh = 0x701;
    static constexpr UINT kMsgAttachedView = 0x702;
    static constexpr UINT kMsgDeviceGroup =
        0x703;                                   // wParam the group's GUID, lParam 0 add, 1 remove, 2 update
    static constexpr UINT kMsgLinkGroup = 0x704; // the same for a link group
    // The caption line while no workspace is open.
    static constexpr const char* kNoWorkspace = "No workspace is open";
    // The caption line when the search finds nothing (%1 the text).
    static constexpr const char* kNoMatch = "No device matches \"%1\".";
    // The path endpoints the buttons under the search box set from the
    // chosen device; once both are set the browser puts the two devices on
    // the active design map.
    static constexpr UINT kCmdPathSource = 34231;
    static constexpr UINT kCmdPathDestination = 34232;
    static constexpr const char* kPathSourceSet = "Path source: %1. Choose the destination next.";
    static constexpr const char* kPathDestinationSet = "Path destination: %1. Choose the source next.";
    static constexpr const char* kPathBothSet = "Path from %1 to %2: both are on the design map.";
    static constexpr const char* kPathNoDevice = "Choose a device in the list first.";
    // The buttons' command: the caption line says what was set.
    void SetPathEndpoint(UINT command);

    IObjectBrowser* Browser() const { return m_browser; }
    CTreeCtrl& GroupTree() { return m_groupTree; }
    CXTPTreeCtrl& DeviceTree() { return m_deviceTree; }
    QLineEdit* SearchBox() const { return m_search; }
    QWidget* PathButtons() const { return m_pathButtons; }
    // What the caption line above the device list says now.
    std::string CaptionLine() const;
    // The device items of the device tree (below a type folder, shown with a
    // device symbol), in tree order.
    std::vector<HTREEITEM> DeviceItems() const;

    // The search box's Enter: selects the first device whose host name the
    // text names or holds, looking in the whole workspace when the device
    // list does not show it; false (and the caption line says so) when no
    // device matches.
    bool SearchDevice(const std::string& text);

    // What the browser hands over through the Benchpanel centre.
    void ShowDeviceListCaption(const std::string& caption) override;
    void SetOwnImageBase(int base) override { m_ownImageBase = base; }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttachedView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeviceGroupChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLinkGroupChanged(WPARAM wParam, LPARAM lParam);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    // The caption line follows the workspace opening and closing.
    class Subscriber : public EventSubscriber {
    public:
        explicit Subscriber(CWorkspacePane& pane) : m_pane(pane) {}
        void OnPublishAfter(PublishData data) override;

    private:
        CWorkspacePane& m_pane;
    };
    void ShowCaptionLine();
    bool NotifyGroupTree(NMHDR* hdr, LRESULT* result);
    bool NotifyDeviceTree(NMHDR* hdr, LRESULT* result);
    HTREEITEM FindDevice(const std::string& text) const;
    int OwnImageBase() const;

    IObjectBrowser* m_browser;
    CTreeCtrl m_groupTree;
    CXTPTreeCtrl m_deviceTree;
    QSplitter* m_splitter = nullptr;
    QLabel* m_caption = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_pathButtons = nullptr;
    std::string m_pathSource, m_pathDestination;
    std::string m_captionText; // the browser's caption of the device list
    int m_ownImageBase = -1;   // -1: not told yet
    bool m_attached = false;
    std::unique_ptr<Subscriber> m_subscriber;

    DECLARE_MESSAGE_MAP()
};
