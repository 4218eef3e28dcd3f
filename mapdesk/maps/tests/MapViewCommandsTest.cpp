// The map view's map-level commands, the rules that enable its device and
// map commands, and its window duties, on a page of a sample map opened
// under a copy of the sample workspace: commands travel as WM_COMMAND to
// the page, enabling is asked through the frame as the command bars ask it.
#include "MapViewFixture.h"

#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/TaskLaunchRequest.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CMapEditCtrl.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/AtomicFile.h"
#include "corelib/CConf.h"
#include "corelib/CHostName.h"
#include "corelib/MessageDispatcher.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CWinApp.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <optional>

using namespace maptest;
using canvas::CNetMap;

namespace {

// Records what an update handler decides instead of changing a menu item or button. Both fields
// stay empty until their setter runs, so a test can tell a command that was switched off from one
// whose handler gave no answer.
class StateCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { this->check = check; }
    std::optional<BOOL> enabled;
    std::optional<int> check;
};

// Sends the update request through the frame, so the routing down to the page is tested along with
// the rule. A missing handler is reported without stopping the test, and the result then has no
// enabled value; callers that dereference it directly rely on the handler having called Enable.
StateCmdUI Ask(CFrameWnd& frame, UINT id) {
    StateCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << "no update handler for " << id;
    return ui;
}

// A component kind the drawing library puts on maps that carry analysis
// targets (paths, route-propagation icons).
class TargetComp : public canvas::CCompBase {
public:
    // The base type is a parameter so that one class can stand for both target kinds used below,
    // kBasePath and kBasePropagation.
    TargetComp(std::uint16_t baseType, const std::string& name) : CCompBase(baseType, 62) { SetName(name); }
    std::unique_ptr<canvas::CDrawObject> Clone() const override {
        return std::make_unique<TargetComp>(*this);
    }
};

// Plays the launcher of analysis tasks: keeps what each request asked for.
class TaskReceiver : public MessageReceiver {
public:
    // Registers on construction, so a test must create the receiver before it sends the command
    // whose request it wants to see.
    TaskReceiver() : MessageReceiver(0x7A5C0DE) { MessageDispatcher::Instance()->Register(this); }
    // Returns false for other messages, which leaves them unhandled here. The request arrives as a
    // pointer in wParam and is copied, because the tests read it after the command has returned;
    // lParam is kept as a bare pointer, just for comparing identity.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
        if (message != mapcommands::kMsgTaskLaunchRequest)
            return false;
        requests.push_back(*reinterpret_cast<const mapcommands::TaskLaunchRequest*>(wParam));
        networks.push_back(reinterpret_cast<void*>(lParam));
        return true;
    }
    std::vector<mapcommands::TaskLaunchRequest> requests;
    std::vector<void*> networks;
};

// A main window whose View command of the Workspace pane toggles the pane,
// as the program's main frame does.
class PaneFrame : public CFrameWnd {
public:
    void OnViewWorkspacePane() {
        open = !open;
        ++toggles;
    }
    // The check mark mirrors the pane's state, so a sender can ask whether the pane is open before
    // it sends a command that would flip it.
    void OnUpdateViewWorkspacePane(CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(open ? 1 : 0);
    }
    bool open = false;
    // Counts the flips because open alone cannot tell no toggle from two.
    int toggles = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
ON_COMMAND(CTopologyView::kCmdViewWorkspacePane, &PaneFrame::OnViewWorkspacePane)
ON_UPDATE_COMMAND_UI(CTopologyView::kCmdViewWorkspacePane, &PaneFrame::OnUpdateViewWorkspacePane)
END_MESSAGE_MAP()

// A map frame that keeps the pane commands it is sent.
class NoteFrame : public CFrameWnd {
public:
    void OnMapNotePane() { ++notePaneCommands; }
    int notePaneCommands = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NoteFrame, CFrameWnd)
ON_COMMAND(mapcommands::ID_FRAME_MAP_NOTE_PANE, &NoteFrame::OnMapNotePane)
END_MESSAGE_MAP()

// Message boxes with their caption and flags.
struct Box {
    // The order of the fields matters: RecordBoxes fills them by position from text, caption and
    // flags.
    std::string text, caption;
    UINT flags;
};

// Leaves the workspace closed at set-up, since several tests need a map without one or check what
// changes when it opens. Tests that want it call OpenWorkspace themselves.
class MapCommandsTest : public MapViewTest {
protected:
    // Also runs after tests that closed the workspace themselves or did not open one. The
    // workspace goes first, while the map windows are still open; the base class then closes those
    // windows.
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        MapViewTest::TearDown();
    }

    // Works on a copy under the test's home folder, so devices added by a test do not reach the
    // sample. A failed ASSERT here leaves just this helper; the calling test carries on.
    void OpenWorkspace() {
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        ASSERT_NE(Topo(), nullptr);
    }
    static GlobalDevstock* Topo() { return GetCurrentGlobalDevstock(false); }

    // The returned reference stays good when a test opens a second map, because the fixture keeps
    // its windows in a deque. A failed open is reported, but the window is still returned.
    MapWindow& OpenMap(const std::string& sample) {
        MapWindow& w = Open(SamplePackage(sample));
        EXPECT_TRUE(w.opened);
        return w;
    }

    // A missing device is recorded as a failure and null is returned. Passed on to Select, that
    // null would leave nothing selected.
    static canvas::CCompDevice* Device(CNetMap& map, const std::string& name) {
        canvas::CCompDevice* dev = map.GetMapCompFinder().FindDevice(name);
        EXPECT_NE(dev, nullptr) << name;
        return dev;
    }
    // Puts a router on the map alone; the workspace is not touched. Whether the commands see it as
    // a workspace device then depends on its name: HQ-ODD1 is added to the workspace by the test
    // that uses it, NOT-IN-WORKSPACE is not. The map takes ownership and the returned pointer is
    // borrowed.
    static canvas::CCompDevice* AddDevice(CNetMap& map, const std::string& name) {
        auto dev = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        dev->SetName(name);
        dev->SetRect(QRect(40, 40, 40, 40));
        return static_cast<canvas::CCompDevice*>(map.AddComponent(std::move(dev)));
    }
    // Takes the first link that is not marked deleted, as deleted components stay in the list.
    // Which link it is does not matter to the tests.
    static canvas::CCompBase* AnyLink(CNetMap& map) {
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink)
                return c.get();
        ADD_FAILURE() << "the sample map has no link";
        return nullptr;
    }
    // Replaces the selection, and null just clears it. SetObjectSelect by itself adds to the
    // selection, which tests use afterwards to select several components.
    static void Select(CTopologyView& view, canvas::CCompBase* comp) {
        canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
        edit.SelectClear();
        if (comp)
            edit.SetObjectSelect(comp);
    }

    // Keeps caption and flags besides the text, and answers OK so that the command can finish.
    // Other kinds of dialog are declined with false. The vector is captured by reference and must
    // outlive the last box shown.
    static void RecordBoxes(testsupport::ModalAnswerers& answers, std::vector<Box>& boxes) {
        answers.Add([&boxes](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox)
                return false;
            boxes.push_back({m.Text(), m.Caption(), m.Flags()});
            m.End(IDOK);
            return true;
        });
    }
};

} // namespace

// ---- command enabling ------------------------------------------------------------

TEST_F(MapCommandsTest, DeviceAndMapCommandsFollowTheWorkspaceTheSelectionAndTheDeviceType) {
    // Keys of the selection map built below. A new value needs an entry there, since looking up a
    // missing key yields null and would quietly test an empty selection.
    enum Sel { Nothing, Router, Pc, Stranger, Link, PortLabel, Unclassified };
    struct Case {
        const char* what;
        bool workspace;
        Sel sel;
        UINT id;
        bool enabled;
    };
    // Rows for one command differ in a single condition where possible, so a failure points at the
    // rule that broke. For 33055, a router under a workspace gives true; closing the workspace, or
    // selecting an end system, a link or nothing, gives false.
    const Case cases[] = {
        // The device rule: workspace, topology, a device it knows, the command test.
        {"show config on a router", true, Router, 33055, true},
        {"show config on an end system (no such action)", true, Pc, 33055, false},
        {"show config without a workspace", false, Router, 33055, false},
        {"show config on a device the workspace lacks", true, Stranger, 33055, false},
        {"show config on a link", true, Link, 33055, false},
        {"show config with nothing selected", true, Nothing, 33055, false},
        {"an end-system action on an end system", true, Pc, 33047, true},
        {"an end-system action without a workspace", false, Pc, 33047, false},
        {"ping unknown device on a router", true, Router, 33152, true},
        {"ping unknown device on an end system", true, Pc, 33152, false},
        {"34357 on a router", true, Router, 34357, true},
        {"33046 on a device the workspace lacks", true, Stranger, 33046, false},
        // Membership of the workspace.
        {"locate a router", true, Router, 1433, true},
        {"locate an end system", true, Pc, 1433, true},
        {"locate a device the workspace lacks", true, Stranger, 1433, false},
        {"locate a link", true, Link, 1433, false},
        {"locate without a workspace", false, Router, 1433, false},
        {"workspace device, a router", true, Router, 33054, true},
        {"workspace device, unclassified", true, Unclassified, 33054, false},
        {"workspace device, without a workspace", false, Router, 33054, false},
        {"394 on an end system", true, Pc, 394, true},
        {"33716 on a link", true, Link, 33716, false},
        // IP accounting: a port label needs no workspace device.
        {"accounting on a port label", true, PortLabel, 33718, true},
        {"accounting on an end system", true, Pc, 33718, true},
        {"accounting on a device the workspace lacks", true, Stranger, 33718, false},
        {"accounting on a port label without a workspace", false, PortLabel, 33718, false},
        // Configuration file of the map package or of the workspace.
        {"map config of a router", true, Router, 33052, true},
        {"map config of an end system", true, Pc, 33052, false},
        {"map config of a device the workspace lacks", true, Stranger, 33052, false},
        // Map rules.
        {"auto link on a layer-3 map", true, Nothing, 32887, true},
        {"auto link without a topology", false, Nothing, 32887, false},
        {"auto layout without a workspace", false, Nothing, 33511, true},
        {"project pane under a workspace", true, Nothing, 33119, true},
        {"project pane without a workspace", false, Nothing, 33119, false},
        {"map tips without a workspace", false, Nothing, 33536, true},
        // The base view's rules.
        {"33840 under a workspace", true, Nothing, 33840, true},
        {"33840 without a workspace", false, Nothing, 33840, false},
        {"33150 on a layer-3 map", true, Nothing, 33150, true},
        {"33108 without a workspace", false, Nothing, 33108, false},
        {"34447 under a workspace", true, Nothing, 34447, true},
    };

    OpenWorkspace();
    // A workspace device of the unclassified kind.
    TopoDevice odd;
    // The same name goes on the map further down, so 33054 meets a device that the workspace does
    // contain and must be refused because of its type, not because it is missing.
    odd.name = "HQ-ODD1";
    odd.mainType = odd.subType = 1021;
    ASSERT_TRUE(Topo()->AddDevice(odd));
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    auto* label = static_cast<canvas::CCompLabel*>(map.AddComponent(std::make_unique<canvas::CCompLabel>()));
    // An owner unknown to the workspace shows that 33718 accepts the label without looking for its
    // device. A device component the workspace lacks is refused by the same command.
    label->SetOwnerName("NOT-A-WORKSPACE-SWITCH");
    label->SetValueType(9);
    // The components belong to the map, so these pointers remain usable after the workspace is
    // closed for the second pass.
    std::map<Sel, canvas::CCompBase*> selection = {
        {Nothing, nullptr},
        {Router, Device(map, "HQ-INET-R1")},
        {Pc, Device(map, "HQ-PC1")},
        {Stranger, AddDevice(map, "NOT-IN-WORKSPACE")},
        {Link, AnyLink(map)},
        {PortLabel, label},
        {Unclassified, AddDevice(map, "HQ-ODD1")},
    };

    // The pass with the workspace comes first because the loop closes it and does not open it
    // again. A row runs in exactly one of the two passes.
    for (bool workspace : {true, false}) {
        if (!workspace)
            QVRootImpl::Instance()->CloseCurrentBaseline();
        for (const Case& c : cases) {
            if (c.workspace != workspace)
                continue;
            Select(view, selection[c.sel]);
            const StateCmdUI ui = Ask(*w.frame, c.id);
            // Must stop the test here, as the next line dereferences the value.
            ASSERT_TRUE(ui.enabled.has_value()) << c.what;
            EXPECT_EQ(*ui.enabled, c.enabled) << c.what;
            // 33536 is the map tips toggle and does carry a check mark, which has a test of its
            // own.
            if (c.id != 33536) {
                EXPECT_FALSE(ui.check.has_value()) << c.what << ": no check mark";
            }
        }
    }
}

TEST_F(MapCommandsTest, AutoLinkAndTheLayerThreeRuleAreOffOnALayerTwoMap) {
    OpenWorkspace();
    MapWindow& w = OpenMap("Branch Access");
    // Without this check the refusals below could come from opening a map of another type. 33511
    // stays on, which shows that the layer rule does not switch off the map commands as a whole.
    ASSERT_EQ(w.Map()->GetNetMapType(), canvas::kMapL2);
    EXPECT_FALSE(*Ask(*w.frame, 32887).enabled);
    EXPECT_FALSE(*Ask(*w.frame, 33150).enabled);
    EXPECT_FALSE(*Ask(*w.frame, 32912).enabled);
    EXPECT_TRUE(*Ask(*w.frame, 33511).enabled);
}

// The package keeps the configuration files its devices were drawn with.
TEST_F(MapCommandsTest, MapConfigFileCommandIsOnForAForeignDeviceWhosePackageCarriesItsFile) {
    OpenWorkspace();
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    // The slash would split a path and the colon is not allowed in Windows file names, so the
    // device's file can be found just under the transformed name.
    const std::string host = "ISP/EDGE:1";
    Select(view, AddDevice(map, host));
    EXPECT_FALSE(*Ask(*w.frame, 33052).enabled);

    const canvas::CDGraphFileSystem files(map.GetFullName());
    const fs::path config =
        files.GetSub_ConfigFolder(true) / (CHostName::TransformHostName(host) + ".config");
    // Confirms that the transformed name added no folder level: the file must lie directly in the
    // configuration folder.
    ASSERT_EQ(config.parent_path(), files.GetSub_ConfigFolder(false));
    ASSERT_TRUE(WriteFileAtomic(config, "hostname edge\n"));
    EXPECT_TRUE(*Ask(*w.frame, 33052).enabled);
    // An end system of the workspace is shown from the package as well.
    Select(view, Device(map, "HQ-PC1"));
    // Being a workspace device is not enough for an end system; the command turns on once
    // HQ-PC1.config exists in the package.
    EXPECT_FALSE(*Ask(*w.frame, 33052).enabled);
    ASSERT_TRUE(WriteFileAtomic(files.GetSub_ConfigFolder(false) / "HQ-PC1.config", "pc\n"));
    EXPECT_TRUE(*Ask(*w.frame, 33052).enabled);

    // Without a workspace the package's file does not count.
    QVRootImpl::Instance()->CloseCurrentBaseline();
    // The end system is still selected and its file is still there, so closing the workspace is
    // the sole change that can turn the command off.
    EXPECT_FALSE(*Ask(*w.frame, 33052).enabled);
}

TEST_F(MapCommandsTest, LockCheckFollowsTheMapAndTargetsGetTheirEnablingTests) {
    OpenWorkspace();
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    // Comparing the optional itself also catches a handler that sets no check, since an empty
    // optional does not equal 0.
    EXPECT_EQ(Ask(*w.frame, 34224).check, 0);
    map.Lock();
    EXPECT_EQ(Ask(*w.frame, 34224).check, 1);
    map.Unlock();
    EXPECT_EQ(Ask(*w.frame, 34224).check, 0);

    struct Case {
        const char* what;
        canvas::CCompBase* sel;
        // network is the expected result of both network device tests, l2Action that of the device
        // action test and single that of the single-device test. The end system separates them:
        // false, false, true.
        bool network, l2Action, single;
    };
    canvas::CCompDevice* pc = Device(map, "HQ-PC1");
    const Case cases[] = {
        {"a router", Device(map, "HQ-CORE1"), true, true, true},
        {"an end system", pc, false, false, true},
        {"a router the workspace lacks", AddDevice(map, "NOT-IN-WORKSPACE"), true, true, true},
        {"a link", AnyLink(map), false, false, false},
        {"nothing", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        Select(view, c.sel);
        StateCmdUI network, l2, action, single;
        // These tests are called on the view directly, not routed through the frame by a command
        // number.
        view.UpdateCmdUINetworkDevice(&network);
        view.UpdateCmdUINetworkDeviceL2(&l2);
        view.UpdateCmdUIDeviceAction(&action);
        view.UpdateCmdUISingleDeviceAction(&single);
        EXPECT_EQ(*network.enabled, c.network) << c.what;
        EXPECT_EQ(*l2.enabled, c.network) << c.what;
        EXPECT_EQ(*action.enabled, c.l2Action) << c.what;
        EXPECT_EQ(*single.enabled, c.single) << c.what;
    }
    // One device at a time for the single-device actions.
    Select(view, pc);
    // Adds to the selection without clearing it. HQ-PC1 alone gave true in the table; together
    // with HQ-PC2 the answer must be false.
    view.GetMapEditCtrl()->SetObjectSelect(Device(map, "HQ-PC2"));
    StateCmdUI single;
    view.UpdateCmdUISingleDeviceAction(&single);
    EXPECT_FALSE(*single.enabled);
}

// ---- map tips ----------------------------------------------------------------------

TEST_F(MapCommandsTest, MapTipsToggleIsStoredForTheUserAndTwoTogglesRestoreTheStoredValue) {
    {
        // The stored value has to be in place before the map opens, because a view takes its
        // starting state from it. Writing 0 first also makes the test independent of the default.
        CConf settings("canvas.ini");
        ASSERT_TRUE(settings.SetValue("DGraph", "ShowTip", 0));
    }
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    EXPECT_FALSE(view.IsTipEnabled());
    EXPECT_EQ(Ask(*w.frame, 33536).check, 0);

    view.SendMessage(WM_COMMAND, CTopologyView::kCmdToggleMapTips, 0);
    EXPECT_TRUE(view.IsTipEnabled());
    EXPECT_EQ(Ask(*w.frame, 33536).check, 1);
    // A fresh settings object with false as its default can return true just from the stored
    // value, not from the view's own state.
    EXPECT_TRUE(CConf("canvas.ini").GetBoolValue("DGraph", "ShowTip", false));
    // Another map opened now starts with the tips on.
    MapWindow& other = OpenMap("Sample Network");
    EXPECT_TRUE(other.Page()->IsTipEnabled());

    view.SendMessage(WM_COMMAND, CTopologyView::kCmdToggleMapTips, 0);
    EXPECT_FALSE(view.IsTipEnabled());
    EXPECT_EQ(Ask(*w.frame, 33536).check, 0);
    // Compares the stored text, so a value that was removed instead of written back as 0 does not
    // pass as off.
    EXPECT_EQ(CConf("canvas.ini").GetStringValue("DGraph", "ShowTip"), "0");
}

// ---- map-level commands -------------------------------------------------------------

TEST_F(MapCommandsTest, AnalysisCommandsRefuseAMapWithoutTargets) {
    OpenWorkspace();
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    // A device is selected so that the refusal can be put down to the missing targets and not to
    // an empty selection.
    Select(view, Device(*w.Map(), "HQ-CORE1"));
    TaskReceiver receiver;
    for (UINT id : {33564u, 33565u, 33570u}) {
        // A new answerer and list for each command, so the comparison below also proves that the
        // command showed exactly one box.
        testsupport::ModalAnswerers answers;
        std::vector<std::string> texts;
        answers.RecordMessageBoxes(texts);
        view.SendMessage(WM_COMMAND, id, 0);
        EXPECT_EQ(texts, std::vector<std::string>{"There is no target in the D-graph."}) << id;
    }
    EXPECT_TRUE(receiver.requests.empty());
}

TEST_F(MapCommandsTest, AnalysisCommandsAskForATaskOnTheMapsTargetsAndDevices) {
    OpenWorkspace();
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    map.AddComponent(std::make_unique<TargetComp>(canvas::kBasePath, "Path A"));
    map.AddComponent(std::make_unique<TargetComp>(canvas::kBasePropagation, "Propagation B"));
    // Marked deleted but still in the component list; the expected path targets hold just Path A,
    // so the command has to skip it.
    map.AddComponent(std::make_unique<TargetComp>(canvas::kBasePath, "Gone"))->SetDeleted(true);
    Select(view, Device(map, "HQ-CORE1"));
    // The link sits between two devices in the selection and must be left out: the expected device
    // list is HQ-CORE1 followed by HQ-FW1.
    view.GetMapEditCtrl()->SetObjectSelect(AnyLink(map));
    view.GetMapEditCtrl()->SetObjectSelect(Device(map, "HQ-FW1"));
    TaskReceiver receiver;

    // The order fixes the indexes used below: 33565, which takes the selected devices, becomes
    // request 0, and 33564, which takes the devices of the whole map, becomes request 1.
    view.SendMessage(WM_COMMAND, 33565, 0);
    view.SendMessage(WM_COMMAND, 33564, 0);
    ASSERT_EQ(receiver.requests.size(), 2u);
    const mapcommands::TaskLaunchRequest& selected = receiver.requests[0];
    EXPECT_EQ(selected.taskName, map.GetName() + ".Task");
    EXPECT_EQ(selected.params.at(0), std::vector<std::string>{"Path A"});
    EXPECT_EQ(selected.params.at(1), std::vector<std::string>{"Propagation B"});
    EXPECT_EQ(selected.params.at(2), (std::vector<std::string>{"HQ-CORE1", "HQ-FW1"}));
    MapOpContext context;
    view.GetMapOpContext(&context);
    EXPECT_EQ(receiver.networks[0], context.pDocument);
    // Rules out that the comparison above held because both pointers were null.
    EXPECT_NE(receiver.networks[0], nullptr);

    // Collects the expected devices in component order, without deleted ones. The vectors are
    // compared element by element, so the command must keep that order too.
    std::vector<std::string> all;
    for (const auto& c : map.GetComponentList())
        if (auto* dev = dynamic_cast<canvas::CCompDevice*>(c.get()); dev && !dev->IsDeleted())
            all.push_back(dev->GetDevNmgrID());
    EXPECT_EQ(receiver.requests[1].params.at(2), all);
    // Guards against two empty lists matching, and shows that 33564 did not stop at the two
    // selected devices.
    EXPECT_GT(all.size(), 10u);
}

TEST_F(MapCommandsTest, ProjectPaneIsShownOnceAndNeverToggledClosed) {
    CWinApp app("MapCommandsTest");
    auto* main = new PaneFrame;
    ASSERT_TRUE(main->LoadFrame(0));
    // The pane command has to reach the application's main window, which is a different frame from
    // the one holding the map.
    app.m_pMainWnd = main;
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();

    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProjectPane, 0);
    EXPECT_EQ(main->toggles, 0) << "no workspace network to show";
    OpenWorkspace();
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProjectPane, 0);
    EXPECT_TRUE(main->open);
    // A command passed on blindly would close the pane here. It must stay open with the toggle
    // count still at 1.
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProjectPane, 0);
    EXPECT_TRUE(main->open);
    EXPECT_EQ(main->toggles, 1);

    // Cleared before the window is destroyed, so the application object does not keep a pointer to
    // a frame that is gone.
    app.m_pMainWnd = nullptr;
    main->DestroyWindow();
    testsupport::PumpEvents();
}

TEST_F(MapCommandsTest, InstantMessagingIsRefusedWithAWarningAndTheMapStaysAsItWas) {
    MapWindow& w = OpenMap("HQ Campus");
    // The map is marked changed beforehand, so a command that saved it or reset the mark would be
    // noticed at the end.
    w.Map()->SetModified(true);
    testsupport::ModalAnswerers answers;
    std::vector<Box> boxes;
    RecordBoxes(answers, boxes);
    w.Page()->SendMessage(WM_COMMAND, CTopologyView::kCmdSendMapByIm, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "IM is not available now.");
    EXPECT_EQ(boxes[0].caption, "Warning");
    // The mask picks the icon out of the flags, so the buttons of the box do not affect the
    // comparison.
    EXPECT_EQ(boxes[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_TRUE(w.doc->IsModified());
}

TEST_F(MapCommandsTest, NetworkDocumentationAsksToSaveAChangedMapFirst) {
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    INetMapMediator* mediator = w.doc->GetNetMapMediator();
    ASSERT_NE(mediator, nullptr);
    // Both must be false at the start, or the first command would bring up a box and the silent
    // case would not be tested.
    ASSERT_FALSE(mediator->IsModified());
    ASSERT_FALSE(mediator->NeedSaveDialog());
    // A saved map asks nothing (an unanswered box would fail the test).
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdMapNetworkDocument, 0);

    w.Map()->SetModified(true);
    {
        testsupport::ModalAnswerers answers;
        // Spelled out here to pin the wording, while the second round uses the view's constant.
        // Each round has its own answerer, so a count of 1 belongs to that command alone.
        answers.AnswerMessageBox("You must save the current map before creating network documentation",
                                 IDCANCEL);
        view.SendMessage(WM_COMMAND, CTopologyView::kCmdMapNetworkDocument, 0);
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_TRUE(mediator->IsModified()) << "Cancel leaves the map unsaved";
    {
        testsupport::ModalAnswerers answers;
        answers.AnswerMessageBox(CTopologyView::kSaveBeforeDocument, IDOK);
        view.SendMessage(WM_COMMAND, CTopologyView::kCmdMapNetworkDocument, 0);
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_FALSE(mediator->IsModified());
}

TEST_F(MapCommandsTest, MapNoteCommandOpensTheFramesNotePaneThroughTheBarTarget) {
    auto* doc = new CTopologyDoc;
    // Keeps the document alive when its frame closes, so the test can delete it itself at the end.
    // The window is built by hand because the fixture's Open creates a plain CFrameWnd, which has
    // no handler for the note pane command.
    doc->m_bAutoDelete = FALSE;
    auto* frame = new NoteFrame;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CExcelTabView);
    ctx.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
    auto* tabs = dynamic_cast<CExcelTabView*>(doc->Views().front());
    ASSERT_TRUE(doc->OnOpenDocument(SamplePackage("HQ Campus").string().c_str()));
    frame->InitialUpdateFrame(doc, TRUE);
    testsupport::PumpEvents();
    auto* page = dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow());
    ASSERT_NE(page, nullptr);

    page->SendMessage(WM_COMMAND, CTopologyView::kCmdShowMapNote, 0);
    EXPECT_EQ(frame->notePaneCommands, 1);
    // The same command now enters at the frame, as a command bar would send it, and has to travel
    // to the page and back to the frame's handler, raising the count to 2.
    EXPECT_TRUE(frame->OnCmdMsg(CTopologyView::kCmdShowMapNote, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(frame->notePaneCommands, 2);
    // The consumed commands are answered and do nothing.
    for (UINT id : {33537u, 33786u, 33787u, 34020u})
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;

    // The frame and its views go first and pending events are handled before the document they
    // refer to is deleted.
    frame->DestroyWindow();
    testsupport::PumpEvents();
    delete doc;
}

// ---- window housekeeping -----------------------------------------------------------

TEST(MapZoomRate, TypedZoomTextsBetweenFiveAndFiveHundredPercentAreTaken) {
    // A rate of 0 means refused. Both limits are included: 5 and 500% are taken, 4 and 501% are
    // not. Reading starts at the first character and stops after the digits, so 75x gives 75 while
    // x150 gives 0.
    const struct {
        const char* text;
        int rate;
    } cases[] = {
        {"150%", 150}, {"150", 150}, {"5", 5},   {"500%", 500}, {"4", 0},    {"501%", 0}, {"0%", 0},
        {"", 0},       {"%", 0},     {"abc", 0}, {"x150", 0},   {"75x", 75}, {"-20%", 0}, {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTopologyView::ZoomRateOf(c.text), c.rate) << (c.text ? c.text : "(null)");
}

TEST_F(MapCommandsTest, ZoomBoxValueZoomsTheMapOrIsRefused) {
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    view.OnSetZoom(1.0);
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 80, 20), w.frame, CTopologyView::kCtrlZoomCombo));
    // Imitates the zoom box: the text is set first because the notification carries the control's
    // handle and number but no text, so the handler has to read it from the control.
    auto enter = [&](const char* text) {
        combo.SetWindowText(text);
        NMHDR hdr;
        hdr.hwndFrom = combo.m_hWnd;
        hdr.idFrom = CTopologyView::kCtrlZoomCombo;
        hdr.code = CTopologyView::kZoomValueEntered;
        w.frame->SendMessage(WM_NOTIFY, CTopologyView::kCtrlZoomCombo, reinterpret_cast<LPARAM>(&hdr));
    };

    enter("150%");
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.5);
    // Installed after the valid entry, so the four boxes counted below come from the four bad
    // texts. The zoom must still be 1.5 after them.
    testsupport::ModalAnswerers answers;
    std::vector<Box> boxes;
    RecordBoxes(answers, boxes);
    for (const char* bad : {"4", "501%", "", "zoom"})
        enter(bad);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.5);
    ASSERT_EQ(boxes.size(), 4u);
    for (const Box& b : boxes) {
        EXPECT_EQ(b.text, "Please input a valid zoom rate.(5%-500%)");
        EXPECT_EQ(b.caption, "Quorvane Ke Mapdesk");
        EXPECT_EQ(b.flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    enter("5");
    EXPECT_DOUBLE_EQ(view.GetZoom(), 0.05);
    // The combo box lives on the stack and its parent frame outlasts this test body, so its window
    // is destroyed before the object goes.
    combo.DestroyWindow();
}

TEST_F(MapCommandsTest, ScrollBarAllowanceIsZeroOnTheFirstQueryAndWithoutARangeToScroll) {
    MapWindow& w = OpenMap("HQ Campus");
    CTopologyView& view = *w.Page();
    EXPECT_EQ(view.GetChildFrame(), nullptr) << "a plain frame is no design-map frame";
    view.OnSetZoom(1.0);
    // Far larger than the 1000 by 700 frame, so there is a range to scroll, which is asserted
    // before the allowance is asked for.
    w.Map()->SetNetMapSize(QSize(3000, 2400));
    view.SyncScrollBar();
    testsupport::PumpEvents();
    auto* area = qobject_cast<QAbstractScrollArea*>(view.GetWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    // The order of these calls is part of the test: the first query gives 0 and the next one the
    // style's scroll bar width plus 2. A further query in between would use up the first answer.
    EXPECT_EQ(view.GetScrollBarAllowance(), 0);
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(view.GetScrollBarAllowance(), extent + 2);

    // Now the map fits the window, so the result drops back to 0 although this is not the first
    // query.
    w.Map()->SetNetMapSize(QSize(100, 100));
    view.SyncScrollBar();
    testsupport::PumpEvents();
    EXPECT_EQ(view.GetScrollBarAllowance(), 0);
}

// A window is normally sized before it is painted, and sizing sets the
// scroll area up; a paint that comes first must not leave it without one.
TEST_F(MapCommandsTest, AViewPaintedBeforeItsScrollSetUpGetsAThousandSquare) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0));
    auto* view = new CTopologyView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 500, 300), frame, 1));
    // Shows that creating the view has not set up its scroll area, so the size found after the
    // paint was put there by the paint.
    ASSERT_EQ(view->GetTotalSize(), CSize(0, 0));
    view->SendMessage(WM_PAINT);
    EXPECT_EQ(view->GetTotalSize(), CSize(1000, 1000));
    frame->DestroyWindow();
    testsupport::PumpEvents();
}
