// The object browser on real trees of a small pane window, over a copy of
// the sample workspace with a System device group and a template link group
// added, under a main window that answers the active map view and records
// the map requests it is sent. Menus and dialogs are answered through the
// modal hook.
#pragma once

#include "browser/BrowserRights.h"
#include "browser/IObjectBrowser.h"
#include "browser/ObjectBrowser.h"
#include "browser/ObjectBrowserManager.h"

#include "benchbase/Baseline.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"
#include "devstock/GlobalDevstock.h"
#include "maps/CTopologyView.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace browsertest {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// The main window: names its active map view (0x424) and records the
// browser's map requests (by the name of the group they carry) and commands.
class MainWindow : public CMDIFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == propertypane::kMsgGetActiveMapView) {
            if (auto* answer = PeekFramePayload<propertypane::MapViewAnswer>(static_cast<uintptr_t>(lParam)))
                answer->value = activeView;
            return 0;
        }
        if (message == 0x680 || message == 0x685 || message == 0x686) {
            requests.push_back({message, static_cast<UINT>(lParam), NameOf(message, wParam)});
            return 0;
        }
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    // The name of the group, site or link group a request's record names.
    static std::string NameOf(UINT message, WPARAM wParam) {
        const auto handle = static_cast<uintptr_t>(wParam);
        if (message == 0x680)
            if (auto* r = PeekFramePayload<CTopologyView::DeviceGroupFile>(handle))
                return r->value->GetName();
        if (message == 0x685)
            if (auto* r = PeekFramePayload<CTopologyView::SiteFile>(handle))
                return r->value->GetName();
        if (message == 0x686)
            if (auto* r = PeekFramePayload<ValuePayload<0x4C475250, const LinkGroup*>>(handle))
                return r->value->GetName();
        return "(no record)";
    }
    struct Request {
        UINT message;
        UINT lParam;
        std::string name;
        bool operator==(const Request&) const = default;
    };
    CView* activeView = nullptr;
    std::vector<Request> requests;
    std::vector<UINT> commands;
};

// The Workspace pane as the browser knows it: the window that owns the
// menus, handing their commands to the browser.
class Pane : public CWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (browser && browser->RouteCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    ObjectBrowser* browser = nullptr;
};

// A device group of the system's own and a template link group, which the
// sample lacks.
constexpr const char* kSystemGroup = "Core Switches";
constexpr const char* kTemplateLinkGroup = "Planned Links";
constexpr const char* kLocalGroup = "WAN Edge Routers";
constexpr const char* kLinkGroup = "WAN Links";

class BrowserTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        outside::ClearCalls();
        outside::ResetNotAvailableNotices();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        SeedGroups();
        app = std::make_unique<TestApp>();
        main = new MainWindow;
        ASSERT_TRUE(main->LoadFrame(0));
        // The frame's own commands (the end systems') are not this window's:
        // its menus keep them enabled all the same.
        main->m_bAutoMenuEnable = FALSE;
        app->m_pMainWnd = main;
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_OVERLAPPED, CRect(0, 0, 300, 700), nullptr, 0));
        ASSERT_TRUE(groupTree.Create(WS_VISIBLE, CRect(0, 0, 300, 300), &pane, 101));
        ASSERT_TRUE(deviceTree.Create(WS_VISIBLE, CRect(0, 300, 300, 700), &pane, 102));
        ASSERT_TRUE(properties.Create(main, propertypane::kWindowId));
        properties.SetMainPane(true);
        CPropertyBar::SetMain(&properties);
        // As the frame owns it: with the subscriber that follows the workspace.
        manager = std::make_unique<ObjectBrowserManager>();
        browser = manager->GetObjectBrowser();
        pane.browser = browser;
        browser->SetNetworkBaseGuid(CBaseline::Instance()->GetGuid());
        browser->Attach(&pane, &groupTree, &deviceTree);
        browser->Refresh();
        browser->SelectGroupItem(browser->GroupAnchors().sitesRoot);
        testsupport::PumpEvents();
    }
    void TearDown() override {
        browser::SetRightsCheckForTest(nullptr);
        QVEnvironment::Instance()->SetShareWorkspace(false);
        QVEnvironment::Instance()->SetOffline(false);
        pane.browser = nullptr;
        browser = nullptr;
        manager.reset();
        CPropertyBar::SetMain(nullptr);
        properties.DestroyWindow();
        deviceTree.DestroyWindow();
        groupTree.DestroyWindow();
        pane.DestroyWindow();
        main->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        testsupport::PumpEvents();
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }

    static void SeedGroups() {
        NetmodelStore store(*CBaseline::Instance()->GetDB());
        std::vector<DeviceList> lists;
        ASSERT_TRUE(store.LoadDeviceLists(lists));
        DeviceList system(QVGuid2(static_cast<int64_t>(0x7100000000000001)), kSystemGroup);
        system.SetIsSystemCreate(true);
        system.AddDeviceEntry({"HQ-CORE1", 2001});
        system.AddDeviceEntry({"HQ-CORE2", 2001});
        lists.push_back(system);
        ASSERT_TRUE(store.SaveDeviceLists(lists)) << QVLastError::Instance()->GetLastErrorText();
        std::vector<LinkGroup> groups;
        ASSERT_TRUE(store.LoadLinkGroups(groups));
        LinkGroup planned(QVGuid2(static_cast<int64_t>(0x7100000000000002)), kTemplateLinkGroup);
        planned.SetTemplete(true);
        planned.AddStaticEntries({}, {{"HQ-WAN-R1", 1000}});
        groups.push_back(planned);
        ASSERT_TRUE(store.SaveLinkGroups(groups)) << QVLastError::Instance()->GetLastErrorText();
    }

    // Only the levels listed are allowed.
    static void AllowOnly(std::vector<int> levels) {
        browser::SetRightsCheckForTest(
            [levels](int level) { return std::find(levels.begin(), levels.end(), level) != levels.end(); });
    }
    static void AllowAll() {
        browser::SetRightsCheckForTest([](int) { return true; });
    }

    // The first child of parent whose text begins with prefix.
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const std::string& prefix) {
        for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
            if (std::string(tree.GetItemText(c).GetString()).rfind(prefix, 0) == 0)
                return c;
        return nullptr;
    }
    HTREEITEM GroupItem(HTREEITEM folder, const std::string& name) { return Child(groupTree, folder, name); }
    HTREEITEM Device(const std::string& host) { return browser->FindDeviceItem(host); }
    // The device's interface item whose text begins with prefix (its
    // children loaded first).
    HTREEITEM Interface(const std::string& host, const std::string& prefix) {
        HTREEITEM device = Device(host);
        if (!device)
            return nullptr;
        browser->LoadDeviceChildren(device);
        return Child(deviceTree, device, prefix);
    }
    // An item that the sample's topology lacks, put into a folder by hand.
    HTREEITEM AddItem(HTREEITEM folder, const std::string& text, int image, DWORD_PTR data) {
        HTREEITEM item = deviceTree.InsertItem(text.c_str(), image, image, folder);
        deviceTree.SetItemData(item, data);
        return item;
    }
    int Own(int offset) const { return browser->GetOwnImageBase() + offset; }
    // The first item becomes the current one, the others join it.
    void SelectDevices(const std::vector<HTREEITEM>& items) {
        deviceTree.SelectAll(FALSE);
        deviceTree.SelectItem(items.front());
        for (HTREEITEM item : items)
            deviceTree.SelectItems(item, TRUE);
    }

    // The enabled command ids of the next popup menu that show offers (none
    // when it offers no menu); the menu is closed without a choice.
    std::vector<int> MenuOf(const std::function<void()>& show) {
        std::vector<int> ids;
        bool offered = false;
        testsupport::ModalAnswerers answers;
        answers.Add([&](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            offered = true;
            ids = m.ControlIds();
            m.End(0);
            return true;
        });
        show();
        return offered ? ids : std::vector<int>{};
    }
    // Routes a command to the browser as the pane does.
    bool Run(UINT id) { return browser->RouteCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }

    static std::vector<DeviceList> StoredDeviceGroups() {
        std::vector<DeviceList> lists;
        NetmodelStore(*CBaseline::Instance()->GetDB()).LoadDeviceLists(lists);
        return lists;
    }
    static bool HasStoredDeviceGroup(const std::string& name) {
        for (const DeviceList& l : StoredDeviceGroups())
            if (l.GetName() == name)
                return true;
        return false;
    }
    static bool InWorkspace(const std::string& host) {
        return GetCurrentGlobalDevstock(false)->HasDevice(host);
    }

    std::unique_ptr<TestApp> app;
    MainWindow* main = nullptr;
    Pane pane;
    CTreeCtrl groupTree;
    CXTPTreeCtrl deviceTree;
    CPropertyBar properties;
    std::unique_ptr<ObjectBrowserManager> manager;
    ObjectBrowser* browser = nullptr;
};

} // namespace browsertest
