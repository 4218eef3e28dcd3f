// The device bars' buttons that repeat a device command, on the sample map:
// each does what the command it repeats does to the selected device, and
// the device's type decides whether it is enabled.
#include "MapRoad.h"

#include "canvas/CMapEditCtrl.h"

#include <QApplication>

#include <set>

using namespace maproad;
using mapcommands::CBarCmdTarget;

namespace {

// Whether an update handler enables a command's item.
class StateCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override {
        decided = true;
        enabled = on != FALSE;
    }
    bool decided = false;
    bool enabled = false;
};

class BarDeviceCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every modal a command shows is part of what it does; each is
        // recorded and closed.
        answers->Add([this](win32::ModalContext& modal) {
            seen.push_back(win32::ModalHook::Describe(modal));
            modal.End(modal.Kind() == win32::ModalKind::PopupMenu ? 0 : IDCANCEL);
            return true;
        });
    }
    static std::set<QWidget*> ShownWindows() {
        std::set<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.insert(w);
        return shown;
    }
    // What the command shows: its modals, and the windows it opens (closed
    // again, so that the next run opens them afresh).
    std::vector<std::string> Run(CTopologyView& view, UINT id) {
        seen.clear();
        const std::set<QWidget*> before = ShownWindows();
        view.SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(5);
        for (QWidget* w : ShownWindows())
            if (!before.count(w)) {
                seen.push_back("window " + w->windowTitle().toStdString());
                w->close();
            }
        testsupport::PumpEvents(5);
        return seen;
    }
    static StateCmdUI State(CTopologyView& view, UINT id) {
        StateCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&view, FALSE);
        return ui;
    }
    std::vector<std::string> seen;
};

} // namespace

TEST_F(BarDeviceCommandsRoadTest, EachRepeatingButtonDoesWhatItsCommandDoesToTheSelectedDevice) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    struct Row {
        UINT bar;
        UINT command;
        const char* device;
    };
    const Row rows[] = {
        {33873, 33045, "HQ-WAN-R1"}, {33874, 33138, "HQ-WAN-R1"}, {33876, 33047, "HQ-WAN-R1"},
        {33877, 33057, "HQ-WAN-R1"}, {33879, 33050, "HQ-WAN-R1"}, {33871, 33052, "HQ-WAN-R1"},
        {33881, 33051, "HQ-WAN-R1"}, {33878, 33048, "HQ-WAN-R1"}, {33973, 33981, "HQ-ACC1"},
        {33975, 33367, "HQ-ACC1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bar << " repeats " << r.command << " on " << r.device);
        Select(view, *m.Map()->GetMapCompFinder().FindDevice(r.device));
        const StateCmdUI state = State(view, r.bar);
        EXPECT_TRUE(state.decided && state.enabled) << "the device's type allows it";
        const std::vector<std::string> direct = Run(view, r.command);
        EXPECT_FALSE(direct.empty()) << "the command shows something";
        EXPECT_EQ(Run(view, r.bar), direct);
    }
}

// The buttons follow the device's type: an end system has no MAC table,
// no settings and no configuration file; with nothing selected they are
// off, and do nothing.
TEST_F(BarDeviceCommandsRoadTest, TheDevicesTypeDecidesTheButtonsAndNothingSelectedDoesNothing) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    Select(view, *m.Map()->GetMapCompFinder().FindDevice("HQ-PC1"));
    for (UINT id : {33973u, 33975u, 33881u, 33871u}) {
        SCOPED_TRACE(id);
        const StateCmdUI state = State(view, id);
        EXPECT_TRUE(state.decided && !state.enabled);
    }
    EXPECT_TRUE(State(view, 33879).enabled) << "an end system answers a ping";
    view.GetMapEditCtrl()->SelectClear();
    for (UINT id : {33873u, 33874u, 33881u}) {
        SCOPED_TRACE(id);
        const StateCmdUI state = State(view, id);
        EXPECT_TRUE(state.decided && !state.enabled);
    }
    // The CLI button follows the device; the one beside it stays on.
    EXPECT_FALSE(State(view, CBarCmdTarget::ID_BAR_CLI).enabled);
    EXPECT_TRUE(State(view, 34527).enabled);
    EXPECT_TRUE(Run(view, CBarCmdTarget::ID_BAR_CLI).empty());
}

// The CLI button's rule decides the show-command outputs too: off for a
// device whose type has no CLI, on with no device selected; the button
// beside the CLI button stays on.
TEST_F(BarDeviceCommandsRoadTest, TheCliRuleDecidesTheShowCommandOutputs) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    struct Row {
        const char* device; // null: nothing selected
        bool cli, outputs, beside;
    };
    const Row rows[] = {
        {"HQ-WAN-R1", true, true, true},
        {"HQ-PC1", false, false, true},
        {nullptr, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.device ? r.device : "nothing");
        view.GetMapEditCtrl()->SelectClear();
        if (r.device)
            Select(view, *m.Map()->GetMapCompFinder().FindDevice(r.device));
        EXPECT_EQ(State(view, CBarCmdTarget::ID_BAR_CLI).enabled, r.cli);
        const StateCmdUI outputs = State(view, CBarCmdTarget::ID_BAR_SHOW_OUTPUTS);
        EXPECT_TRUE(outputs.decided);
        EXPECT_EQ(outputs.enabled, r.outputs);
        EXPECT_EQ(State(view, 34527).enabled, r.beside);
    }
}
