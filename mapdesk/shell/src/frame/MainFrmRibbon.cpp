// The main frame's ribbon: the system button and its menu, the three tabs
// with their groups and controls (split popups, the selection modes, the
// devices, the drawing pickers), the tab row's buttons with the help menu,
// the quick-access bar with the zoom box, and minimising and restoring the
// ribbon. The command icons are MainFrmIcons.cpp's.
#include "shell/MainFrm.h"

#include "shell/FrameCommandIds.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/ShellIds.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CSymbolManager.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapDrawShapes.h"
#include "mapcommands/PathCommands.h"
#include "maps/MapDesignReaderHelper.h"
#include "mfc/CMenu.h"
#endif

#include "mfc/AfxRes.h"
#include "resdeck/Resdeck.h"
#include "xtp/CommandBarPickers.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace shell;

namespace {

// The entries of the ribbon's popup controls: the selection modes, the
// shapes, the highlights and the devices the device button places.
std::vector<UINT> PopupEntriesOf(UINT command) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The selection modes, then the selection commands.
    if (command == mapcommands::ID_SELECTION_MODES)
        return {mapcommands::ID_SELECT_MODE_HAND,          mapcommands::ID_SELECT_MODE_AREA,
                mapcommands::ID_SELECT_MODE_MULTIPLE,      mapcommands::drawshapes::ID_SELECT_ALL,
                mapcommands::drawshapes::ID_SELECT_INVERT, mapcommands::drawshapes::ID_SELECT_SAME_TYPE};
    // The shapes, then the draw tools and the define-path tool.
    if (command == mapcommands::ID_DRAW_SHAPE) {
        std::vector<UINT> ids;
        for (const auto& shape : mapcommands::drawshapes::ShapeCommands())
            ids.push_back(shape.first);
        for (const auto& tool : mapcommands::drawshapes::ToolCommands())
            ids.push_back(tool.first);
        ids.push_back(mapcommands::ID_PATH_DEFINE);
        return ids;
    }
    if (command == mapcommands::ID_HIGHLIGHT_BUTTON) {
        // The first sub-menu of the highlight menu, without the entries
        // that belong to monitoring.
        CMenu menu;
        std::vector<UINT> ids;
        if (!mapcommands::LoadMapMenu(menu, mapcommands::IDR_MENU_HIGHLIGHT) || !menu.GetSubMenu(0))
            return ids;
        CMenu* sub = menu.GetSubMenu(0);
        for (UINT id : {34207u, 33189u, 34209u})
            sub->DeleteMenu(id, MF_BYCOMMAND);
        for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) {
            const UINT id = sub->GetMenuItemID(static_cast<int>(i));
            if (id != 0 && id != static_cast<UINT>(-1))
                ids.push_back(id);
        }
        return ids;
    }
    if (command == mapcommands::ID_DRAW_DEVICE) {
        std::vector<UINT> ids;
        for (const auto& entry : mapcommands::CMapCmdTarget::DeviceEntries())
            ids.push_back(entry.first);
        return ids;
    }
#else
    (void)command;
#endif
    return {};
}

// A command's resource text is "caption\ntip"; a text without the line
// break is the caption alone.
struct CommandText {
    QString caption;
    QString tip;
};
CommandText TextOf(const char* text, UINT id) {
    const QString full = text ? QString(text) : QString::number(id);
    return {full.section('\n', 0, 0), full.contains('\n') ? full.section('\n', 1, 1) : QString()};
}

// Device entries show the symbol they place.
QIcon PopupEntryIcon(UINT id) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (const int type = mapcommands::CMapCmdTarget::DeviceTypeOfEntry(id))
        return QIcon(
            QPixmap::fromImage(canvas::CSymbolManager::Instance().GetSymbolOrDefault(type).Picture(24)));
#endif
    return resdeck::Icon(id);
}

// A split popup runs its own command from its button part.
bool PopupRunsItself(UINT command) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    return command == mapcommands::ID_DRAW_DEVICE || command == mapcommands::ID_DRAW_SHAPE ||
           command == mapcommands::ID_HIGHLIGHT_BUTTON;
#else
    (void)command;
    return false;
#endif
}

} // namespace

namespace {
// The workspace commands that its modules carry out.
CMenu* WorkspaceToolsMenu() {
    CMenu* menu = CMenu::NewPopupMenu();
    menu->AppendMenu(MF_STRING, ID_WORKSPACE_MODULE_REQUEST, "Workspace &Module Request");
    menu->AppendMenu(MF_STRING, ID_WORKSPACE_CHANGE_LOG, "&Change Log...");
    menu->AppendMenu(MF_STRING, ID_EXPORT_WORKSPACE_PACKAGE, "&Export Workspace Package...");
    menu->AppendMenu(MF_STRING, ID_IMPORT_WORKSPACE_PACKAGE, "&Import Workspace Package...");
    menu->AppendMenu(MF_STRING, ID_PROJECT_SCHEDULE, "Project &Schedule...");
    menu->AppendMenu(MF_STRING, ID_PATH_BASELINES, "&Path Baselines...");
    menu->AppendMenu(MF_STRING, ID_COMPARE_PATH_BASELINES, "C&ompare Path Baselines...");
    menu->AppendMenu(MF_STRING, shell::ID_RELOAD_ACCESS_SETTINGS, "&Reload Access Settings");
    return menu;
}

// The collaboration commands of a shared workspace.
CMenu* CollaborationMenu() {
    static const std::pair<UINT, const char*> kEntries[] = {
        {33483, "Check &Out Maps"},       {33482, "Check &In Maps"},
        {33459, "&Locked Maps..."},       {33473, "&Review Queue..."},
        {33421, "&Share Map..."},         {33503, "Share &Workspace Map..."},
        {33504, "&Unshare Map"},          {33971, "Map &History..."},
        {33602, "&Change Notes..."},      {33603, "&Notify Colleagues..."},
        {33554, "&Collaboration Log..."},
    };
    CMenu* menu = CMenu::NewPopupMenu();
    for (const auto& [id, text] : kEntries)
        menu->AppendMenu(MF_STRING, id, text);
    return menu;
}

// The system button's menu: the workspace as a whole, the procedures' stored
// results, and leaving.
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
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(WorkspaceToolsMenu()), "Workspace &Tools");
    menu.AppendMenu(MF_STRING, ID_SHOW_RESULT_MANAGER, "Procedure &Results...");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(CollaborationMenu()), "Co&llaboration");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_SWITCH_USER, "S&witch User...");
    menu.AppendMenu(MF_SEPARATOR);
    CMainFrame::AppendRecentFileList(menu);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
    return menu;
}
} // namespace

namespace {

enum class Kind { Button, Split, Popup };
struct Row {
    UINT group;
    UINT command;
    bool large;
    const char* caption = nullptr; // set by the program; null takes the resource text
    Kind kind = Kind::Button;
    std::vector<UINT> entries = {}; // a split popup's commands
    int width = 0;
};
struct Tab {
    UINT id;
    std::vector<Row> rows;
};

// The help menu of the About button.
const std::vector<UINT> kHelpMenu = {::ID_HELP, 33021, 33003, 33022,
                                     34270,     33030, 33899, shell::ID_APP_ABOUT};

// Group 1883: the drawing bar's controls, a new group at the 1st, 3rd, 6th
// and 8th of them.
bool DrawingGroupStarts(size_t index) {
    return index == 0 || index == 2 || index == 5 || index == 7;
}

// The drawing pickers: a colour popup (which slot of the frame's colour
// pickers, the colour button's and the palette's commands, the colour it
// starts with), or a list of line widths, dash styles or arrows.
struct ColourPicker {
    UINT command;
    int slot;
    UINT buttonCommand;
    UINT paletteCommand;
    COLORREF initial;
};
constexpr ColourPicker kColourPickers[] = {
    {32866, 0, 9948, 131, 0xFF0000},
    {32867, 1, 9947, 135, 0x00FF00},
    {34243, 2, 9948, 34247, 0x000000},
    {32868, 3, 9948, 162, 0xFFFFFF},
};

const ColourPicker* ColourPickerOf(UINT command) {
    for (const ColourPicker& p : kColourPickers)
        if (p.command == command)
            return &p;
    return nullptr;
}

std::vector<CXTPControlPicker::Choice> StyleChoices(UINT command) {
    std::vector<CXTPControlPicker::Choice> choices;
    if (command == 32869)
        for (int w = 1; w <= 9; ++w)
            choices.push_back({command, QString("%1 pt").arg(w), w});
    else if (command == 32870)
        for (const char* name : {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"})
            choices.push_back({command, name, static_cast<long>(choices.size())});
    else if (command == 34241)
        for (int a = 1; a <= 11; ++a)
            choices.push_back({command, QString("Arrow %1").arg(a), a});
    return choices;
}

const std::vector<Tab>& RibbonTabs() {
    static const std::vector<Tab> tabs = {
        {34283,
         {{1892, 34823, true, "Map Configuration Files"},
          {1892, 34817, true, "Discover Live Network"},
          // The credentials that discovery and live access try, shared or
          // local, and the command-line logins of this computer alone.
          {1892, shell::ID_LIVE_NETWORK_SETTINGS, true, "Live Network Settings"},
          {1892, shell::ID_CLI_CREDENTIALS, true, "CLI Credentials"},
          // The subnets that discovery leaves alone.
          {1892, shell::ID_DO_NOT_SCAN, true, "Do-Not-Scan List"},
          // The logins, enable passwords, SNMP communities, jumpboxes and
          // network servers as the settings database's tables.
          {1892, shell::ID_DEVICE_ACCESS_TABLES, true, "Device Access Tables"},
          // The application protocols known by port and transport protocol.
          {1892, shell::ID_DO_NOT_SCAN_CURRENT, true, "Port to Protocol List"},
          {1893, 32823, true},
          {1893, 32824, true},
          {1893, 3630, true, " New Map"},
          // The saved maps of a folder as thumbnails, searched and opened.
          {1893, shell::ID_SHOW_MAP_BROWSER_ITEM, true, "Map Browser"},
          {1875, 33065, true, "Import Files\nImport saved configurations and show output into the workspace"},
          {1875, 33093, true, "Benchmark"},
          {1875, 116, true, "Local Benchmark"},
          {1875, 6696, true, "Show Command", Kind::Split, {6696, 6704, 34022}},
          // The workspace documented: the active map and every device group.
          {1875, 34165, true, "Network Documentation"},
          // The workspace's devices, interfaces and switch ports as CSV files.
          {1875, shell::ID_ASSET_REPORT, true, shell::kAssetReportButton},
          // The device data tables: device specs, vendor-and-model
          // definitions, MAC vendors (OUI), the internet boundary
          // interfaces and the network definition rules.
          {1875,
           shell::ID_DEVICE_DATA_TABLES,
           true,
           "Device Data",
           Kind::Popup,
           {shell::ID_DEVICE_SPEC_TABLE, shell::ID_VENDOR_MODEL_TABLE, shell::ID_OUI_TABLE,
            shell::ID_INTERNET_BOUNDARY_TABLE, shell::ID_NETWORK_DEFINITION_TABLE}},
          // The design filters, kept, written and tried in their manager.
          {1875, shell::ID_DESIGN_READER_MANAGER, true, "Design Reader Manager"},
          // The saved maps brought up to date with the workspace, now or on a schedule.
          {1875, shell::ID_MAP_UPDATE_NOW, true, "Update Maps"},
          {1875, shell::ID_SCHEDULE_MAP_UPDATE, true, "Schedule Map Update"},
          {34290, 32911, false},
          {34290, 34706, false, nullptr, Kind::Split, {33057, 3892, 34704}},
          {34290, 33138, false},
          {34290, 33572, false, "Define Path"},
          {1894, 34541, true},
          {1894, 34530, true},
          {1894, 34470, true}}},
        {34284,
         {{1880, 32823, true},
          {1880, 32824, true},
          {1880, 33898, true},
          {1880, 3630, true, " New Map"},
          // The selected devices copied with their configurations into a new
          // master page of the map.
          {1880, 34824, true, "Copy to New Master Page"},
          {1882, 33511, true},
          {1882, 32887, false, nullptr, Kind::Split, {32887, 34447, 34448}},
          {1882, 32981, false},
          {1882, 32792, false},
          {1882, 6693, true, nullptr, Kind::Split},
          {1882, 6686, true, nullptr, Kind::Popup},
          {1882, 2657, true, nullptr, Kind::Split},
          {1882, 6541, true, nullptr, Kind::Split},
          {1882, 33536, true, nullptr, Kind::Button, {}, 65},
          {1882, 32893, true},
          {1882, 32871, false},
          {1882, 221, false, "Label Position", Kind::Split, {221, 222, 223, 224}},
          // The selected devices' icons and which labels the map draws: the
          // split buttons' own parts are the commands their resource names
          // (normal icons, all labels hidden), their arrows list the others.
          {1882, 34256, false, nullptr, Kind::Split, {34255, 34256, 34257}},
          {1882, 34097, false},
          {1882,
           32899,
           false,
           nullptr,
           Kind::Split,
           {32899, 32898, 32901, 32902, 32903, 32904, 32905, 32927}},
          {1882, 34253, false},
          {1883, 34238, false},
          {1883, 34243, false},
          {1883, 34244, false},
          {1883, 34245, false},
          {1883, 34246, false},
          {1883, 32867, false},
          {1883, 32866, false},
          {1883, 32869, false},
          {1883, 32870, false},
          {1883, 34241, false},
          // The map's background colour, after the line styles.
          {1883, 32868, false},
          {1884, 34166, true},
          {1884, 32827, true},
          {1884, 3976, true, nullptr, Kind::Button, {}, 55}}},
        {34285,
         {{1885, 32954, true},
          // The event console.
          {1885, 33110, true, "Event Console\nShow or hide the list of events"},
          {1887, 6704, true},
          {1888, 9158, false},
          {1888, 9157, false}}},
    };
    return tabs;
}

} // namespace

BOOL CMainFrame::CreateRibbonBar() {
    CXTPRibbonBar* ribbon = commandBars_->AddRibbonBar("The Ribbon");
    if (ribbon == nullptr)
        return FALSE;
    // The system button and its menu, with the application's picture.
    commandBars_->SetIcon(3965, resdeck::Icon(3988));
    // The menu's workspace commands beyond the registered pairs.
    for (UINT id : {UINT(ID_SAVE_WORKSPACE), UINT(ID_BUILD_TOPOLOGY), UINT(ID_SWITCH_USER)})
        commandBars_->SetIcon(id, resdeck::Icon(id));
    if (CXTPControl* system =
            ribbon->AddSystemButton(ID_SYSTEM_BUTTON, resdeck::String(ID_SYSTEM_BUTTON), SystemMenu())) {
        system->GetButton()->setIcon(commandBars_->GetIcon(3965));
        // The menu's submenus show the pictures of their kind of command.
        if (QMenu* menu = system->GetButton()->menu())
            for (QAction* entry : menu->actions())
                if (entry->menu() && entry->icon().isNull())
                    entry->setIcon(resdeck::Icon(
                        QString(entry->text()).remove(QChar('&')).contains("Collaboration") ? 33094 : 33151));
    }

    for (const Tab& t : RibbonTabs()) {
        CXTPRibbonTab* tab = ribbon->AddTab(resdeck::String(t.id), t.id);
        CXTPRibbonGroup* group = nullptr;
        UINT groupId = 0;
        size_t inGroup = 0;
        for (const Row& r : t.rows) {
            if (group == nullptr || r.group != groupId) {
                group = tab->AddGroup(resdeck::String(r.group) ? resdeck::String(r.group) : "");
                groupId = r.group;
                inGroup = 0;
            }
            if (CXTPControlPicker* picker = AddDrawingPicker(group, r.command)) {
                picker->SetStyle(xtpButtonIcon);
                picker->SetBeginGroup(DrawingGroupStarts(inGroup++));
                const CommandText text = TextOf(resdeck::String(r.command), r.command);
                picker->SetCaption(text.caption.toStdString().c_str());
                picker->SetTooltip(text.tip.toStdString().c_str());
                continue;
            }
            std::vector<UINT> entries = r.entries.empty() ? PopupEntriesOf(r.command) : r.entries;
            const Kind kind = entries.empty()              ? Kind::Button
                              : PopupRunsItself(r.command) ? Kind::Split
                                                           : r.kind;
            CXTPControl* c = group->Add(kind == Kind::Button  ? xtpControlButton
                                        : kind == Kind::Split ? xtpControlSplitButtonPopup
                                                              : xtpControlPopup,
                                        r.command);
            if (r.group == 1883) {
                c->SetStyle(xtpButtonIcon);
                c->SetBeginGroup(DrawingGroupStarts(inGroup));
            } else {
                c->SetStyle(r.large ? xtpButtonIconAndCaptionBelow : xtpButtonIconAndCaption);
            }
            ++inGroup;
            if (!entries.empty()) {
                // A split popup's bar lists the other commands; its button
                // part is the command itself.
                if (kind == Kind::Split)
                    entries.erase(std::remove(entries.begin(), entries.end(), r.command), entries.end());
                for (UINT id : entries) {
                    const CommandText entry = TextOf(resdeck::String(id), id);
                    commandBars_->GetAction(id)->setText(entry.caption);
                    commandBars_->GetAction(id)->setToolTip(entry.tip);
                    if (commandBars_->GetAction(id)->icon().isNull())
                        commandBars_->GetAction(id)->setIcon(PopupEntryIcon(id));
                }
                c->SetPopupCommands(entries);
            }
            const CommandText text = TextOf(r.caption ? r.caption : resdeck::String(r.command), r.command);
            c->SetCaption(text.caption.toStdString().c_str());
            if (!text.tip.isEmpty())
                c->SetTooltip(text.tip.toStdString().c_str());
            if (r.width > 0)
                c->SetWidth(r.width);
        }
    }

    // The tab row: expand and minimise, then About with the help menu.
    for (UINT id : {UINT(ID_RIBBON_EXPAND), UINT(ID_RIBBON_MINIMIZE)}) {
        CXTPControl* c = ribbon->AddTabRowControl(xtpControlButton, id);
        c->SetTooltip("");
    }
    ribbon->SetRibbonMinimized(FALSE);
    SetControlVisible(ID_RIBBON_EXPAND, false);
    SetControlVisible(ID_RIBBON_MINIMIZE, true);
    CXTPControl* about = ribbon->AddTabRowControl(xtpControlSplitButtonPopup, shell::ID_APP_ABOUT);
    std::vector<UINT> help;
    for (UINT id : kHelpMenu) {
        const CommandText entry = TextOf(resdeck::String(id), id);
        commandBars_->GetAction(id)->setText(entry.caption);
        commandBars_->GetAction(id)->setToolTip(entry.tip);
        if (id != shell::ID_APP_ABOUT)
            help.push_back(id);
    }
    about->SetPopupCommands(help);
    about->SetTooltip(
        TextOf(resdeck::String(shell::ID_APP_ABOUT), shell::ID_APP_ABOUT).tip.toStdString().c_str());

    // The quick-access bar.
    for (UINT id : {3630u, 32823u, 32824u, 32987u, 32986u, 57607u}) {
        CXTPControl* c = ribbon->AddQuickAccessControl(xtpControlButton, id);
        const CommandText text = TextOf(resdeck::String(id), id);
        c->SetTooltip((text.tip.isEmpty() ? text.caption : text.tip).toStdString().c_str());
    }

    // The zoom box: a list of zoom rates, left to the map views, disabled
    // until a map window is active.
    m_pZoomBox = ribbon->AddQuickAccessComboBox(ID_ZOOM_COMBO);
    m_pZoomBox->SetWidth(50);
    m_pZoomBox->SetDropDownListStyle(TRUE);
    m_pZoomBox->SetFlags(xtpFlagManualUpdate);
    m_pZoomBox->SetTooltip("Zoom");
    for (const char* rate : kZoomRates)
        m_pZoomBox->AddString(rate);
    m_pZoomBox->SetCurSel(-1); // no rate until a map shows its own
    m_pZoomBox->SetEnabled(FALSE);
    m_pZoomBox->InternalAddRef();
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The design-reader helper keeps the box in step with the active map.
    MapDesignReaderHelper::Instance()->SetZoomBox(m_pZoomBox);
    MapDesignReaderHelper::Instance()->SetClosing(false);
#endif
    m_ribbonMinimized = false;
    return TRUE;
}

CXTPControlPicker* CMainFrame::AddDrawingPicker(CXTPRibbonGroup* group, UINT command) {
    if (const ColourPicker* colour = ColourPickerOf(command)) {
        auto control = std::make_unique<CXTPControlPicker>(commandBars_.get(), command,
                                                           xtpControlSplitButtonPopup, true);
        auto* picker = static_cast<CXTPControlPicker*>(group->AddControl(std::move(control)));
        std::vector<CXTPControlPicker::Choice> choices = {
            {colour->buttonCommand, resdeck::String(colour->buttonCommand), -1, false}};
        for (const auto& [value, name] : PickerPalette())
            choices.push_back({colour->paletteCommand, name, static_cast<long>(value), true});
        picker->SetChoices(choices);
        picker->SetColor(colour->initial);
        m_pColorPopups[colour->slot] = picker;
        return picker;
    }
    std::vector<CXTPControlPicker::Choice> choices = StyleChoices(command);
    if (choices.empty())
        return nullptr;
    auto control =
        std::make_unique<CXTPControlPicker>(commandBars_.get(), command, xtpControlButtonPopup, false);
    auto* picker = static_cast<CXTPControlPicker*>(group->AddControl(std::move(control)));
    picker->SetChoices(choices);
    return picker;
}

void CMainFrame::SetTextColorButton(COLORREF color) {
    if (m_pColorPopups[2])
        m_pColorPopups[2]->SetColor(color);
}

void CMainFrame::SetBackColorButton(COLORREF color) {
    if (m_pColorPopups[1])
        m_pColorPopups[1]->SetColor(color);
}

void CMainFrame::SetFillColorButton(COLORREF color) {
    if (m_pColorPopups[0])
        m_pColorPopups[0]->SetColor(color);
}
