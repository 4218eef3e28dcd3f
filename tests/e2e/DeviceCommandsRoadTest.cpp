// The device commands of a map as an engineer gives them in the running
// program: the Ctrl keys on one router, on three devices and on nothing;
// the commands that need a router; the device lists for the device centre;
// the Delete key on an end system, which asks and is one undo step; and a
// sub-type change from the device's menu, which changes the workspace and
// the symbol.
#include "ContextMenuRoad.h"
#include "MapRoad.h"

#include "centres/ContextHelper.h"
#include "corelib/QVDeviceFactory.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/DeviceContextMenu.h"
#include "outside/CallLog.h"

#include <map>

using namespace maproad;

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ",") + n;
    return text;
}

// The picture a device symbol shows.
int Shown(const CCompDevice& device) {
    return device.GetSymbolID() != 0 ? device.GetSymbolID() : device.GetType();
}

// What the live-access stand-in records for a device command.
std::string LiveCall(unsigned command, const std::string& device, int type) {
    return "SlapanelCenter::RunDeviceCommand " + std::to_string(command) + " device=" + device +
           " type=" + std::to_string(type);
}

class DeviceCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Popups choose `choose`; message boxes are recorded and answered
        // with the answer set for their text, else OK.
        AnswerMenusWith(choose);
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::MessageBox)
                return false;
            boxes.push_back(modal.Text());
            int answer = IDOK;
            for (const auto& [part, result] : replies)
                if (modal.Text().find(part) != std::string::npos)
                    answer = result;
            if (!modal.Press(answer))
                modal.End(answer);
            return true;
        });
        m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    CCompDevice* Device(const char* name) { return m.Map()->GetMapCompFinder().FindDevice(name); }
    void SelectOnly(std::initializer_list<const char*> names) {
        Edit().SelectClear();
        for (const char* name : names) {
            CCompDevice* dev = Device(name);
            ASSERT_NE(dev, nullptr) << name;
            Edit().SetObjectSelect(dev, true);
        }
    }
    // A key pressed on the page, as the keyboard gives it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(m.Page()->GetPaintWidget(), key, modifiers);
        testsupport::PumpEvents(5);
    }
    // The live-access and device-centre calls recorded since the last clear.
    static std::vector<std::string> ModuleCalls() {
        std::vector<std::string> calls;
        for (const std::string& c : outside::Calls())
            if (c.rfind("SlapanelCenter::RunDeviceCommand", 0) == 0 || c.rfind("DevicepanelCenter::", 0) == 0)
                calls.push_back(c);
        return calls;
    }
    void Clear() {
        boxes.clear();
        outside::ClearCalls();
        outside::ResetNotAvailableNotices();
    }

    OpenMap m;
    std::vector<std::string> boxes;
    std::map<std::string, int> replies;
    int choose = 0;
};

const std::string kCliNotHere = outside::NotAvailableText("A command-line session to a device");

// Each Ctrl key on what is selected: the command goes to the current device
// with its workspace type, or with nothing selected runs without a device
// (ping and traceroute towards an address of type 1000); the command line
// needs a device.
TEST_F(DeviceCommandsRoadTest, TheCtrlKeysActOnTheCurrentDevice) {
    const GlobalDevstock* topo = m.Page()->GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    const int router = topo->GetDeviceType("HQ-WAN-R1");
    // Of three devices the last one selected is the current one.
    const int dist = topo->GetDeviceType("HQ-DIST1");
    ASSERT_GT(router, 0);
    ASSERT_GT(dist, 0);
    struct Case {
        const char* what;
        std::vector<const char*> selection;
        Qt::Key key;
        std::vector<std::string> calls;
        std::string told; // a message box's text, or none
    } cases[] = {
        {"Ctrl+G on a router", {"HQ-WAN-R1"}, Qt::Key_G, {LiveCall(33050, "HQ-WAN-R1", router)}, ""},
        {"Ctrl+R on a router", {"HQ-WAN-R1"}, Qt::Key_R, {LiveCall(33057, "HQ-WAN-R1", router)}, ""},
        {"Ctrl+U on a router", {"HQ-WAN-R1"}, Qt::Key_U, {LiveCall(33913, "HQ-WAN-R1", router)}, ""},
        {"Ctrl+T on a router", {"HQ-WAN-R1"}, Qt::Key_T, {}, kCliNotHere},
        {"Ctrl+G on three devices",
         {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"},
         Qt::Key_G,
         {LiveCall(33050, "HQ-DIST1", dist)},
         ""},
        {"Ctrl+R on three devices",
         {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"},
         Qt::Key_R,
         {LiveCall(33057, "HQ-DIST1", dist)},
         ""},
        {"Ctrl+U on three devices",
         {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"},
         Qt::Key_U,
         {LiveCall(33913, "HQ-DIST1", dist)},
         ""},
        {"Ctrl+T on three devices", {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"}, Qt::Key_T, {}, kCliNotHere},
        {"Ctrl+G on nothing", {}, Qt::Key_G, {LiveCall(33050, "", 1000)}, ""},
        {"Ctrl+R on nothing", {}, Qt::Key_R, {LiveCall(33057, "", 1000)}, ""},
        {"Ctrl+U on nothing", {}, Qt::Key_U, {LiveCall(33913, "", 1000)}, ""},
        {"Ctrl+T on nothing", {}, Qt::Key_T, {}, ""},
        // Ctrl with a function key whose code is a lower-case letter's.
        {"Ctrl+F5 on a router", {"HQ-WAN-R1"}, Qt::Key_F5, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit().SelectClear();
        for (const char* name : c.selection)
            Edit().SetObjectSelect(Device(name), true);
        Clear();
        Press(c.key, Qt::ControlModifier);
        EXPECT_EQ(ModuleCalls(), c.calls);
        if (c.told.empty()) {
            // The live-access stand-in says that it is not here; nothing else speaks.
            for (const std::string& box : boxes)
                EXPECT_NE(box.find("is not available on this platform"), std::string::npos) << box;
            EXPECT_EQ(boxes.size(), c.calls.size());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.front(), c.told);
        }
        EXPECT_EQ(Edit().GetSelectCount(), c.selection.size()) << "the key keeps the selection";
    }
}

// Commands that need a router or switch refuse a link with their one
// message and nothing else; the device lists hand the map's devices over.
TEST_F(DeviceCommandsRoadTest, RouterCommandsAndDeviceListsOnTheSelection) {
    canvas::CCompLink* link = nullptr;
    for (const auto& comp : m.Map()->GetComponentList())
        if (!link && !comp->IsDeleted())
            link = dynamic_cast<canvas::CCompLink*>(comp.get());
    ASSERT_NE(link, nullptr);
    Edit().SelectClear();
    Edit().SetObjectSelect(link, true);
    Clear();
    Command(33043);
    EXPECT_EQ(boxes, (std::vector<std::string>{CTopologyView::kSelectRouterOrSwitch}));
    EXPECT_TRUE(ModuleCalls().empty());
    EXPECT_FALSE(m.doc->IsModified());

    // "Device Group..." with nothing selected: every device of the map.
    std::vector<std::string> all;
    m.Page()->GetMapDeviceNames(all);
    ASSERT_GT(all.size(), 3u);
    Edit().SelectClear();
    Clear();
    Command(33140);
    EXPECT_EQ(ModuleCalls(),
              (std::vector<std::string>{"DevicepanelCenter::OpenDeviceListDialog " + Joined(all)}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), outside::NotYetText("Adding a device to a device group"));

    // With a selection only the selected ones.
    SelectOnly({"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"});
    Clear();
    Command(33140);
    EXPECT_EQ(ModuleCalls(), (std::vector<std::string>{
                                 "DevicepanelCenter::OpenDeviceListDialog HQ-CORE1,HQ-CORE2,HQ-DIST1"}));

    // Removing from a device group needs a selection.
    Edit().SelectClear();
    Clear();
    Command(33141);
    EXPECT_EQ(boxes, (std::vector<std::string>{CTopologyView::kSelectDevices}));
    EXPECT_TRUE(ModuleCalls().empty());
}

// The Delete key takes an end system off the map only, without a question.
// The delete command (33129) on an end system asks first: No leaves map and
// workspace as they were; Yes takes it off both, and one undo brings the
// symbol back.
TEST_F(DeviceCommandsRoadTest, DeletingAnEndSystemAsksAndIsOneUndoStep) {
    const GlobalDevstock* topo = m.Page()->GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    ASSERT_EQ(topo->GetDeviceMainType("HQ-PC1"), 1004);
    CCompDevice* pc = Device("HQ-PC1");
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(pc->GetType(), canvas::kTypeEndSystem);
    auto& undo = Edit().GetCommandsControler();
    const std::size_t steps = undo.GetUndoCount();

    SelectOnly({"HQ-PC1"});
    Clear();
    Press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(pc->IsDeleted());
    EXPECT_TRUE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-PC1")) << "the workspace keeps it";
    Command(kUndo);
    ASSERT_FALSE(pc->IsDeleted());
    EXPECT_EQ(undo.GetUndoCount(), steps);

    SelectOnly({"HQ-PC1"});
    Clear();
    replies = {{CTopologyView::kAskDeleteEndSystem, IDNO}};
    Command(33129);
    EXPECT_EQ(boxes, (std::vector<std::string>{CTopologyView::kAskDeleteEndSystem}));
    EXPECT_FALSE(pc->IsDeleted());
    EXPECT_TRUE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-PC1"));
    EXPECT_EQ(undo.GetUndoCount(), steps);

    Clear();
    replies = {{CTopologyView::kAskDeleteEndSystem, IDYES}};
    Command(33129);
    EXPECT_EQ(boxes, (std::vector<std::string>{CTopologyView::kAskDeleteEndSystem}));
    EXPECT_TRUE(pc->IsDeleted());
    EXPECT_FALSE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-PC1")) << "the workspace lost it";
    EXPECT_EQ(undo.GetUndoCount(), steps + 1) << "one undo step";
    Command(kUndo);
    EXPECT_FALSE(pc->IsDeleted()) << "undo brings the symbol back";
    EXPECT_EQ(undo.GetUndoCount(), steps);

    // A router goes without a question; two objects are not this command's.
    SelectOnly({"HQ-CORE1", "HQ-CORE2"});
    Clear();
    Command(33129);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Device("HQ-CORE1")->IsDeleted());
    CCompDevice* router = Device("HQ-WAN-R1");
    SelectOnly({"HQ-WAN-R1"});
    Command(33129);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(router->IsDeleted());
    EXPECT_TRUE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-WAN-R1")) << "only the map lost it";
}

// Three selected devices leave the workspace from their menu's "Remove
// from" > "Workspace", after the question; No keeps them.
TEST_F(DeviceCommandsRoadTest, SelectedDevicesLeaveTheWorkspaceFromTheirMenu) {
    const std::vector<const char*> names = {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"};
    for (const std::string answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        SelectOnly({"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"});
        Clear();
        replies = {{CTopologyView::kAskRemoveFromWorkspace, answer == "yes" ? IDYES : IDNO}};
        CCompDevice* clicked = Device("HQ-CORE2");
        m.Page()->OnSetZoom(1.0);
        const QPoint c = clicked->Center();
        m.Page()->ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = m.Page()->GetViewport().MapToWindow(c);
        choose = mapcommands::ID_REMOVE_FROM_WORKSPACE;
        QTest::mousePress(m.Page()->GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m.Page()->GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(20);
        choose = 0;
        EXPECT_EQ(boxes, (std::vector<std::string>{CTopologyView::kAskRemoveFromWorkspace}));
        EXPECT_EQ(Edit().GetSelectCount(), 3) << "the right click keeps the selection";
        for (const char* name : names)
            EXPECT_EQ(m.Page()->GetCurrentGlobalDevstock()->HasDevice(name), answer == "no") << name;
    }
    EXPECT_TRUE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-WAN-R1")) << "the others stay";
}

// "Change Device Type" on the device's menu gives the workspace device the
// chosen sub type; its symbol follows, and a symbol that already is the new
// type's leaves the map as it was.
TEST_F(DeviceCommandsRoadTest, ASubTypeChangeChangesTheWorkspaceAndTheSymbol) {
    CCompDevice* core = Device("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    const int first = m.Page()->GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1");
    bool symbolChanged = false;
    // There and back: the two changes give the two types of the family.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = m.Page()->GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1");
        const int symbol = Shown(*core);
        const bool modified = m.Map()->IsModified();
        m.Page()->OnSetZoom(1.0);
        const QPoint c = core->Center();
        m.Page()->ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = m.Page()->GetViewport().MapToWindow(c);
        Clear();
        choose = mapcommands::ID_DEVICE_CHANGE_TYPE_FIRST;
        QTest::mousePress(m.Page()->GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m.Page()->GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(20);
        choose = 0;
        const int chosen =
            centres::CContextHelper::GetChangeTypeEntry(mapcommands::ID_DEVICE_CHANGE_TYPE_FIRST);
        ASSERT_GT(chosen, 0) << "the menu offered another type";
        ASSERT_NE(chosen, before);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(m.Page()->GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1"), chosen);
        EXPECT_EQ(contextmenuroad::PaneValue(frame->GetPropertyBar()->GetGrid(), "Type"),
                  QVDeviceFactory::Instance()->GetSubTypeName(chosen))
            << "the Properties pane shows the new type at once";
        EXPECT_EQ(Shown(*core), chosen) << "the symbol is the new type's";
        EXPECT_TRUE(CCompDevice::IsDeviceType(core->GetType())) << "and it stays a device";
        if (chosen != symbol) {
            symbolChanged = true;
            EXPECT_TRUE(m.Map()->IsModified()) << "the new symbol is kept with the map";
        } else {
            EXPECT_EQ(m.Map()->IsModified(), modified) << "the map is as it was";
        }
    }
    EXPECT_EQ(m.Page()->GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1"), first);
    EXPECT_TRUE(symbolChanged);
}

} // namespace
