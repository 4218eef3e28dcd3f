// The fixture: workspace, grid and the pane-like routing of notifications.
#include "DevicepanelTest.h"

#include "benchbase/Baseline.h"
#include "dataport/QVDataFolderManager.h"
#include "topostore/WorkspaceDb.h"

#include <fstream>

namespace fs = std::filesystem;

// Builds a small workspace on disk, opens it as the current baseline and shows one property source
// at a time in a grid. The grid's notifications go to its parent window, whose WindowProc hands
// them to the source set in host.source. Show sets that pointer and fills the grid, and Item and
// Row read the items back by category and caption. The host window must exist before the grid,
// which is its child, and the grid must be emptied before the source it shows is freed.
LRESULT PaneHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CBaseProperty::kMsgSetPaneTitle) {
        // When no payload can be peeked the title becomes empty, so an old title cannot pass for a
        // new one.
        const auto* lent = PeekFramePayload<PaneTitlePayload>(static_cast<uintptr_t>(wParam), message);
        title = lent ? lent->value : std::string();
        return 1;
    }
    if (message != XTPWM_PROPERTYGRID_NOTIFY)
        return CWnd::WindowProc(message, wParam, lParam);
    // Show and TearDown rely on this: while they empty the grid no source is set, and late
    // notifications end here with 0.
    if (!source)
        return 0;
    switch (wParam) {
    case XTP_PGN_SELECTION_CHANGED:
        return source->SelectionChanged(wParam, reinterpret_cast<CXTPPropertyGridItem*>(lParam));
    case XTP_PGN_INPLACEBUTTONDOWN:
        return source->OnLButtonDown(wParam, reinterpret_cast<CXTPPropertyGridInplaceButton*>(lParam));
    // For this code lParam points to a notify structure that holds the item, not to the item
    // itself as in the default case.
    case XTP_PGN_EDIT_CHANGED:
        return source->PropertyModified(wParam,
                                        reinterpret_cast<XTP_PROPERTYGRID_NOTIFYEDIT*>(lParam)->pItem);
    default:
        return source->PropertyModified(wParam, reinterpret_cast<CXTPPropertyGridItem*>(lParam));
    }
}

namespace {
TopoInterface iface(const std::string& dev, const std::string& name, const std::string& ip,
                    const std::string& desc = {}, bool shut = false) {
    TopoInterface i;
    i.deviceName = dev;
    i.name = name;
    // Text that does not parse, such as "", leaves the address at its default, which the sources
    // show as "unassigned".
    if (auto loc = IpLocation::parse(ip))
        i.ip = *loc;
    i.description = desc;
    i.shutdown = shut;
    return i;
}
} // namespace

// The tests count on these totals: 3 devices, 5 interfaces and 2 links. A change here must be
// carried into their expected rows.
void DevicepanelTest::MakeTopology(GlobalDevstock& topo) {
    topo.AddDevice(TopoDevice{"r1", 1000, 1000, "Acme", "X1", "HQ", IpAddress("10.0.0.1")});
    topo.AddDevice(TopoDevice{"sw1", 1009, 1009, "Acme", "S24", "HQ"});
    TopoDevice pc{"pc1", 1004, 1004};
    pc.defaultGateway = IpAddress("10.0.0.1");
    topo.AddDevice(pc);
    topo.AddInterface(iface("r1", "GigabitEthernet0/0", "10.0.0.1/24", "to sw1"));
    topo.AddInterface(iface("r1", "GigabitEthernet0/1", "", "", true));
    topo.AddInterface(iface("r1", "Loopback0", "10.255.255.1/32"));
    topo.AddInterface(iface("sw1", "GigabitEthernet1/0/1", ""));
    topo.AddInterface(iface("pc1", "eth0", "10.0.0.50/24"));
    SwitchPort port;
    port.deviceName = "sw1";
    port.name = "GigabitEthernet1/0/1";
    port.mode = "access";
    port.accessVlan = 10;
    port.duplex = "full";
    topo.AddSwitchPort(port);
    topo.AddLink(LinkEntry{LinkEntry::Kind::L3, "r1", "GigabitEthernet0/0", "pc1", "eth0",
                           *NetAddress::parse("10.0.0.0/24")});
    // This gives r1's GigabitEthernet0/0 a second neighbour: pc1 on layer 3 and sw1 on layer 2.
    topo.AddLink(
        LinkEntry{LinkEntry::Kind::L2, "sw1", "GigabitEthernet1/0/1", "r1", "GigabitEthernet0/0", {}});
}

void DevicepanelTest::SetUp() {
    GuiTest::SetUp();
    app = std::make_unique<CWinApp>("Quorvane Ke Mapdesk");
    ASSERT_TRUE(host.Create(nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 320, 480), nullptr, 0));
    app->m_pMainWnd = &host;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 320, 480), &host, 5));
    OpenWorkspace();
}

void DevicepanelTest::TearDown() {
    // The source is unhooked first, so that emptying the grid cannot call into it, and it is freed
    // only once no items are left.
    host.source = nullptr;
    grid.ResetContent();
    shown.reset();
    QVRootImpl::Instance()->CloseCurrentBaseline();
    grid.DestroyWindow();
    host.DestroyWindow();
    app.reset();
    GuiTest::TearDown();
}

void DevicepanelTest::OpenWorkspace() {
    folder = std::filesystem::path(HomeFolder()) / "ws";
    std::filesystem::create_directories(folder / "Config" / "Current");
    std::string error;
    {
        // The handle stays inside this block, so it is out of scope before ReopenWorkspace opens
        // the same folder.
        auto db = WorkspaceDb::Open((folder / WorkspaceDb::kFileName).string(), true, error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->SetSetting("name", "Lab"));
        ASSERT_TRUE(db->SetSetting("description", "The test lab"));
        ASSERT_TRUE(db->SetSetting("guid", "4242"));
        GlobalDevstock topo;
        MakeTopology(topo);
        ASSERT_TRUE(db->SaveTopology(topo));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // opening. Only r1 gets a configuration.
    std::ofstream(folder / "Config" / "Current" / "r1.config") << "hostname r1\n";
    ASSERT_TRUE(ReopenWorkspace());
}

// Closing first makes the topology come from the disk again, so edits that reached only memory are
// lost.
bool DevicepanelTest::ReopenWorkspace() {
    QVRootImpl::Instance()->CloseCurrentBaseline();
    return QVRootImpl::Instance()->OpenBaselineFolder(folder);
}

// Takes ownership, so the source must come from new and must not be the one already shown, which
// reset would delete.
void DevicepanelTest::Show(CBaseProperty* source) {
    host.source = nullptr;
    grid.ResetContent();
    shown.reset(source);
    host.source = source;
    source->ShowProperty(&grid, true);
}

CXTPPropertyGridItem* DevicepanelTest::Item(const std::string& category, const std::string& caption) const {
    CXTPPropertyGridItem* cat = grid.FindItem(category.c_str());
    return cat ? cat->FindItem(caption.c_str()) : nullptr;
}

std::string DevicepanelTest::Row(const std::string& category, const std::string& caption) const {
    CXTPPropertyGridItem* item = Item(category, caption);
    // A missing row is a failure of its own, so expecting "" cannot pass just because the row is
    // absent.
    EXPECT_NE(item, nullptr) << category << " / " << caption;
    return item ? item->GetValue().str() : std::string();
}
