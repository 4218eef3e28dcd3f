// The frame's pane commands: the View commands of the docking panes, pane toggles, the layer-2 and other
// panes shown by command, design notes, the shortcut bar's items and the tab groups.
#include "commands/PaneCmdTarget.h"

#include "frame/MainFrmShared.h"

#include "centres/GuiCenterImpl.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/MainFrm.h"
#include "shell/MapOverviewPane.h"
#include "shell/MapsPane.h"
#include "shell/QVShortcutBar.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "devicedata/CPropertyBar.h"
#include "outside/NotAvailable.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "resdeck/Resdeck.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "shell/CommandRouting.h"
#include "win32/Kernel.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace shell;

#include "shell/FramePayloads.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace {

// The layer-2 data pane each command opens (Bridgeview's windows).
UINT Layer2PaneOf(UINT command) {
    // The pairs are spelled out because the two sets of ids do not run in step: 33622 gives 283,
    // but 33623 gives 282. Two commands, 33628 and 34039, share pane 289. A result of 0 means that
    // there is no pane, and OnShowLayer2Pane tests for it.
    switch (command) {
    case 34741:
        return 553;
    case 33622:
        return 283;
    case 33623:
        return 282;
    case 33916:
        return 551;
    case 34422:
        return 552;
    case 33628:
    case 34039:
        return 289;
    case 33624:
        return 284;
    case 33625:
        return 285;
    case 33626:
        return 286;
    case 33450:
        return 287;
    case 33934:
        return 914;
    case 33933:
        return 915;
    default:
        return 0; // 33627 asks nothing and opens nothing
    }
}

} // namespace

using mainframe::kShortcutPane;
using mainframe::kWorkspaceItem;

// The range macros pass the command id to the handler, which is why even a single id is written as
// a range such as 33896 to 33896. A View command needs an entry to run and another to refresh its
// state, and the two need not name matching handlers: 33548 runs through OnViewPane but takes its
// tick from OnUpdateTogglePane. 34050 has just a refresh entry here.
BEGIN_MESSAGE_MAP(CFramePaneCmdTarget, CFrameCmdTarget)
ON_COMMAND_RANGE(32792, 32817, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34348, 34365, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33525, 33525, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33630, 33630, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33714, 33714, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33747, 33747, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33843, 33843, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33917, 33917, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(33932, 33932, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34061, 34062, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34423, 34423, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34539, 34539, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34742, 34742, &CFramePaneCmdTarget::OnViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33525, 33525, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33630, 33630, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33714, 33714, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33747, 33747, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33843, 33843, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33917, 33917, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33932, 33932, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34061, 34062, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34423, 34423, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34539, 34539, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34742, 34742, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_COMMAND_RANGE(5015, 5015, &CFramePaneCmdTarget::OnTogglePane)
ON_COMMAND_RANGE(33780, 33780, &CFramePaneCmdTarget::OnTogglePane)
ON_COMMAND_RANGE(33744, 33744, &CFramePaneCmdTarget::OnTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(5015, 5015, &CFramePaneCmdTarget::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33780, 33780, &CFramePaneCmdTarget::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33744, 33744, &CFramePaneCmdTarget::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33548, 33548, &CFramePaneCmdTarget::OnUpdateTogglePane)
ON_COMMAND_RANGE(33548, 33548, &CFramePaneCmdTarget::OnViewPane)
ON_COMMAND_RANGE(34741, 34741, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(33622, 33628, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(33916, 33916, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(34422, 34422, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(34039, 34039, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(33450, 33450, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(33933, 33934, &CFramePaneCmdTarget::OnShowLayer2Pane)
ON_COMMAND_RANGE(33485, 33485, &CFramePaneCmdTarget::OnShowPaneCommand)
ON_COMMAND_RANGE(33668, 33668, &CFramePaneCmdTarget::OnShowPaneCommand)
ON_COMMAND_RANGE(33925, 33925, &CFramePaneCmdTarget::OnShowPaneCommand)
ON_COMMAND_RANGE(33896, 33896, &CFramePaneCmdTarget::OnDesignNotePane)
ON_COMMAND_RANGE(33900, 33900, &CFramePaneCmdTarget::OnDesignNotePane)
ON_UPDATE_COMMAND_UI_RANGE(33896, 33896, &CFramePaneCmdTarget::OnUpdateDesignNotePane)
ON_UPDATE_COMMAND_UI_RANGE(33900, 33900, &CFramePaneCmdTarget::OnUpdateDesignNotePane)
ON_COMMAND_RANGE(33888, 33890, &CFramePaneCmdTarget::OnShortcutItemCommand)
ON_COMMAND_RANGE(33629, 33629, &CFramePaneCmdTarget::OnShortcutItemCommand)
ON_COMMAND_RANGE(33631, 33631, &CFramePaneCmdTarget::OnShortcutItemCommand)
ON_COMMAND_RANGE(34137, 34138, &CFramePaneCmdTarget::OnShortcutItemChoice)
ON_UPDATE_COMMAND_UI_RANGE(33888, 33890, &CFramePaneCmdTarget::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(33629, 33629, &CFramePaneCmdTarget::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(33631, 33631, &CFramePaneCmdTarget::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(34050, 34050, &CFramePaneCmdTarget::OnUpdateShortcutItemCommand)
ON_COMMAND_RANGE(9155, 9158, &CFramePaneCmdTarget::OnTabGroupCommand)
ON_UPDATE_COMMAND_UI_RANGE(9155, 9158, &CFramePaneCmdTarget::OnUpdateTabGroupCommand)
ON_UPDATE_COMMAND_UI_RANGE(32792, 32817, &CFramePaneCmdTarget::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34348, 34365, &CFramePaneCmdTarget::OnUpdateViewPane)
END_MESSAGE_MAP()

void CFramePaneCmdTarget::OnViewPane(UINT nID) {
    // The mapped ranges are wide, so an id without a pane can arrive here; it comes back as 0 and
    // is dropped.
    const UINT pane = PaneIdOfViewCommand(nID);
    if (pane == 0)
        return;
    // The title of pane 402 comes from its own centre, so it is fetched anew on each use of the
    // command, before the pane changes state.
    if (pane == 402)
        m_frame.SetPaneTitle(402, SlapanelCenter::Instance()->GetPaneTitle(402).c_str());
    // One command both opens and closes: the pane is asked for the opposite of its present state.
    m_frame.ShowDockingPane(pane, !m_frame.IsPaneOpen(pane));
}

void CFramePaneCmdTarget::OnUpdateViewPane(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    const UINT pane = PaneIdOfViewCommand(id);
    if (pane == 0)
        return;
    // Three outcomes are needed, hence the optional: empty means that the command has no
    // visibility rule, while true or false shows or hides it. For example, 34349 needs both an
    // open baseline and a shared workspace, 34365 needs level 6, and 33747 matches no branch and
    // stays empty.
    std::optional<bool> shown;
    if (id == 33714 || id == 33843)
        shown = GuiCenter::Instance()->IsLevelAllowed(13);
    else if (id == 34348 || id == 34349)
        shown = CBaseline::Instance() != nullptr && QVEnvironment::Instance()->IsShareWorkspace();
    else if (id == 34365)
        shown = GuiCenter::Instance()->IsLevelAllowed(6);
    if (shown) {
        // Visibility is set only when it differs from the wanted value, as this handler runs again
        // at every refresh. HasAction comes before GetAction so that a command without an action
        // is never dereferenced.
        if (m_frame.GetCommandBars() && m_frame.GetCommandBars()->HasAction(id) &&
            m_frame.GetCommandBars()->GetAction(id)->isVisible() != *shown)
            m_frame.SetControlVisible(id, *shown);
        // A hidden command gets neither an enabled state nor a tick; the next refresh that finds
        // it allowed sets both.
        if (!*shown)
            return;
    }
    pCmdUI->Enable(TRUE);
    // The tick is read from the pane itself, so it stays right when the pane was closed by other
    // means than this command.
    pCmdUI->SetCheck(m_frame.IsPaneOpen(pane) ? 1 : 0);
}

void CFramePaneCmdTarget::OnTogglePane(UINT nID) {
    // The last branch stands for 33744, the only other id mapped to this handler. An id added to
    // the map without a branch here would toggle pane 33707.
    const UINT pane = nID == 5015 ? 1429 : nID == 33780 ? 1436 : 33707;
    m_frame.ShowDockingPane(pane, !m_frame.IsPaneOpen(pane));
}

void CFramePaneCmdTarget::OnUpdateTogglePane(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    // Must agree with the pairs in OnTogglePane, or the tick would follow another pane than the
    // one toggled. The extra fallback, 228, serves 33548, which is refreshed here but run by
    // OnViewPane.
    const UINT pane = id == 5015 ? 1429 : id == 33780 ? 1436 : id == 33744 ? 33707 : 228;
    pCmdUI->SetCheck(m_frame.IsPaneOpen(pane) ? 1 : 0);
}

void CFramePaneCmdTarget::OnShowLayer2Pane(UINT nID) {
    // Remembers who has the keyboard before the pane is shown. QPointer turns null if that widget
    // is destroyed meanwhile, so the test at the end covers both a lost widget and no focus at
    // all.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const UINT pane = Layer2PaneOf(nID);
    // The layer-2 module gives no window here, so the titles stay; the pane
    // says that its module is not available. 33934 only names its pane.
    if (pane != 0 && nID != 33934)
        m_frame.ShowDockingPane(pane, true);
    // Showing a pane can take the keyboard focus; giving it back lets the user go on typing where
    // they were.
    if (focus)
        focus->setFocus();
}

void CFramePaneCmdTarget::OnShowPaneCommand(UINT nID) {
    // These commands reach panes that Layer2PaneOf also names: 33485 gives 915, 33668 gives 284,
    // and the remaining 33925 gives 914. The pane is always shown, never toggled, so repeating the
    // command does not close it.
    const UINT pane = nID == 33485 ? 915 : nID == 33668 ? 284 : 914;
    m_frame.ShowDockingPane(pane, true);
}

void CFramePaneCmdTarget::OnDesignNotePane(UINT) {
    // Commands 33896 and 33900 both toggle the same pane, 236, so the id is not needed and the
    // parameter has no name.
    m_frame.ShowDockingPane(236, !m_frame.IsPaneOpen(236));
}

void CFramePaneCmdTarget::OnUpdateDesignNotePane(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_frame.IsPaneOpen(236) ? 1 : 0);
    // The tick and the enabled state are independent: without a baseline the command is disabled,
    // yet it still shows a tick if the pane is open.
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void CFramePaneCmdTarget::OnTabGroupCommand(UINT nID) {
    // The tab client handles these commands itself; the frame only passes the id on as an ordinary
    // command, with no extra data and no handler info.
    m_frame.GetTabClient().OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

void CFramePaneCmdTarget::OnUpdateTabGroupCommand(CCmdUI* pCmdUI) {
    // The contents are brought up to date first, because the question on the next line is put to
    // the same tab client.
    m_frame.GetTabClient().UpdateContents();
    pCmdUI->Enable(m_frame.GetTabClient().IsWorkspaceCommandEnabled(pCmdUI->m_nID));
}

void CFramePaneCmdTarget::OnShortcutItemCommand(UINT nID) {
    // Item ids do not follow the order of the command ids: 33888, 33889 and 33890 give 5556, 5558
    // and 5555. A command added to the map needs its own case, since the default does nothing.
    switch (nID) {
    case 33890:
        m_frame.ShowShortcutItem(5555);
        break;
    case 33888:
        m_frame.ShowShortcutItem(5556);
        break;
    case 33629:
        m_frame.ShowShortcutItem(5557);
        break;
    case 33889:
        m_frame.ShowShortcutItem(5558);
        break;
    case 33631:
        m_frame.ShowShortcutItem(5560);
        break;
    default:
        break;
    }
}

void CFramePaneCmdTarget::OnShortcutItemChoice(UINT nID) {
    const CXTPShortcutBarItem* maps = m_frame.GetShortcutBar()->FindItem(5555);
    // Being selected is not enough: the item may be selected while the pane that holds the bar is
    // closed. All conditions must hold before the maps item counts as in front.
    const bool mapsInFront =
        maps && maps->IsSelected() && maps->IsVisible() && m_frame.IsPaneOpen(kShortcutPane);
    // The choice does not pull the user away from the maps item when it is already in front.
    if (mapsInFront)
        return;
    // 34137 leads to item 5557 and 34138 to the workspace item, but only with a baseline. Without
    // one, both lead to the map browser item.
    const UINT withWorkspace = nID == 34137 ? 5557 : kWorkspaceItem;
    m_frame.ShowShortcutItem(CBaseline::Instance() != nullptr ? withWorkspace
                                                              : CQVShortcutBar::kMapBrowserItem);
}

void CFramePaneCmdTarget::OnUpdateShortcutItemCommand(CCmdUI* pCmdUI) {
    // Tests the same condition for each mapped id, so these commands are switched on and off
    // together as the baseline comes and goes.
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}
