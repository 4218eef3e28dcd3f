// The main frame's ribbon: the command icons, the three tabs with their
// groups and controls (popups for the selection modes and the devices), the
// quick-access bar, and minimising and restoring the ribbon.
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CSymbolManager.h"
#include "mapcommands/MapCmdTargets.h"
#include "mfc/CMenu.h"
#endif

#include "resdeck/Resdeck.h"
#include "xtp/CommandBars.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

using namespace shell;

namespace {

// The entries of the ribbon's popup controls: the selection modes and the
// devices the device button places.
std::vector<UINT> PopupEntriesOf(UINT command) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (command == mapcommands::ID_SELECTION_MODES)
        return {mapcommands::ID_SELECT_MODE_HAND, mapcommands::ID_SELECT_MODE_AREA,
                mapcommands::ID_SELECT_MODE_MULTIPLE};
    if (command == mapcommands::ID_DRAW_DEVICE) {
        // The ids are taken from the map command target's own table, in its order, so a device
        // entry added there turns up in the popup without a change here.
        std::vector<UINT> ids;
        for (const auto& entry : mapcommands::CMapCmdTarget::DeviceEntries())
            ids.push_back(entry.first);
        return ids;
    }
#else
    (void)command;
#endif
    // An empty list is how the ribbon recognises a plain button: CreateRibbonBar chooses the kind
    // of control by it.
    return {};
}

// A command's resource text is "caption\ntip"; a text without the line
// break is the caption alone.
struct CommandText {
    QString caption;
    QString tip;
};
// For "Import Files\nImport saved configurations" the caption is the part before the break and the
// tip the part after it; "Benchmark" gives a caption and an empty tip. A second line break ends
// the tip, and what follows is dropped. With null text the id's digits become the caption, so the
// control is not left blank.
CommandText TextOf(const char* text, UINT id) {
    const QString full = text ? QString(text) : QString::number(id);
    return {full.section('\n', 0, 0), full.contains('\n') ? full.section('\n', 1, 1) : QString()};
}

// Device entries show the symbol they place.
QIcon PopupEntryIcon(UINT id) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // A type of 0 means the id is no device entry, and the icon then comes from the resources. For
    // a device type the symbol manager supplies a default picture if it has none of its own.
    if (const int type = mapcommands::CMapCmdTarget::DeviceTypeOfEntry(id))
        return QIcon(
            QPixmap::fromImage(canvas::CSymbolManager::Instance().GetSymbolOrDefault(type).Picture(24)));
#endif
    return resdeck::Icon(id);
}

// A split popup runs its own command from its button part.
bool PopupRunsItself(UINT command) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The device button both places a device and opens a list. The selection-mode button answers
    // false here, so it only opens its list.
    return command == mapcommands::ID_DRAW_DEVICE;
#else
    (void)command;
    return false;
#endif
}

} // namespace

// Has to run before CreateRibbonBar, which uses commandBars_ without testing it. Icons are stored
// by command id, and the controls later refer to them through SetIconId, so one icon serves a
// command in each place it appears.
void CMainFrame::LoadCommandIcons() {
    commandBars_ = std::make_unique<CXTPCommandBars>(this);
    for (UINT id : {3630u,  32823u, 32824u, 33898u, 32986u, 32987u, 57607u, 57664u, 9163u,  9164u,  34823u,
                    34817u, 33093u, 6696u,  6704u,  33050u, 34706u, 33005u, 33511u, 32887u, 32981u, 32792u,
                    6693u,  6686u,  2657u,  33536u, 32893u, 34166u, 32827u, 3976u,  32954u, 9157u,  9158u,
                    32793u, 32794u, 34541u, 34530u, 34470u, 33065u, 116u,   33020u, 32918u, 33134u})
        commandBars_->SetIcon(id, resdeck::Icon(id));
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The device button shows the router it places first.
    commandBars_->SetIcon(mapcommands::ID_DRAW_DEVICE, PopupEntryIcon(34110));
#endif
}

namespace {
// The system button's menu: the workspace as a whole, and leaving.
CMenu SystemMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_NEW_WORKSPACE, "&New Workspace...");
    menu.AppendMenu(MF_STRING, ID_OPEN_WORKSPACE, "&Open Workspace...");
    menu.AppendMenu(MF_STRING, ID_WORKSPACE_WIZARD, "Workspace &Wizard...");
    menu.AppendMenu(MF_STRING, ID_CLOSE_WORKSPACE, "&Close Workspace");
    menu.AppendMenu(MF_STRING, ID_SAVE_WORKSPACE, "&Save Workspace");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_IMPORT_CONFIG_FILES, "&Import Files...");
    menu.AppendMenu(MF_STRING, ID_BUILD_TOPOLOGY, "&Build Topology");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_SWITCH_USER, "S&witch User...");
    menu.AppendMenu(MF_SEPARATOR);
    // Leaves a placeholder entry with the id ID_FILE_MRU_FILE1. InstallRecentFileList hands the
    // same id and this button's menu to the list control, so the id must stay the same in both
    // places.
    CMainFrame::AppendRecentFileList(menu);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
    return menu;
}
} // namespace

BOOL CMainFrame::CreateRibbonBar() {
    CXTPRibbonBar* ribbon = commandBars_->AddRibbonBar("The Ribbon");
    // Without a ribbon the method gives up at once, before any tab or quick-access button is
    // added.
    if (ribbon == nullptr)
        return FALSE;
    ribbon->AddSystemButton(ID_SYSTEM_BUTTON, resdeck::String(ID_SYSTEM_BUTTON), SystemMenu());
    // A caption given here follows the same "caption\ntip" form as a resource text.
    struct Row {
        UINT group;
        UINT command;
        const char* caption; // set by the program; null takes the resource text
    };
    struct Tab {
        UINT id;
        std::vector<Row> rows;
    };
    // Tabs, groups and controls appear in the order of this table. A command may stand in more
    // than one tab, as 32823 and 32824 do, and each row then makes a control of its own.
    const Tab tabs[] = {
        {34283,
         {{1892, 34823, "Map Configuration Files"},
          {1892, 34817, "Discover Live Network"},
          {1893, 32823, nullptr},
          {1893, 32824, nullptr},
          {1893, 3630, " New Map"},
          {1875, 33065, "Import Files\nImport saved configurations and show output into the workspace"},
          {1875, 33093, "Benchmark"},
          {1875, 116, "Local Benchmark"},
          {1875, 6696, "Show Command"},
          {34290, 33050, nullptr},
          {34290, 34706, nullptr},
          {34290, 33005, nullptr},
          {1894, 34541, nullptr},
          {1894, 34530, nullptr},
          {1894, 34470, nullptr}}},
        {34284,
         {{1880, 32823, nullptr},
          {1880, 32824, nullptr},
          {1880, 33898, nullptr},
          {1880, 3630, " New Map"},
          {1882, 33511, nullptr},
          {1882, 32887, nullptr},
          {1882, 32981, nullptr},
          {1882, 32792, nullptr},
          {1882, 6693, nullptr},
          {1882, 6686, nullptr},
          {1882, 2657, nullptr},
          {1882, 6541, nullptr},
          {1882, 33536, nullptr},
          {1882, 32893, nullptr},
          {1884, 34166, nullptr},
          {1884, 32827, nullptr},
          {1884, 3976, nullptr}}},
        {34285,
         {{1885, 32954, nullptr}, {1887, 6704, nullptr}, {1888, 9158, nullptr}, {1888, 9157, nullptr}}},
    };
    for (const Tab& t : tabs) {
        CXTPRibbonTab* tab = ribbon->AddTab(resdeck::String(t.id), t.id);
        CXTPRibbonGroup* group = nullptr;
        UINT groupId = 0;
        for (const Row& r : t.rows) {
            // A new group begins whenever the group id differs from the row before, so the rows of
            // one group must stand together. Rows 1892, 1892, 1893 make two groups; a further 1892
            // row after them would open a third instead of joining the first. Both variables are
            // declared inside the tab loop, so each tab starts with a new group.
            if (group == nullptr || r.group != groupId) {
                // A group without resource text gets an empty title, since the text may be null.
                group = tab->AddGroup(resdeck::String(r.group) ? resdeck::String(r.group) : "");
                groupId = r.group;
            }
            const std::vector<UINT> entries = PopupEntriesOf(r.command);
            // Three kinds of control come out of two questions. Command 32823 has no entries here
            // unless it is one of the two popup commands, so it is a plain button; ID_DRAW_DEVICE
            // has entries and runs itself, so it is a split button; ID_SELECTION_MODES has entries
            // only, so it is a pure popup.
            CXTPControl* c = group->Add(entries.empty()              ? xtpControlButton
                                        : PopupRunsItself(r.command) ? xtpControlSplitButtonPopup
                                                                     : xtpControlPopup,
                                        r.command);
            if (!entries.empty()) {
                c->SetPopupCommands(entries);
                // Text, tip and icon of an entry are set on the action belonging to its id, not on
                // the popup control that lists it.
                for (UINT id : entries) {
                    const CommandText entry = TextOf(resdeck::String(id), id);
                    commandBars_->GetAction(id)->setText(entry.caption);
                    commandBars_->GetAction(id)->setToolTip(entry.tip);
                    commandBars_->GetAction(id)->setIcon(PopupEntryIcon(id));
                }
            }
            // A caption in the table replaces the whole resource text, its tip included. The row
            // "Benchmark" therefore sets no tooltip, even if the resource for 33093 has one.
            const CommandText text = TextOf(r.caption ? r.caption : resdeck::String(r.command), r.command);
            c->SetCaption(text.caption.toStdString().c_str());
            if (!text.tip.isEmpty())
                c->SetTooltip(text.tip.toStdString().c_str());
            c->SetIconId(r.command);
        }
    }
    // The ribbon's own buttons sit on the quick-access bar here.
    for (UINT id : {3630u, 32823u, 32824u, 32987u, 32986u, 57607u, UINT(ID_CHANGE_PASSWORD),
                    UINT(ID_RIBBON_MINIMIZE), UINT(ID_RIBBON_EXPAND), UINT(ID_APP_ABOUT)}) {
        CXTPControl* c = ribbon->AddQuickAccessControl(xtpControlButton, id);
        c->SetIconId(id);
        // The bar shows the tip alone (the caption where there is no tip).
        const CommandText text = TextOf(resdeck::String(id), id);
        // The null test comes first because TextOf would otherwise offer the id's digits as the
        // caption, and they would appear as the tip. The minimise and expand buttons are given an
        // empty tip on the next line whatever their text says.
        const QString tip = !resdeck::String(id) ? QString() : text.tip.isEmpty() ? text.caption : text.tip;
        c->SetTooltip(id == ID_RIBBON_MINIMIZE || id == ID_RIBBON_EXPAND ? "" : tip.toStdString().c_str());
    }
    // The ribbon starts expanded, so the update handlers below show the minimise button and hide
    // the other.
    m_ribbonMinimized = false;
    return TRUE;
}

// Minimising limits the tab widget to the height of its tab bar: the tabs stay visible while the
// groups under them are cut off. No control is removed, so expanding has nothing to rebuild.
void CMainFrame::OnMinimizeRibbon() {
    if (!commandBars_ || !commandBars_->GetRibbonBar())
        return;
    m_ribbonMinimized = true;
    if (QTabWidget* tabs = commandBars_->GetRibbonBar()->GetTabWidget())
        tabs->setMaximumHeight(tabs->tabBar()->sizeHint().height());
}

// Undoes the limit set by OnMinimizeRibbon: QWIDGETSIZE_MAX is Qt's default maximum and means no
// limit.
void CMainFrame::OnExpandRibbon() {
    if (!commandBars_ || !commandBars_->GetRibbonBar())
        return;
    m_ribbonMinimized = false;
    if (QTabWidget* tabs = commandBars_->GetRibbonBar()->GetTabWidget())
        tabs->setMaximumHeight(QWIDGETSIZE_MAX);
}

// Together with OnUpdateExpandRibbon this shows just one of the two buttons at a time, since both
// read m_ribbonMinimized with opposite sense. Hiding is done on the action, because CCmdUI is used
// here only to enable the command.
void CMainFrame::OnUpdateMinimizeRibbon(CCmdUI* pCmdUI) {
    if (commandBars_ && commandBars_->HasAction(ID_RIBBON_MINIMIZE))
        commandBars_->GetAction(ID_RIBBON_MINIMIZE)->setVisible(!m_ribbonMinimized);
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateExpandRibbon(CCmdUI* pCmdUI) {
    // HasAction is asked before GetAction, so nothing is done for a command that has no action on
    // the bars.
    if (commandBars_ && commandBars_->HasAction(ID_RIBBON_EXPAND))
        commandBars_->GetAction(ID_RIBBON_EXPAND)->setVisible(m_ribbonMinimized);
    pCmdUI->Enable(TRUE);
}
