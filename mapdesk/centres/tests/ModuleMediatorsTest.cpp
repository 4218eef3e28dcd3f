// The module mediators against a host that plays the main frame: the pane
// table of the route-table callback, the busy count and texts, the search
// results, the mini-map refusals, the monitor's window and the device labels.
#include "centres/ModuleMediators.h"

#include "StubGuiCenterHost.h"
#include "centres/GuiCenterHost.h"
#include "centres/GuiCenterImpl.h"
#include "testsupport/GuiTest.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using centres::GuiCenterHost;

namespace {

// Drives the module mediators while FrameHost plays the main frame. The fixture installs that host
// in the GuiCenterImpl singleton, so a mediator made without arguments still reaches it. FrameHost
// writes pane and locate calls to calls and frame messages to sent, and the tests compare these
// lists. Work that leaves for other centres is looked up in the outside call log, which SetUp
// clears. Tests that cover the case without a workspace check it before they install one. Pane
// pointers here are ids cast to pointers: they can be compared but must not be dereferenced.
CXTPDockingPane* PaneOf(unsigned id) {
    return reinterpret_cast<CXTPDockingPane*>(static_cast<std::uintptr_t>(id));
}

// The main frame as the mediators reach it: its panes, busy count, status
// text and workspace tree. Its 0x431 counts an operation in and out as the
// frame's handler does.
class FrameHost : public centres::testing::StubGuiCenterHost {
public:
    CWnd* GetMainWnd() override { return main; }
    CWnd* GetMainFrame() override { return main; }
    // The null test matters when main is null too: a bare comparison would then accept a null
    // window as the main frame.
    bool IsMainFrame(CWnd* wnd) override { return wnd != nullptr && wnd == main; }
    long SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        sent.push_back({message, static_cast<long long>(static_cast<std::intptr_t>(wParam)),
                        static_cast<long long>(lParam)});
        if (message == CRTCallBackEx::kMsgStatusProgress) {
            // The stored text is copied at the moment the message arrives, so shownText is right
            // only if the mediator stores its text before it sends. Sent the other way round,
            // shownText would hold the previous text.
            shownText = storedText;
            const auto done = static_cast<std::intptr_t>(wParam);
            // A negative wParam starts an operation and wParam equal to lParam ends one: (-1, 100)
            // raises the count and (100, 100) lowers it. A value between, such as (50, 100),
            // leaves it alone.
            if (done < 0)
                ++busy;
            else if (done == lParam)
                --busy;
        }
        // An arbitrary nonzero answer, so that a test can tell that the mediator hands the frame's
        // own result back.
        return 7;
    }
    CXTPDockingPane* FindPane(unsigned id) override { return panes.count(id) ? PaneOf(id) : nullptr; }
    void ShowDockingPane(unsigned id, bool show) override {
        calls.push_back((show ? "show " : "close ") + std::to_string(id));
    }
    void SelectPane(unsigned id) override { calls.push_back("select " + std::to_string(id)); }
    bool IsPaneOpen(unsigned id) override { return open.count(id) != 0; }
    void SetPaneTitle(unsigned id, const std::string& title) override {
        calls.push_back("title " + std::to_string(id) + " " + title);
    }
    int GetBusyCount() override { return busy; }
    void ChangeBusyCount(int delta) override { busy += delta; }
    void StoreStatusText(const std::string& text) override { storedText = text; }
    // The attempt is recorded before the answer, so a failed search for another name shows up in
    // calls as well.
    bool LocateDevice(const std::string& host) override {
        calls.push_back("locate " + host);
        return host == "r1";
    }

    struct Sent {
        unsigned message;
        long long w, l;
        bool operator==(const Sent&) const = default;
    };
    CWnd* main = nullptr;
    // The first nine ids are those that pane types 0 to 8 map to. 32950 has no pane type and is
    // reached by id alone.
    std::set<unsigned> panes{163, 232, 3474, 3480, 233, 1434, 292, 293, 234, 32950};
    std::set<unsigned> open;
    std::vector<std::string> calls;
    std::vector<Sent> sent;
    int busy = 0;
    std::string storedText, shownText;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// A small workspace: two routers, a host, a LAN and a WAN cloud.
std::shared_ptr<GlobalDevstock> SmallWorkspace() {
    auto topo = std::make_shared<GlobalDevstock>();
    // core is the one entry whose main and sub types differ (1001 and 2001), which lets a test
    // tell which of the two a mediator uses. pc1, lan1 and wan1 carry neither vendor nor model.
    struct Dev {
        const char* name;
        int main, sub;
        const char* vendor;
        const char* model;
    } devices[] = {{"r1", 1000, 1000, "Cisco", "ISR4451"},
                   {"core", 1001, 2001, "Cisco", "C9500"},
                   {"pc1", 1004, 1004, "", ""},
                   {"lan1", 1007, 1007, "", ""},
                   {"wan1", 1008, 1008, "", ""},
                   {"lb1", 1030, 1030, "F5", "BIG-IP"}};
    for (const Dev& d : devices) {
        TopoDevice device;
        device.name = d.name;
        device.mainType = d.main;
        device.subType = d.sub;
        device.vendor = d.vendor;
        device.model = d.model;
        topo->AddDevice(device);
    }
    return topo;
}

class ModuleMediatorsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(boxes);
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        app = std::make_unique<TestApp>();
        frame = new CMDIFrameWnd;
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so it must
        // cope with a host that was never made.
        ASSERT_TRUE(frame->LoadFrame(0));
        host = std::make_shared<FrameHost>();
        host->main = frame;
        GuiCenterImpl::GetInstance()->SetHost(host);
    }
    void TearDown() override {
        // The singletons outlast the test, so the host, the workspace and the file system are
        // taken out of them before the next test starts.
        GuiCenterImpl::GetInstance()->SetHost(nullptr);
        SetCurrentGlobalDevstock(nullptr);
        QVFileSystem::SetCurrBaselineFileSystem(nullptr);
        // A test that destroys the frame itself must set this pointer to null, or the window would
        // be destroyed a second time here.
        if (frame)
            frame->DestroyWindow();
        app.reset();
        // The answerers go after the window and the app, so a message box raised while those close
        // still finds them in place.
        answers.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::vector<std::string> boxes;
    std::unique_ptr<TestApp> app;
    CMDIFrameWnd* frame = nullptr;
    std::shared_ptr<FrameHost> host;
};

TEST_F(ModuleMediatorsTest, TheRegistryMakesEachMediatorOnceAndTheMonitorKeepsTheFrame) {
    ModuleMediatorRegistry registry;
    CRTCallBackEx* rt = registry.GetRTCallBack();
    EXPECT_EQ(registry.GetRTCallBack(), rt);
    EXPECT_EQ(registry.GetCliCallFunction(), registry.GetCliCallFunction());
    EXPECT_EQ(registry.GetSearchMediator(), registry.GetSearchMediator());
    EXPECT_EQ(registry.GetPathpanelMediator(), registry.GetPathpanelMediator());
    EXPECT_EQ(registry.GetMiniMapMediator(), registry.GetMiniMapMediator());
    EXPECT_EQ(registry.GetCanvasMediator(), registry.GetCanvasMediator());
    CMonitorAndGuiMediator* monitor = registry.GetMonitorMediator();
    EXPECT_EQ(registry.GetMonitorMediator(), monitor);
    // The monitor mediator is tied to the frame that exists when the registry makes it, which is
    // why SetUp creates the frame first.
    EXPECT_EQ(monitor->GetMainWnd(), frame);
    EXPECT_EQ(ModuleMediatorRegistry::Instance(), ModuleMediatorRegistry::Instance());
}

TEST_F(ModuleMediatorsTest, PaneTypesNameTheirPanes) {
    const std::map<int, unsigned> table = {{0, 163},  {1, 232}, {2, 3474}, {3, 3480}, {4, 233},
                                           {5, 1434}, {6, 292}, {7, 293},  {8, 234}};
    CRTCallBackEx rt;
    for (const auto& [type, id] : table) {
        EXPECT_EQ(CRTCallBackEx::PaneIdOfType(type), id) << type;
        EXPECT_EQ(rt.GetPane(type), PaneOf(id)) << type;
    }
    // One past the last type, a negative type and a far one: each has to give null instead of some
    // pane.
    for (int type : {9, -1, 100})
        EXPECT_EQ(rt.GetPane(type), nullptr) << type;
    host->panes.erase(3474);
    EXPECT_EQ(rt.GetPane(2), nullptr) << "a pane the frame lacks";
}

TEST_F(ModuleMediatorsTest, ShowingAPaneRetitlesItOnlyWithATitleAndSelectsIt) {
    CRTCallBackEx rt;
    // Pane type 2 is pane 3474, which gets its title and then the selection. Type 0 with an empty
    // title is only selected, so its old title stays, and type 9 has no pane and leaves no call at
    // all.
    rt.ShowPane(2, "Route Table of r1");
    rt.ShowPane(0, "");
    rt.ShowPane(9, "nothing");
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"title 3474 Route Table of r1", "select 3474", "select 163"}));

    host->calls.clear();
    CSearchAndGuiMediator search;
    // This mediator takes pane ids, not pane types. The 4 below is therefore looked up as id 4,
    // which the frame lacks, and does not turn into pane 233 as type 4 would.
    search.ShowPane(32950);
    search.SetPaneTitle(32950, "Search Results");
    search.SetPaneTitle(4, "no such pane");
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"show 32950", "select 32950", "title 32950 Search Results"}));
}

TEST_F(ModuleMediatorsTest, BusyTextsReachTheFrameAndCountOncePerOperation) {
    CRTCallBackEx rt;
    // The count goes from 0 to 1, then to 2 with the second begin, and back to 1 with the single
    // end. One operation is still open, yet the text already reads Ready.
    EXPECT_EQ(rt.BeginBusy("Loading route tables"), 7);
    EXPECT_EQ(host->shownText, "Loading route tables");
    rt.BeginBusy("Still loading");
    rt.EndBusy();
    EXPECT_EQ(host->busy, 1);
    EXPECT_EQ(host->storedText, "Ready");
    EXPECT_EQ(host->shownText, "Ready");
    using S = FrameHost::Sent;
    EXPECT_EQ(host->sent, (std::vector<S>{{0x431, -1, 100}, {0x431, -1, 100}, {0x431, 100, 100}}));
}

TEST_F(ModuleMediatorsTest, TheBusyCounterReadsRaisesAndLowersByKind) {
    CRTCallBackEx rt;
    host->busy = 2;
    // Kind 0 copies the count out, kind 1 adds one and kind 2 takes one away. Only kind 0 writes
    // the out value, so -5 survives in the other rows, and an unknown kind changes nothing.
    struct Case {
        int kind;
        int busyAfter;
        int countAfter; // the out value, which starts at -5
    } cases[] = {{0, 2, 2}, {1, 3, -5}, {2, 1, -5}, {3, 2, -5}, {-1, 2, -5}};
    for (const Case& c : cases) {
        host->busy = 2;
        int count = -5;
        rt.BusyCounter(c.kind, count);
        EXPECT_EQ(host->busy, c.busyAfter) << c.kind;
        EXPECT_EQ(count, c.countAfter) << c.kind;
    }
}

TEST_F(ModuleMediatorsTest, SearchResultsOpenByTheirKind) {
    CSearchAndGuiMediator search;
    // These seven kinds lead to the device search, one locate call each. The kinds in the next
    // loop must leave calls empty.
    for (int type : {1, 2, 3, 6, 7, 8, 9})
        search.OpenResult(type, 0, "r1");
    EXPECT_EQ(host->calls.size(), 7u);
    EXPECT_EQ(host->calls.front(), "locate r1");
    host->calls.clear();
    for (int type : {0, 4, 5, 10, 13, 19, 21, 26, 29, 31})
        search.OpenResult(type, 0, "r1");
    EXPECT_TRUE(host->calls.empty());

    search.OpenResult(15, 0, "Link group A");
    EXPECT_TRUE(outside::WasCalled("BenchpanelCenter::OpenSearchResult Link group A"));

    // A configuration file opens from the workspace's configuration folder;
    // a name that leads out of it opens nothing.
    search.OpenResult(28, 0, "r1.cfg");
    EXPECT_FALSE(outside::WasCalled("NotepanelCenter::ShowStoredConfig r1.cfg")) << "no workspace";
    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(HomeFolder() + "/ws"));
    search.OpenResult(28, 0, "r1.cfg");
    search.OpenResult(30, 0, "../../../etc/passwd");
    EXPECT_TRUE(outside::WasCalled("NotepanelCenter::ShowStoredConfig r1.cfg"));
    EXPECT_FALSE(outside::WasCalled("NotepanelCenter::ShowStoredConfig passwd"));

    // With the frame gone even kind 1, which located r1 above, must not reach the host.
    host->main = nullptr;
    host->calls.clear();
    search.OpenResult(1, 0, "r1");
    EXPECT_TRUE(host->calls.empty()) << "without a main frame";
}

TEST_F(ModuleMediatorsTest, SearchResultImagesFollowTheDeviceKind) {
    CSearchAndGuiMediator search;
    const int n = QVDeviceFactory::Instance()->GetTypeCount();
    EXPECT_EQ(search.GetItemImage("r1", 2), -1) << "no workspace";
    SetCurrentGlobalDevstock(SmallWorkspace());
    const auto image = [](int subType) {
        return QVDeviceFactory::Instance()->GetRegister(subType)->GetImageIndex();
    };
    // Expected values are either the image index of the device's registered sub type or an index
    // counted from the number of types, n. The device decides, not the result kind alone: r1 and
    // wan1 are both asked with kind 2 and get image(1000) and n + 6. Kinds 6 and 7 take an address
    // that no workspace device needs to have, and text that is no address gives -1.
    struct Case {
        const char* text;
        int type;
        int expected;
    } cases[] = {{"r1", 2, image(1000)}, {"core", 3, image(2001)}, {"pc1", 10, n + 7},
                 {"lan1", 11, n + 5},    {"wan1", 2, n + 6},       {"lb1", 2, -1},
                 {"nobody", 2, -1},      {"10.0.0.1", 6, n + 7},   {"not-an-address", 6, -1},
                 {"10.0.0.1", 7, n + 7}, {"x", 14, n + 18},        {"r1", 1, -1},
                 {"r1", 15, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(search.GetItemImage(c.text, c.type), c.expected) << c.text << " " << c.type;
    EXPECT_EQ(search.GetFirstValue(), 3);
    EXPECT_EQ(search.GetSecondValue(), 5);
}

TEST_F(ModuleMediatorsTest, DeviceLabelsComeFromTheWorkspaceRecords) {
    CCanvasAndGuiMediator canvas;
    EXPECT_EQ(canvas.JoinTexts("HQ-", "R1"), "HQ-R1");
    EXPECT_EQ(canvas.GetDeviceLabel("r1"), "") << "no workspace";
    SetCurrentGlobalDevstock(SmallWorkspace());
    for (const char* empty : {"", "nobody", "lan1", "wan1"})
        EXPECT_EQ(canvas.GetDeviceLabel(empty), "") << empty;
    // The label is the model followed directly by the vendor with no separator: ISR4451 and Cisco
    // give ISR4451Cisco.
    EXPECT_EQ(canvas.GetDeviceLabel("r1"), "ISR4451Cisco");
    EXPECT_EQ(canvas.GetDeviceLabel("R1"), "ISR4451Cisco") << "host names match without regard to case";
}

TEST_F(ModuleMediatorsTest, ADeviceGoesOnAMiniMapByNameOrAddressAndLiveAccessSaysItIsMissing) {
    CCliCallFunctionEx cli;
    // A marker value: if it is still there after a refused drop, the mediator did not write to the
    // message.
    std::string message = "in";
    EXPECT_FALSE(cli.DropDeviceOnMiniMap("r1", message)) << "no workspace";
    SetCurrentGlobalDevstock(SmallWorkspace());
    EXPECT_FALSE(cli.DropDeviceOnMiniMap("  ", message));
    EXPECT_EQ(message, "in");
    EXPECT_TRUE(host->miniMapDrops.empty()) << "nothing to drop";
    // A device of the workspace goes by its host name and type; an address
    // no device has is an unknown device named by the address.
    EXPECT_TRUE(cli.DropDeviceOnMiniMap(" R 1", message));
    EXPECT_TRUE(cli.DropDeviceOnMiniMap(" 10.9.9.9 ", message));
    ASSERT_EQ(host->miniMapDrops.size(), 2u);
    // Only the name is fixed here. The next check rules out 1021, the type the unknown address
    // gets below, and so shows that the type came from the workspace record.
    EXPECT_EQ(host->miniMapDrops[0].rfind("r1 ", 0), 0u) << host->miniMapDrops[0];
    EXPECT_NE(host->miniMapDrops[0], "r1 1021");
    EXPECT_EQ(host->miniMapDrops[1], "10.9.9.9 1021");
    EXPECT_FALSE(cli.ShowPathOnMiniMap(0, nullptr, frame));
    EXPECT_EQ(boxes, (std::vector<std::string>{outside::NotYetText(CCliCallFunctionEx::kMiniMapPaths)}));

    // The call with true runs first because the log is not cleared in between; after the call with
    // false the entry would already be there.
    cli.RunLiveAccess("r1", "show run", 1000, true, "");
    EXPECT_FALSE(outside::WasCalled("SlapanelCenter::RunLiveAccessWithTexts r1"));
    cli.RunLiveAccess("r1", "show run", 1000, false, "");
    EXPECT_TRUE(outside::WasCalled("SlapanelCenter::RunLiveAccessWithTexts r1"));
}

TEST_F(ModuleMediatorsTest, LocatingADeviceShowsTheWorkspacePaneFirst) {
    CCliCallFunctionEx cli;
    // The host's yes or no comes back as 1 or 0, and FrameHost knows only r1.
    EXPECT_EQ(cli.LocateDevice(0, "r1"), 1);
    EXPECT_EQ(cli.LocateDevice(0, "nobody"), 0);
    ASSERT_FALSE(host->sent.empty());
    EXPECT_EQ(host->sent.front(), (FrameHost::Sent{WM_COMMAND, 33888, 0}));
    CRTCallBackEx rt;
    EXPECT_EQ(rt.LocateDevice("r1", 0), 1);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"locate r1", "locate nobody", "locate r1"}));
}

TEST_F(ModuleMediatorsTest, TheMonitorMediatorAsksOnlyItsOwnLivingMainFrame) {
    CMonitorAndGuiMediator monitor(frame);
    EXPECT_FALSE(monitor.IsMonitorPaneOpen());
    // The pane's state lives in the host, so the same mediator changes its answer without being
    // made again.
    host->open.insert(CMonitorAndGuiMediator::kMonitorPaneId);
    EXPECT_TRUE(monitor.IsMonitorPaneOpen());
    EXPECT_EQ(monitor.GetInstantMonitor(reinterpret_cast<void*>(0x10)), nullptr);

    CMonitorAndGuiMediator other(nullptr);
    EXPECT_FALSE(other.IsMonitorPaneOpen());
    EXPECT_EQ(other.GetInstantMonitor(nullptr), nullptr);

    // The host still lists the monitor pane as open, so the false answer at the end can only come
    // from the mediator noticing that its frame is gone.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(monitor.GetMainWnd(), nullptr) << "a frame that has gone is not reached";
    EXPECT_FALSE(monitor.IsMonitorPaneOpen());
}

TEST_F(ModuleMediatorsTest, DeviceImagesFollowTheTypeRegistry) {
    CPathpanelAndGuiMediator path;
    std::vector<QImage> images;
    path.GetDeviceImageList(nullptr, &images, 24);
    // One image per registered type, so the list length has to follow the registry and not a fixed
    // number.
    ASSERT_EQ(static_cast<int>(images.size()), QVDeviceFactory::Instance()->GetTypeCount());
    EXPECT_EQ(images.front().size(), QSize(24, 24));
    path.GetDeviceImageList(nullptr, nullptr, 24); // no list: nothing to fill
    EXPECT_FALSE(path.IsPathEntityShown({QVGuid2(1), QVGuid2(2)}));
}

} // namespace
