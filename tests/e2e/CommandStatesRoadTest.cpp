// The frame's command states as the engineer sees them through the real
// update pass: the shared rules by workspace, kind of workspace and
// connection, and no ribbon button enabled while nothing would run it.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "accounts/UserController.h"
#include "benchbase/Baseline.h"
#include "corelib/GlobalTipConfig.h"
#include "corelib/QVEnvironment.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/CommandBars.h"

#include <QAction>

#include <set>

using namespace maproad;

namespace {

enum class Program { NoWorkspace, Local, Shared, SharedOffline };

const char* NameOf(Program p) {
    switch (p) {
    case Program::NoWorkspace:
        return "no workspace";
    case Program::Local:
        return "local workspace";
    case Program::Shared:
        return "shared workspace";
    case Program::SharedOffline:
        return "offline shared workspace";
    }
    return "";
}

class CommandStatesRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        QVEnvironment::Instance()->SetShareWorkspace(false);
        QVEnvironment::Instance()->SetOffline(false);
        MapRoadTest::TearDown();
    }
    void Enter(Program p) {
        if (p == Program::NoWorkspace && CBaseline::Instance() != nullptr)
            Command(shell::ID_CLOSE_WORKSPACE);
        QVEnvironment::Instance()->SetShareWorkspace(p == Program::Shared || p == Program::SharedOffline);
        QVEnvironment::Instance()->SetOffline(p == Program::SharedOffline);
    }
    // The command's action after one update pass of the frame.
    QAction* Updated(UINT id) {
        QAction* action = frame->GetCommandBars()->GetAction(id);
        frame->GetCommandBars()->UpdateCommandBars();
        return action;
    }
    std::vector<const CXTPControl*> RibbonControls() {
        std::vector<const CXTPControl*> controls;
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        for (int t = 0; t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int c = 0; c < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++c)
                    controls.push_back(ribbon->GetTab(t)->GetGroup(g)->GetAt(c));
        for (int q = 0; q < ribbon->GetQuickAccessCount(); ++q)
            controls.push_back(ribbon->GetQuickAccessControl(q));
        return controls;
    }
};

// The frame's tip event: tips about the workspace wait for one to be open.
TEST_F(CommandStatesRoadTest, GlobalTipsAboutTheWorkspaceWaitForOne) {
    ASSERT_NE(CGlobalTipConfig::GetTipEvent(), nullptr) << "the frame hands its tip event over";
    std::string text;
    EXPECT_TRUE(CGlobalTipConfig::IsTipShow("Add Device to Workspace", text));
    EXPECT_EQ(text, "Add Device to Workspace");
    Enter(Program::NoWorkspace);
    EXPECT_FALSE(CGlobalTipConfig::IsTipShow("Add Device to Workspace", text));
    EXPECT_TRUE(CGlobalTipConfig::IsTipShow("Some other tip", text)) << "only workspace tips wait";
    // The add-device tip the GUI centre gives for an empty workspace stays off the status line.
    frame->SetStatusText("");
    GuiCenter::Instance()->ShowAddDeviceTip(true);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), "");
}

struct Expected {
    UINT id;
    Program program;
    int enabled; // -1: not asked
    int visible; // -1: not asked
    const char* tooltip = nullptr;
    int checked = -1; // -1: not asked
};

TEST_F(CommandStatesRoadTest, TheSharedRulesThroughTheUpdatePass) {
    // The privilege controller knows the frame's commands from the start.
    EXPECT_TRUE(UserController::IsCommandTargetRegistered(CMainFrame::GetThisClass()));
    const Expected table[] = {
        // Workspace commands.
        {shell::ID_CLOSE_WORKSPACE, Program::Local, 1, -1},
        {34530, Program::Local, 1, -1},             // run procedures on the map
        {34470, Program::Local, 1, 1},              // procedure studio
        {34037, Program::Local, 1, -1, nullptr, 0}, // show-command data set, never shown here
        {33543, Program::Local, 1, -1, "Live Network Settings"},
        {33543, Program::Shared, 1, -1, "Shared Network Settings"},
        {33072, Program::Local, -1, -1, "Tune Live Access"},
        {33072, Program::Shared, -1, -1, "Tune Shared Network Settings"},
        // Kind of workspace and connection.
        {116, Program::Local, 1, 1}, // local benchmark
        {116, Program::Shared, -1, 0},
        {6697, Program::Shared, -1, 1},
        {6697, Program::Local, -1, 0},
        {34378, Program::Shared, -1, 1},
        {34378, Program::SharedOffline, -1, 0},
        {34378, Program::Local, -1, 0},
        {34397, Program::Local, -1, 1},
        {34397, Program::SharedOffline, -1, 0},
        // The account's levels: the sample's local user holds them all.
        {1664, Program::Local, -1, 1},
        {4037, Program::Local, -1, 1},
        {33065, Program::Shared, -1, 1},
        // Always off in the frame, and the IM pair.
        {57607, Program::Local, 0, -1}, // print, with no map to print
        {shell::ID_START_IM, Program::Local, 1, -1},
        {shell::ID_IM_CONTACTS, Program::Local, 0, -1},
        {shell::ID_CHANGE_PASSWORD, Program::Local, 1, -1},
        // Without a workspace.
        {shell::ID_CLOSE_WORKSPACE, Program::NoWorkspace, 0, -1},
        {34530, Program::NoWorkspace, 0, -1},
        {34470, Program::NoWorkspace, 0, 1},
        {34037, Program::NoWorkspace, 0, -1},
        {116, Program::NoWorkspace, 0, 1},
        {shell::ID_CHANGE_PASSWORD, Program::NoWorkspace, 1, -1},
    };
    for (const Expected& row : table) {
        Enter(row.program);
        QAction* a = Updated(row.id);
        const std::string at = std::to_string(row.id) + " in a " + NameOf(row.program);
        if (row.enabled >= 0) {
            EXPECT_EQ(a->isEnabled(), row.enabled == 1) << at;
        }
        if (row.visible >= 0) {
            EXPECT_EQ(a->isVisible(), row.visible == 1) << at;
        }
        if (row.checked >= 0) {
            EXPECT_EQ(a->isChecked(), row.checked == 1) << at;
        }
        if (row.tooltip) {
            EXPECT_EQ(a->toolTip().toStdString(), row.tooltip) << at;
        }
    }
}

// The ribbon as found on review: with the workspace and a map open, a grey
// button is one whose work is still to be built, never one of a command
// that runs; and no button is enabled while nothing would run it.
TEST_F(CommandStatesRoadTest, WithAMapOnlyCommandsWithoutWorkAreGrey) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    frame->GetCommandBars()->UpdateCommandBars();
    const std::set<UINT> stillToBuild = {
        9157,
        9158, // the tab client's group commands, with one group
        maproad::kUndo,
        maproad::kRedo,          // nothing to undo on a fresh map
        shell::ID_RIBBON_EXPAND, // hidden while the ribbon is expanded
    };
    // The zoom box answers through its notification, not a command.
    const std::set<UINT> noCommandOfTheirOwn = {shell::ID_ZOOM_COMBO};
    std::string wronglyGrey, deadButtons;
    for (const CXTPControl* c : RibbonControls()) {
        const bool enabled = c->GetAction()->isEnabled();
        if (!enabled && !stillToBuild.count(c->GetID()))
            wronglyGrey += std::to_string(c->GetID()) + " ";
        // A plain popup button only opens its menu of commands.
        const bool menuOnly = c->GetType() == xtpControlPopup && !c->GetPopupCommands().empty();
        if (enabled && !menuOnly && !frame->HasCommandHandler(c->GetID()) &&
            !noCommandOfTheirOwn.count(c->GetID()))
            deadButtons += std::to_string(c->GetID()) + " ";
    }
    EXPECT_EQ(wronglyGrey, "");
    EXPECT_EQ(deadButtons, "");
}

} // namespace
