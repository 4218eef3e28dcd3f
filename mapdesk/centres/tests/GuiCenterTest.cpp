// The GUI centre: registration with the module registry, table windows on a
// real MDI frame, mapping device sets, the IP SLA label rules, opening files
// at a page, the recent-file rule, the product id, the server endpoint and
// the privilege checks.
#include "centres/GuiCenterImpl.h"

#include "centres/CMessageReceiverImpl.h"

#include "RecordingReceiverHost.h"
#include "StubGuiCenterHost.h"
#include "centres/DrawingCentres.h"
#include "centres/DriverbaseCallBack.h"
#include "centres/RunParamTypes.h"
#include "centres/TableWindows.h"

#include "accounts/UserController.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/CanvasIds.h"
#include "chartroom/ConnectRelation.h"
#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "outside/driverbase/DriverbaseCenter.h"
#include "outside/slapanel/IpSlaObject.h"
#include "session/QVAccessToken.h"
#include "testsupport/GuiTest.h"

#include <filesystem>

using centres::GuiCenterHost;

namespace {

// Gives distinct non-null pointers that serve as identities: 1 becomes 0x1000 and 2 becomes
// 0x2000. No object lies behind them, so they may be compared and passed on but not dereferenced.
CView* FakeView(int n) {
    return reinterpret_cast<CView*>(static_cast<intptr_t>(0x1000 * n));
}

// The program's windows as a test plays them: one active map page.
class FakeHost : public centres::testing::StubGuiCenterHost {
public:
    // The map starts with exactly one component, the router HQ-R1. The mapping test finds it by
    // name, and the label test counts from it, expecting one component before a label is added and
    // two after.
    FakeHost() {
        auto device = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        device->SetName("HQ-R1");
        map.AddComponent(std::move(device));
    }
    CWnd* GetMainWnd() override { return main; }
    session::IQVAccessToken* GetAccessToken() override { return token; }
    // The recent-file test depends on this folder: /tmp/maps/x.map lies below it and is refused,
    // while a path under /home is accepted.
    std::string GetTempFolder() override { return "/tmp/"; }
    CView* GetActiveView() override { return active; }
    // Only the two fake pages count as live map pages. Any other view, openedView among them,
    // resolves to null, which is how a page that can not be shown is played.
    CView* ResolvePageView(CView* view) override {
        return view == FakeView(1) || view == FakeView(2) ? view : nullptr;
    }
    bool IsTopologyView(CView* view) override { return ResolvePageView(view) != nullptr; }
    std::vector<CView*> GetOpenMapViews() override { return open; }
    // FakeView(1) stands for the page that is already open and FakeView(2) for the one
    // CreateNewMap hands out, so each has a map of its own.
    canvas::CNetMap* GetMapOfView(CView* view) override {
        return view == FakeView(1) ? &map : view == FakeView(2) ? &newMap : nullptr;
    }
    // The requested type is recorded because it tells the callers apart: mapping devices asks for
    // type 1, layer two relations for type 2.
    CView* CreateNewMap(int type) override {
        created.push_back(type);
        return FakeView(2);
    }
    // The lists are filled in only when the chooser is accepted; on cancel the caller's lists stay
    // as they were. An accepted chooser gives one list, so a later diagrammed count of 1 means one
    // list, not one device.
    bool ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) override {
        ++chooserShown;
        if (chooserAnswer) {
            lists = {{"group-a"}};
        }
        return chooserAnswer;
    }
    void BlinkAndCenter(CView*, canvas::CCompDevice* device) override { blinked = device->GetName(); }
    // Keeps the size of the latest call, not a running total, so a test that expects no drawing
    // must set drawn back to 0 first.
    void SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew) override {
        drawn = devices.size();
        drawnOnNew = isNew;
    }
    void AutoDiagramDeviceLists(CView*, const std::vector<std::vector<std::string>>& lists) override {
        diagrammed = lists.size();
    }
    void VerifyMap(CView*) override { ++verified; }
    // With opened set, the view returned is a real object but not one of the fake pages; with it
    // cleared, the null result plays a file that failed to open.
    CView* OpenDocumentFile(const std::string& path) override { return opened ? &openedView : nullptr; }
    bool ShowPageByName(CView*, const std::string& page) override { return page == "Overview"; }
    std::vector<canvas::CNetMap*> GetDesignMaps() override { return {&map}; }
    void RemoveDevicesFromGroups(const std::vector<std::string>& devices) override { removed = devices; }
    // Each call replaces the relations of the one before, so dropped shows the last batch alone.
    // The two position values are not recorded.
    void DropRelations(CView*, const std::vector<ConnectRelation>& relations, int, int) override {
        dropped = relations;
    }
    void SendCommand(CView*, unsigned command) override { commands.push_back(command); }

    CWnd* main = nullptr;
    session::IQVAccessToken* token = nullptr;
    CView* active = FakeView(1);
    std::vector<CView*> open{FakeView(1)};
    canvas::CNetMap map, newMap;
    std::vector<int> created;
    int chooserShown = 0;
    bool chooserAnswer = false;
    std::string blinked;
    size_t drawn = 0;
    bool drawnOnNew = false;
    size_t diagrammed = 0;
    int verified = 0;
    bool opened = true;
    centres::CTableView openedView; // a view that is not shown in a window
    std::vector<std::string> removed;
    std::vector<ConnectRelation> dropped;
    std::vector<unsigned> commands;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// Each test gets a new centre wired to a FakeHost and a real MDI frame. The host is shared with
// the centre, so a test can change the host's answers in mid-run and the next call on the centre
// sees them.
class GuiCenterTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app = std::make_unique<TestApp>();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        app->m_pMainWnd = frame;
        host = std::make_shared<FakeHost>();
        host->main = frame;
        centre = std::make_unique<GuiCenterImpl>();
        centre->SetHost(host);
    }
    void TearDown() override {
        // The centre goes first, while the host, the frame and the application it may reach still
        // exist.
        centre.reset();
        // Destroying the window also deletes the frame, so there is no delete here and the pointer
        // is not to be used again. The application's main window is cleared next, before the
        // application itself goes.
        frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        // The account sits in a process-wide object, so the levels set by the privilege test would
        // otherwise carry over into the tests that follow.
        UserController::Instance()->Clear();
        GuiTest::TearDown();
    }
    // The names run from dev0 upwards and are all different, so the set holds exactly count
    // entries; a duplicate would shrink it and blur the limit of 200. None of them matches HQ-R1,
    // the device already on the map.
    std::set<std::string> Devices(int count) {
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.insert("dev" + std::to_string(i));
        }
        return names;
    }

    std::unique_ptr<TestApp> app;
    CMDIFrameWnd* frame = nullptr;
    std::shared_ptr<FakeHost> host;
    std::unique_ptr<GuiCenterImpl> centre;
};

// A probe on HQ-R1 with a fixed name and target, whose reading and threshold a test sets as text.
// The second device is left as the caller passed it.
class Sla : public IpSla::IpSlaObject {
public:
    bool GetLabelValue(std::string& device, std::string& second, std::string& name,
                       std::string& target) const override {
        device = "HQ-R1";
        name = "probe1";
        target = "10.9.9.9";
        return true;
    }
    int GetIpSlaType() const override { return 1; }
    void GetLatestRTT(std::string& v, std::string& t) const override {
        v = value;
        t = threshold;
    }
    std::string value, threshold;
};

} // namespace

TEST(CentreRegistration, TheCentresAreReachedThroughTheModuleRegistry) {
    // Registration has to come before the Instance calls, which look the centres up in the
    // registry.
    centres::RegisterMapdeskCentres();
    // The cast to the interface type makes both sides pointers to the same base part, so the
    // comparison is between one and the same object.
    EXPECT_EQ(GuiCenter::Instance(), static_cast<GuiCenter*>(GuiCenterImpl::GetInstance()));
    EXPECT_EQ(QVCanvasCenter::Instance(), static_cast<QVCanvasCenter*>(QVCanvasCenterImpl::GetInstance()));
    // The mask starts at 0, so the 24 set bits expected below must have been written by the call.
    std::uint32_t mask = 0;
    EXPECT_EQ(ResdeckCenter::Instance()->GetBitmap(mask), 179);
    EXPECT_EQ(mask, 0xFFFFFFu);
    // The object comes from the class factory and is given back with Release, not with delete.
    QVPESRunParamTypeDataBase* map =
        DynCreateClassFactory<QVPESRunParamTypeDataBase>::Instance()->CreateClass(1);
    ASSERT_NE(map, nullptr);
    map->Release();
}

// The drawing centre reaches the program's symbol library: a refreshed
// symbol is painted afresh, an unknown one is refused, and the clean-up lets
// go of every painted picture while the symbols stay.
TEST(DrawingCentre, SymbolOperationsReachTheSymbolLibrary) {
    centres::RegisterDrawingCentre();
    QVCanvasCenter* centre = QVCanvasCenter::Instance();
    const canvas::CSymbol* router = canvas::CSymbolManager::Instance().FindASymbol(canvas::kTypeRouter);
    ASSERT_NE(router, nullptr);
    // The cache key identifies the painted content of a picture. An equal key means the stored
    // picture was handed out again, a different key that it was painted anew.
    const qint64 painted = router->Picture(24).cacheKey();
    EXPECT_EQ(router->Picture(24).cacheKey(), painted) << "a picture is painted once";

    EXPECT_TRUE(centre->RefreshSymbol("router", false));
    EXPECT_NE(router->Picture(24).cacheKey(), painted) << "the refreshed symbol is painted afresh";
    EXPECT_FALSE(centre->RefreshSymbol("no such symbol", true));

    // The key is taken again because the refresh above has already changed it; compared with the
    // first key, the clean-up check would pass even if nothing had been dropped.
    const qint64 before = router->Picture(24).cacheKey();
    EXPECT_TRUE(centre->CleanupData());
    EXPECT_NE(router->Picture(24).cacheKey(), before);
    EXPECT_TRUE(centre->Load());
    // The same address is expected, not just an equal symbol: a symbol pointer taken earlier has
    // to stay usable through refresh, clean-up and loading.
    EXPECT_EQ(canvas::CSymbolManager::Instance().FindASymbol(canvas::kTypeRouter), router)
        << "loading keeps the symbols that are there";
    EXPECT_EQ(centre->GetTypeNameBySymbolID(-12345), "");
}

TEST_F(GuiCenterTest, TableWindowsAreReusedUntilClosed) {
    CDocTemplate* tmpl = centre->GetVendorModelTemplate();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(centre->GetVendorModelTemplate(), tmpl);
    // The template is handed to the application before the first table is opened. The last part of
    // this test shows what a table without its template does.
    app->AddDocTemplate(tmpl);

    CFrameWnd* first = centre->OpenVendorModelTable();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWindowText(), CString("Vendor Model"));
    // While the window is open, a second request gives the same frame and opens no further one.
    EXPECT_EQ(centre->OpenVendorModelTable(), first);
    EXPECT_NE(centre->ShowVendorModelTable(), nullptr);

    first->DestroyWindow();
    // Events are pumped so that the closing is finished before the table is asked for again.
    testsupport::PumpEvents();
    CFrameWnd* second = centre->OpenVendorModelTable();
    // Only a non-null frame is required. Comparing it with first would prove nothing, since a new
    // frame may be placed at the address of the deleted one.
    ASSERT_NE(second, nullptr);
    // Closing deletes the frame, so only its handle may be looked at afterwards.
    HWND secondWnd = second->GetSafeHwnd();
    EXPECT_TRUE(IsWindow(secondWnd));
    EXPECT_TRUE(centre->CloseDeviceWindows()) << "every table window is gone";
    testsupport::PumpEvents();
    EXPECT_FALSE(IsWindow(secondWnd));

    // Without its template a table opens nothing; two of the tables say so.
    testsupport::ModalAnswerers answers;
    answers.AnswerMessageBox("Failed to open the Network Definition table. ", IDOK);
    EXPECT_EQ(centre->ShowNetworkDefinitionTable(), nullptr);
    EXPECT_EQ(centre->ShowDeviceSpecTable(), nullptr);
    // Two tables fail to open but one box is seen, so the device spec table gives its null result
    // silently.
    EXPECT_EQ(answers.Seen().size(), 1u);
}

// The limit is inclusive: 200 devices are drawn directly and 201 bring up the chooser. The steps
// share one host, so its counters carry over from step to step unless they are set back.
TEST_F(GuiCenterTest, MappingDevicesRespectsTheAutoLayoutLimit) {
    // 200 devices are drawn directly on the active map.
    EXPECT_TRUE(centre->MapDevices(Devices(200), false));
    EXPECT_EQ(host->chooserShown, 0);
    EXPECT_EQ(host->drawn, 200u);
    EXPECT_EQ(host->verified, 1);

    // 201 open the chooser; cancelling draws nothing.
    host->drawn = 0;
    EXPECT_FALSE(centre->MapDevices(Devices(201), false));
    EXPECT_EQ(host->chooserShown, 1);
    EXPECT_EQ(host->drawn, 0u);
    host->chooserAnswer = true;
    EXPECT_TRUE(centre->MapDevices(Devices(201), false));
    // The chooser answered with a single group, so one list reaches the diagram although 201
    // devices were asked for.
    EXPECT_EQ(host->diagrammed, 1u);

    // One device already on the map is only shown.
    EXPECT_TRUE(centre->MapDevices({"hq-r1"}, false));
    // The request was in lower case and the host reports the name stored on the map, so the lookup
    // ignores case. The unchanged diagrammed count below shows that nothing was laid out again.
    EXPECT_EQ(host->blinked, "HQ-R1");
    EXPECT_EQ(host->diagrammed, 1u);

    // Without an active map a new design map is made and not verified.
    host->active = nullptr;
    // The earlier steps have already raised this counter, so it is set back to make the later 0
    // mean that the new map was not verified.
    host->verified = 0;
    EXPECT_TRUE(centre->MapDevices({"x"}, false));
    EXPECT_EQ(host->created, std::vector<int>{1});
    EXPECT_TRUE(host->drawnOnNew);
    EXPECT_EQ(host->verified, 0);
    // An empty set is refused even when a new map is asked for.
    EXPECT_FALSE(centre->MapDevices({}, true));
}

TEST_F(GuiCenterTest, LayerTwoRelationsOnANewMapAreNotVerified) {
    GuiL2LinkItem host1;
    host1.deviceType1 = 1004; // an end system: its own name is the second end
    host1.deviceName = "pc-17";
    host1.text3 = "HQ-ACC1";
    host1.text4 = "Fa0/1";
    GuiL2LinkItem broken; // no ends at all: filtered out
    // Neither an empty list nor one with nothing usable in it may create a map. The single entry
    // expected in created further down would show a map made too early.
    EXPECT_FALSE(centre->DrawL2Relations({}, true, 0, 0));
    EXPECT_FALSE(centre->DrawL2Relations({broken}, true, 0, 0));

    // An unusable item is dropped without spoiling the rest: two items go in and one relation
    // comes out.
    ASSERT_TRUE(centre->DrawL2Relations({host1, broken}, true, 1, 2));
    EXPECT_EQ(host->created, std::vector<int>{2});
    ASSERT_EQ(host->dropped.size(), 1u);
    // The end system pc-17 has no interface of its own in the item, so its name fills both deviceA
    // and interfaceA. text3 and text4, HQ-ACC1 and Fa0/1, become the other end.
    EXPECT_EQ(host->dropped[0].deviceA, "pc-17");
    EXPECT_EQ(host->dropped[0].interfaceA, "pc-17");
    EXPECT_EQ(host->dropped[0].deviceB, "HQ-ACC1");
    EXPECT_EQ(host->dropped[0].interfaceB, "Fa0/1");
    EXPECT_EQ(host->dropped[0].deviceTypeA, 1004);
    // A new map is sent this command in place of being verified. The drawing on the active map
    // below leaves the command count at 1, so it goes to new maps alone.
    EXPECT_EQ(host->commands, std::vector<unsigned>{33511});
    EXPECT_EQ(host->verified, 0);

    // On the active map the relations are verified instead.
    ASSERT_TRUE(centre->DrawL2Relations({host1}, false, 0, 0));
    EXPECT_EQ(host->verified, 1);
    EXPECT_EQ(host->commands.size(), 1u);
}

TEST_F(GuiCenterTest, IpSlaLabelsRaiseTheirAlarmAboveTheThreshold) {
    // The alarm has three states. A threshold of "0" gives no alarm even for 60, a positive one is
    // compared as a number, and an empty one gives no answer at all, which is not the same as
    // false.
    struct Case {
        const char* threshold;
        const char* value;
        std::optional<bool> alarm;
    } cases[] = {{"0", "60", false}, {"50", "60", true}, {"50", "40", false}, {"", "60", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(centres::IpSlaAlarm(c.threshold, c.value), c.alarm) << c.threshold << "/" << c.value;
    }
    // The type picks the wording, and the suffix is set off by a blank. An empty suffix adds
    // nothing, so the text must end directly after "ms".
    EXPECT_EQ(centres::IpSlaValueText(5, "12", ""), "Average Jitter:12ms");
    EXPECT_EQ(centres::IpSlaValueText(1, "30", "(peak)"), "Latest RTT:30ms (peak)");

    Sla sla;
    sla.value = "60";
    sla.threshold = "50";
    centre->ShowIpSlaLabels(&sla); // the map is not monitored: nothing
    // The one component is the router from FakeHost, so no label was added.
    EXPECT_EQ(host->map.GetComponentList().size(), 1u);
    host->map.SetMonitoring(true);
    centre->ShowIpSlaLabels(&sla);
    ASSERT_EQ(host->map.GetComponentList().size(), 2u);
    // A new label is appended at the end of the component list, so the last entry is the one to
    // look at. The cast gives null if that entry is some other component.
    auto* label = dynamic_cast<canvas::CCompLabel*>(host->map.GetComponentList().back().get());
    ASSERT_NE(label, nullptr);
    // The reading of 60 lies above the threshold of 50, the same pair as in the second case of the
    // table.
    EXPECT_TRUE(label->IsAlarm());
    EXPECT_EQ(label->GetValueType(), 30);
    EXPECT_EQ(label->GetTexts().front(), "IP SLA probe1, 10.9.9.9");
    centre->RemoveIpSlaLabels(&sla);
    // Removing marks the label as deleted but leaves the object in place, which is why the pointer
    // can still be read here.
    EXPECT_TRUE(label->IsDeleted());
}

// The results fall into three groups: -1 when there is no path or the file does not open, 0 when
// it opens and no page was asked for, and 1 when it opens but the page can not be shown. A null
// and an empty page name both mean no page.
TEST_F(GuiCenterTest, OpeningAFileAtAPage) {
    EXPECT_EQ(centre->OpenMapFileAtPage(nullptr, "Overview"), -1);
    EXPECT_EQ(centre->OpenMapFileAtPage("", "Overview"), -1);
    EXPECT_EQ(centre->OpenMapFileAtPage("/maps/a.map", nullptr), 0);
    EXPECT_EQ(centre->OpenMapFileAtPage("/maps/a.map", ""), 0);
    // The opened view is no live window here, so the page can not be shown.
    EXPECT_EQ(centre->OpenMapFileAtPage("/maps/a.vsd", "Missing"), 1);
    host->opened = false;
    EXPECT_EQ(centre->OpenMapFileAtPage("/maps/a.map", "Overview"), -1);
    EXPECT_EQ(centre->OpenVisioFile("/nowhere/a.vsd", "", true), -1);
}

TEST_F(GuiCenterTest, EnvironmentQuestions) {
    EXPECT_FALSE(centre->CanAddToRecentFiles(nullptr));
    EXPECT_FALSE(centre->CanAddToRecentFiles("/tmp/maps/x.map"));
    EXPECT_TRUE(centre->CanAddToRecentFiles("/home/user/maps/x.map"));

    // The product id comes from the update settings, else the build's own.
    EXPECT_EQ(centre->GetCurrentProductId(), GuiCenterImpl::kDefaultProductId);
    const auto file = QVFileSystem::GetCurrentUserFolder() / "updateParams.ini";
    // The settings are written after the id has been asked for once, and the same centre must then
    // answer 7. The default from the first call may therefore not be kept as the final answer.
    ASSERT_TRUE(WriteFileAtomic(file, "[versionManager]\nCurProductID=7\n"));
    EXPECT_EQ(centre->GetCurrentProductId(), 7);

    std::vector<int> types;
    EXPECT_EQ(centre->GetDeviceTypeList(types), 14);
    EXPECT_EQ(types.front(), 2009);
    EXPECT_EQ(types.back(), 2999);

    // A server without an address gives the loopback address; the id is the
    // 32-bit sum of address, port and value, wrapping. (No name lookup here:
    // tests do not depend on the network.)
    CGlobalSet::SetSvrIP("");
    CGlobalSet::SetServPort(8080);
    QVGuid2 id;
    std::string address;
    // The value starts at -1 so that the expected 0 has to come from the call.
    int port = 0, value = -1;
    EXPECT_TRUE(centre->GetServerEndpoint(id, address, port, value));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(id.GetValue(), 0x7F000001u + 8080u);
    CGlobalSet::SetSvrIP("255.255.255.255");
    EXPECT_TRUE(centre->GetServerEndpoint(id, address, port, value));
    EXPECT_EQ(id.GetValue(), 8079u) << "the sum wraps at 32 bits, the high half stays 0";
    // The address is a process-wide setting, so it is emptied again for the tests that follow.
    CGlobalSet::SetSvrIP("");
}

// A session opens every level, whatever the account's own levels; without
// one the level check refuses and a protected level asks for the password.
TEST_F(GuiCenterTest, PrivilegesFollowTheSession) {
    std::string message;
    EXPECT_FALSE(centre->IsLevelAllowed(3)); // no session at all
    EXPECT_FALSE(centre->CheckOperationPrivilege(5, message));
    EXPECT_EQ(message, GuiCenterImpl::kPrivilegeRefusal);
    // Level 0 is not protected: it passes without a session and before any answer to a password
    // dialog has been set up.
    EXPECT_TRUE(centre->CheckAdminPassword(0));
    {
        // The answerer lives in this inner scope only, so nothing is left to answer a password
        // dialog in the session part below. One dialog seen means that a cancelled prompt is not
        // repeated.
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgAdminPassword", [](win32::ModalContext& dlg) { dlg.End(IDCANCEL); });
        EXPECT_FALSE(centre->CheckAdminPassword(4));
        EXPECT_EQ(answers.Seen().size(), 1u);
    }

    session::QVAccessToken token;
    host->token = &token;
    // The account holds level 3 alone, so levels 5 and 13 in the loop pass because of the session,
    // not because of the account.
    UserController::Instance()->SetServerAccount("ann", {3});
    // The refusal above left its text in message. It is cleared so that the last check shows that
    // granted requests write nothing.
    message.clear();
    for (int level : {3, 5, 13}) {
        EXPECT_TRUE(centre->IsLevelAllowed(level)) << level;
        EXPECT_TRUE(centre->CheckOperationPrivilege(level, message)) << level;
        EXPECT_TRUE(centre->CheckAdminPassword(level)) << level;
    }
    EXPECT_TRUE(message.empty());
}

// Before start-up installs the program's host, an outside module that asks
// the centre gets the empty answer of each operation, not a crash.
TEST_F(GuiCenterTest, WithoutAHostEveryAnswerIsEmpty) {
    auto bare = std::make_unique<GuiCenterImpl>();
    ASSERT_FALSE(bare->HasHost());
    // Both ends of this link are filled in, so the refusals below come from the missing host and
    // not from the filter for unusable items.
    GuiL2LinkItem item;
    item.deviceType1 = 2001;
    item.deviceType2 = 2001;
    item.text1 = "HQ-ACC1";
    item.text2 = "Gi1/1/1";
    item.text3 = "HQ-DIST1";
    item.text4 = "Gi1/0/10";
    EXPECT_FALSE(bare->DrawL2Relations({item}, false, 0, 0));
    EXPECT_FALSE(bare->DrawL2Relations({item}, true, 0, 0));
    EXPECT_EQ(bare->GetMapDataFolderPath(), "");
    EXPECT_EQ(bare->GetMasterMapDeviceConfigPath("HQ-R1"), "");
    EXPECT_EQ(bare->GetActiveMapDeviceConfigPath("HQ-R1"), "");
    // With no map to ask about, the id is -1, not 0.
    EXPECT_EQ(bare->GetActiveMapGuid(), QVGuid2(std::int64_t(-1)));
    std::string name, head;
    EXPECT_FALSE(bare->GetMapZipPath(name, head));
    // These two calls return nothing to check; the test requires just that they come back without
    // a host.
    bare->SaveDeviceConfigsToMap({"HQ-R1"}, false, true, true, true);
    bare->SaveWorkspaceDataToMap(0, 0, true, true);
    EXPECT_FALSE(bare->MapDevices({"HQ-R1"}, false));
    EXPECT_EQ(bare->GetActiveTopologyView(true, true), nullptr);
    // The server's endpoint comes from the settings, host or none.
    CGlobalSet::SetSvrIP("");
    CGlobalSet::SetServPort(8080);
    QVGuid2 id;
    std::string address;
    int port = 0, value = -1;
    EXPECT_TRUE(bare->GetServerEndpoint(id, address, port, value));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(id.GetValue(), 0x7F000001u + 8080u);
}

TEST_F(GuiCenterTest, DeletedDevicesLeaveTheWorkspaceGroups) {
    std::vector<std::string> none;
    // The event goes through the dispatcher and not through a call on the centre, so this also
    // shows that the centre listens from its construction on. The deleted names travel as a
    // pointer to a vector of strings, so a sender has to pass exactly that type.
    EventDispatcher::Instance()->DoAfter(GuiCenterImpl::kEventDevicesChanged,
                                         GuiCenterImpl::kCodeDevicesDeleted, nullptr, &none);
    EXPECT_TRUE(host->removed.empty());
    std::vector<std::string> names{"HQ-R1", "BR-R2"};
    EventDispatcher::Instance()->DoAfter(GuiCenterImpl::kEventDevicesChanged,
                                         GuiCenterImpl::kCodeDevicesDeleted, nullptr, &names);
    EXPECT_EQ(host->removed, names);
}

namespace {

// Writes each call into a log owned by PaneHost, which lets the test check the order of the calls
// as well as their number. The log is held by reference, so the host must live as long as the
// pane.
class FakePane : public centres::IValidateMapPane {
public:
    explicit FakePane(std::vector<std::string>& log) : m_log(log) {}
    void SetView(CView* view) override {
        m_view = view;
        m_log.push_back(view ? "view" : "no view");
    }
    CView* GetShownView() const override { return m_view; }
    void Refresh(bool flag) override { m_log.push_back(flag ? "refresh" : "refresh quietly"); }
    void SetLockState(bool locked) override { m_log.push_back(locked ? "locked" : "unlocked"); }
    CWnd* GetPaneWindow(CWnd*) override { return nullptr; }

private:
    std::vector<std::string>& m_log;
    CView* m_view = nullptr;
};

class PaneHost : public FakeHost {
public:
    // Each call makes a new pane and the host keeps no pointer to it; the panes share the host's
    // log.
    centres::IValidateMapPane* CreateValidateMapPane() override { return new FakePane(log); }
    void SetDockingPaneTitle(void* pane, const std::string& title) override { titles.push_back(title); }
    std::string GetValidateMapTitle(CView*) override { return "WAN"; }
    std::vector<std::string> log, titles;
};

// Plays a frame with a single pane, number 291, whose whole state is the flag open.
class FramePanes : public centres::testing::RecordingReceiverHost {
public:
    explicit FramePanes(CWnd* frame) : m_frame(frame) {}
    CWnd* GetFrame() override { return m_frame; }
    // Stores the comparison and returns it: 291 opens the pane and gives true, while any other
    // number gives false and also leaves the pane closed.
    bool ShowPane(int id) override { return open = id == 291; }
    // Clears the flag and returns the opposite of what was stored, so the result is true for every
    // number.
    bool ClosePane(int id) override { return !(open = false); }
    bool IsPaneOpen(int id) override { return open && id == 291; }
    // The address of this object stands in for the pane: a non-null token while it is open and
    // null otherwise.
    void* GetPane(int id) override { return id == 291 && open ? this : nullptr; }
    bool open = false;

private:
    CWnd* m_frame;
};

} // namespace

TEST_F(GuiCenterTest, TheValidateMapPaneIsDrivenThroughTheMessageReceiver) {
    auto paneHost = std::make_shared<PaneHost>();
    paneHost->main = frame;
    // The new host replaces the fixture's FakeHost in the centre. Its main window was set first,
    // so the centre finds the frame from its first call.
    centre->SetHost(paneHost);
    auto panes = std::make_shared<FramePanes>(frame);
    CMessageReceiverImpl receiver(panes);
    // The receiver has to be registered before the centre is used, because the pane requests reach
    // the frame through it. A result of 0 means it was accepted.
    ASSERT_EQ(MessageDispatcher::Instance()->Register(&receiver), 0);

    EXPECT_FALSE(centre->IsValidateMapPaneOpen());
    EXPECT_FALSE(centre->OpenValidateMapPane(nullptr, true)); // no view: the pane closes again
    EXPECT_FALSE(panes->open);
    EXPECT_TRUE(centre->OpenValidateMapPane(FakeView(1), true));
    EXPECT_TRUE(centre->IsValidateMapPaneOpen());
    EXPECT_EQ(paneHost->titles.back(), "Validate Map: WAN");
    centre->SetValidateMapLockState(true);
    // The whole log is compared, so it also shows that the earlier attempt without a view left no
    // entry, not even "no view".
    EXPECT_EQ(paneHost->log, (std::vector<std::string>{"view", "refresh", "locked"}));
    EXPECT_TRUE(centre->CloseValidateMapPane());
    EXPECT_FALSE(centre->IsValidateMapPaneOpen());
    // The dispatcher was given the address of a local object, so it is taken out before that
    // object goes out of scope.
    MessageDispatcher::Instance()->UnRegister(receiver.GetID());
}

// Outside a shared workspace both changes succeed at once and no request is made, even for an
// empty driver. In a shared one the arguments decide first: a count of 0 is refused and an empty
// set to delete succeeds, both without a request.
TEST(DriverCallback, DriverChangesReachTheServerOnlyInASharedWorkspace) {
    std::vector<std::string> requests;
    // The hook takes the place of the server: it notes the operation and answers yes. It holds
    // requests by reference, so it must be removed before this test returns.
    DriverbaseCallBack::SetRequestHook(
        [&](const std::string& op, const std::vector<std::string>&, bool& answer) {
            requests.push_back(op);
            answer = true;
            return true;
        });
    auto* callback = DriverbaseCallBack::Create();
    QVEnvironment::Instance()->SetShareWorkspace(false);
    EXPECT_TRUE(callback->UpsertDrivers("", 0));
    EXPECT_TRUE(callback->DeleteDrivers({"a"}));
    EXPECT_TRUE(requests.empty());

    QVEnvironment::Instance()->SetShareWorkspace(true);
    EXPECT_FALSE(callback->UpsertDrivers("driver", 0));
    EXPECT_TRUE(callback->DeleteDrivers({}));
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(callback->UpsertDrivers("driver", 1));
    EXPECT_TRUE(callback->DeleteDrivers({"a", "b"}));
    EXPECT_EQ(requests, (std::vector<std::string>{"UpsertDrivers", "DeleteDrivers"}));
    // Without a workspace there are no vendor-model rows to change.
    EXPECT_TRUE(callback->SetVendorModelDriver("nobody-uses-this", "x"));

    // The workspace flag and the hook both outlive the test, so both are set back.
    QVEnvironment::Instance()->SetShareWorkspace(false);
    DriverbaseCallBack::SetRequestHook(nullptr);
    callback->Release();
}

namespace {

// Counts its releases in a variable of the test, which can still be read once the object is gone.
// The private destructor leaves Release as the way to end it from outside, so it has to be created
// with new.
class CountedCallBack final : public IDriverbaseCallBack {
public:
    explicit CountedCallBack(int& released) : m_released(released) {}
    void Release() override {
        // Counting comes before the delete, since m_released may not be touched once the object is
        // gone.
        ++m_released;
        delete this;
    }
    bool IsDriverInUse(const std::string&) override { return false; }
    std::string GetAccountText() override { return {}; }
    bool UpsertDrivers(const std::string&, int) override { return false; }
    bool DeleteDrivers(const std::set<std::string>&) override { return false; }
    bool SetVendorModelDriver(const std::string&, const std::string&) override { return false; }

private:
    ~CountedCallBack() = default;
    int& m_released;
};

} // namespace

// The driver centre owns the callback it is handed and ends it exactly once.
TEST(DriverCallback, TheDriverCentreOwnsAndReleasesItsCallback) {
    int first = 0, second = 0;
    DriverbaseCenter* centre = DriverbaseCenter::Instance();
    auto* a = new CountedCallBack(first);
    centre->SetCallback(a);
    // Releasing the old callback without comparing the pointers would leave the centre holding a
    // deleted object here.
    centre->SetCallback(a);
    EXPECT_EQ(first, 0) << "handing over the same callback again keeps it";
    centre->SetCallback(new CountedCallBack(second));
    EXPECT_EQ(first, 1) << "a replaced callback is released";
    // Shutting down releases the current callback and also clears the pointer. The later
    // SetCallback(nullptr) then finds nothing to release and second stays at 1.
    centre->OnDestroy();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(centre->GetCallback(), nullptr);
    centre->SetCallback(nullptr);
    EXPECT_EQ(second, 1);
}
