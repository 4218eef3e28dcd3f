// The ribbon road's tables: the commands that need a state of their own
// before the click, and those whose effect is known and checked by value.
#include "RibbonEveryCommandRoad.h"

#include "devicedata/CDRManagerDlg.h"
#include "devicedata/CDevSpecView.h"
#include "devicedata/CInternetInterfaceView.h"
#include "devicedata/CMacVendorView.h"
#include "discovery/NetDefWindow.h"
#include "mapcommands/HighlightCommands.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "maps/CDropAssistant.h"
#include "notepanel/ShowResultsWindow.h"
#include "outside/modhub/GuiCenter.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "shell/FrameWorkspaceCommandIds.h"

namespace ribbonroad {

// Whether the active MDI window is a table window with a view of that class.
template <class View> bool ActiveTableView() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetApp()->m_pMainWnd);
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    return child && dynamic_cast<View*>(child->GetActiveView()) != nullptr;
}
void ChangeTheMap(RibbonEveryCommandRoadTest& t) {
    t.MapOnScreen().Map()->SetModified(true);
}
void SelectAll(RibbonEveryCommandRoadTest& t) {
    t.Edit().SelectAll();
}
// A text of its own put down and aligned otherwise first.
void TextAlignedFirst(RibbonEveryCommandRoadTest& t, UINT alignment) {
    t.PutDownAText();
    t.Send(alignment);
}
// The start page opened, and the map brought back in front of it.
void OpenTheStartPageBehind(RibbonEveryCommandRoadTest& t) {
    t.Send(shell::ID_SHOW_START_PAGE);
    t.MapOnScreen().frame->MDIActivate();
    testsupport::PumpEvents(10);
}

// The sample's device group put on the map as its object, selected.
void SelectAGroupObject(RibbonEveryCommandRoadTest& t) {
    CTopologyView& page = *t.MapOnScreen().Page();
    maps::CDropAssistant(page).DropDeviceGroup("WAN Edge Routers", 900, 700);
    canvas::CCompBase* group =
        page.GetNetMap()->GetMapCompFinder().FindLinkObj("WAN Edge Routers", canvas::kTypeDeviceGroup);
    t.Edit().SelectClear();
    t.Edit().SetObjectSelect(group);
}
// Whether some device of the map is drawn on a group's colour.
bool SomeDeviceColoured(RibbonEveryCommandRoadTest& t) {
    for (const canvas::CCompDevice* d : t.MapOnScreen().Map()->GetRealDevices())
        if (d->IsHighlighted() && d->GetBackColor().isValid())
            return true;
    return false;
}

// The last modal the program offered, as the hook describes it.
bool LastModalSays(RibbonEveryCommandRoadTest& t, const std::string& text) {
    const auto& seen = t.Answers().Seen();
    return !seen.empty() && seen.back().find(text) != std::string::npos;
}

// A label under a device of the map, selected alone.
canvas::CCompLabel* SelectALabel(RibbonEveryCommandRoadTest& t) {
    canvas::CNetMap& map = *t.MapOnScreen().Map();
    const canvas::CCompDevice* owner = map.GetRealDevices().front();
    auto made = std::make_unique<canvas::CCompLabel>();
    made->SetOwnerName(owner->GetName());
    made->SetTexts({"label"});
    made->SetRect(QRect(owner->GetRect().left(), owner->GetRect().bottom() + 20, 40, 14));
    auto* label = static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(made)));
    t.Edit().SelectClear();
    t.Edit().SetObjectSelect(label);
    return label;
}
// Where the label stands beside its device after the click.
bool LabelStands(RibbonEveryCommandRoadTest& t, int side) {
    for (const canvas::CCompBase* c : t.Edit().GetSelectObjectList())
        if (c->GetType() == canvas::kTypeLabel) {
            const canvas::CNetMap& map = *t.MapOnScreen().Map();
            const auto* owner =
                map.GetMapCompFinder().FindDevice(static_cast<const canvas::CCompLabel*>(c)->GetOwnerName());
            if (!owner)
                return false;
            const QRect l = c->GetRect(), o = owner->GetRect();
            return side == 0   ? l.bottom() < o.top()
                   : side == 1 ? l.top() > o.bottom()
                   : side == 2 ? l.left() > o.right()
                               : l.right() < o.left();
        }
    return false;
}

// The first device of the map, selected alone.
canvas::CCompDevice* SelectADevice(RibbonEveryCommandRoadTest& t) {
    canvas::CCompDevice* device = t.MapOnScreen().Map()->GetRealDevices().front();
    t.Edit().SelectClear();
    t.Edit().SetObjectSelect(device);
    return device;
}
bool SelectedDeviceAtLevel(RibbonEveryCommandRoadTest& t, int level) {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(t.Edit().GetCurrentSelect());
    return device && device->GetIconSizeLevel() == level &&
           device->GetRect().width() == device->IconSide(level);
}
// A label of a kind under a device, shown or hidden first.
void PutALabelOfKind(RibbonEveryCommandRoadTest& t, int kind, bool shown) {
    SelectALabel(t)->SetValueType(kind);
    t.Edit().SelectClear();
    t.Edit().ShowDeviceLables(kind, shown);
}
// Whether the label kind is shown as the command left it; the map's labels
// and names are all shown again for the next click.
bool LabelKindShown(RibbonEveryCommandRoadTest& t, int kind, bool shown) {
    const bool holds = t.Edit().IsDeviceLabelKindShown(kind) == shown;
    t.Edit().ShowDeviceLables(kind, true);
    return holds;
}

const std::vector<OwnCheck>& OwnChecks() {
    static const std::vector<OwnCheck> rows = {
        // Icons and labels.
        {34255, "the selected device drawn large", [](RibbonEveryCommandRoadTest& t) { SelectADevice(t); },
         [](RibbonEveryCommandRoadTest& t) { return SelectedDeviceAtLevel(t, 2); }},
        {34256, "the large device drawn normal again",
         [](RibbonEveryCommandRoadTest& t) {
             SelectADevice(t);
             t.Send(34255);
         },
         [](RibbonEveryCommandRoadTest& t) { return SelectedDeviceAtLevel(t, 1); }},
        {34257, "the selected device drawn small", [](RibbonEveryCommandRoadTest& t) { SelectADevice(t); },
         [](RibbonEveryCommandRoadTest& t) { return SelectedDeviceAtLevel(t, 0); }},
        {34097, "the icon chooser opened", [](RibbonEveryCommandRoadTest& t) { SelectADevice(t); },
         [](RibbonEveryCommandRoadTest& t) { return LastModalSays(t, "CDlgSelectIcon"); }},
        {34253, "the text colour chosen in the colour dialog",
         [](RibbonEveryCommandRoadTest& t) { t.PutDownAText(); },
         [](RibbonEveryCommandRoadTest& t) { return LastModalSays(t, "CColorDialog"); }},
        {32899, "every label hidden", [](RibbonEveryCommandRoadTest& t) { SelectALabel(t); },
         [](RibbonEveryCommandRoadTest& t) {
             const bool hidden = !t.Edit().IsShowObjectLables();
             t.Edit().ShowObjectLables(true);
             return hidden;
         }},
        {32898, "the device names hidden", nullptr,
         [](RibbonEveryCommandRoadTest& t) {
             const bool hidden = t.Edit().GetShowObjectName() != canvas::kBaseDevice;
             t.Edit().ShowObjectName(canvas::kBaseDevice);
             return hidden;
         }},
        {32901, "the device type labels hidden",
         [](RibbonEveryCommandRoadTest& t) { PutALabelOfKind(t, 1, true); },
         [](RibbonEveryCommandRoadTest& t) { return LabelKindShown(t, 1, false); }},
        {32902, "the interface labels shown",
         [](RibbonEveryCommandRoadTest& t) { PutALabelOfKind(t, 6, false); },
         [](RibbonEveryCommandRoadTest& t) { return LabelKindShown(t, 6, true); }},
        {32903, "the interface labels hidden",
         [](RibbonEveryCommandRoadTest& t) { PutALabelOfKind(t, 6, true); },
         [](RibbonEveryCommandRoadTest& t) { return LabelKindShown(t, 6, false); }},
        {32904, "the address labels shown",
         [](RibbonEveryCommandRoadTest& t) { PutALabelOfKind(t, 5, false); },
         [](RibbonEveryCommandRoadTest& t) { return LabelKindShown(t, 5, true); }},
        {32905, "the address labels hidden",
         [](RibbonEveryCommandRoadTest& t) { PutALabelOfKind(t, 5, true); },
         [](RibbonEveryCommandRoadTest& t) { return LabelKindShown(t, 5, false); }},
        // Two devices of the workspace, selected, go onto a new master page.
        {34824, "a new master page holding the selected devices",
         [](RibbonEveryCommandRoadTest& t) {
             t.Edit().SelectClear();
             for (const char* name : {"HQ-CORE1", "HQ-WAN-R1"})
                 t.Edit().SetObjectSelect(t.MapOnScreen().Map()->GetMapCompFinder().FindDevice(name));
         },
         [](RibbonEveryCommandRoadTest& t) {
             canvas::CNetMap* page = t.MapOnScreen().Map();
             return page && page != t.OpenedMapView()->GetNetMap() &&
                    t.MapOnScreen().tabs->IsMasterMap(page) && page->GetRealDevices().size() == 2;
         }},
        // A label far wider than its text, selected.
        {32927, "the selected label sized to its text",
         [](RibbonEveryCommandRoadTest& t) {
             canvas::CCompLabel* label = SelectALabel(t);
             label->SetRect(QRect(label->GetRect().topLeft(), QSize(300, 60)));
         },
         [](RibbonEveryCommandRoadTest& t) {
             const canvas::CCompBase* label = t.Edit().GetCurrentSelect();
             return label && label->GetRect().width() < 300 && label->GetRect().height() < 60;
         }},
        // The background button gives the map the current background colour.
        {32868, "the map's background coloured",
         [](RibbonEveryCommandRoadTest& t) { t.Edit().SetCurrentBackColor(QColor(250, 240, 200)); },
         [](RibbonEveryCommandRoadTest& t) {
             const bool coloured = t.MapOnScreen().Map()->GetBackColor() == QColor(250, 240, 200);
             t.MapOnScreen().Map()->SetBackColor(Qt::white);
             return coloured;
         }},
        // The text commands need a text or a label selected first.
        {32871, "the text's editor opened", [](RibbonEveryCommandRoadTest& t) { t.PutDownAText(); },
         [](RibbonEveryCommandRoadTest& t) { return LastModalSays(t, "CTextInputDlg"); }},
        {221, "the label above its device", [](RibbonEveryCommandRoadTest& t) { SelectALabel(t); },
         [](RibbonEveryCommandRoadTest& t) { return LabelStands(t, 0); }},
        {222, "the label below its device", [](RibbonEveryCommandRoadTest& t) { SelectALabel(t); },
         [](RibbonEveryCommandRoadTest& t) { return LabelStands(t, 1); }},
        {223, "the label right of its device", [](RibbonEveryCommandRoadTest& t) { SelectALabel(t); },
         [](RibbonEveryCommandRoadTest& t) { return LabelStands(t, 2); }},
        {224, "the label left of its device", [](RibbonEveryCommandRoadTest& t) { SelectALabel(t); },
         [](RibbonEveryCommandRoadTest& t) { return LabelStands(t, 3); }},
        // Leaving with nothing changed ends the program, which would end the
        // test: with a changed map the close asks first (and is cancelled).
        {shell::ID_EXIT, "asking whether to save the changed map", ChangeTheMap,
         [](RibbonEveryCommandRoadTest& t) { return LastModalSays(t, shell::kSaveMaps); }},
        // Saving writes only what changed: the map is changed first, and
        // afterwards it is no longer marked (the scene's map state).
        {CMainFrame::kCmdTabSaveMap, "the changed map saved", ChangeTheMap, nullptr},
        {shell::ID_SAVE_WORKSPACE, "the workspace with its changed map saved", ChangeTheMap, nullptr},
        // Undo and redo need a step to take back and one to take again.
        {kUndo, "the dragged device back", [](RibbonEveryCommandRoadTest& t) { t.DragADevice(); }, nullptr},
        {kRedo, "the dragged device moved again",
         [](RibbonEveryCommandRoadTest& t) {
             t.DragADevice();
             t.Send(kUndo);
         },
         nullptr},
        // Select Same Type adds to what is selected: one device first.
        {33135, "every device of the selected device's type selected",
         [](RibbonEveryCommandRoadTest& t) {
             t.Edit().SelectClear();
             t.Edit().SetObjectSelect(t.MapOnScreen().Map()->GetMapCompFinder().FindDevice("HQ-CORE1"));
         },
         [](RibbonEveryCommandRoadTest& t) { return t.Edit().GetSelectCount() > 1; }},
        // The hand is the tool a map opens with: another tool is taken first.
        {mapcommands::ID_SELECT_MODE_HAND, "the hand tool taken again",
         [](RibbonEveryCommandRoadTest& t) { t.Send(mapcommands::ID_SELECT_MODE_AREA); }, nullptr},
        // The colour buttons and the alignments format what is selected.
        {mapcommands::ID_TEXT_COLOR, "the selected text coloured",
         [](RibbonEveryCommandRoadTest& t) { t.PutDownAText(); }, nullptr},
        {mapcommands::ID_FILL_COLOR, "the selection filled", SelectAll, nullptr},
        {mapcommands::ID_LINE_COLOR, "the selection's lines coloured", SelectAll, nullptr},
        {mapcommands::ID_ALIGN_LEFT, "the selected texts aligned left",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_RIGHT); }, nullptr},
        {mapcommands::ID_ALIGN_CENTER, "the selected texts centred",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_LEFT); }, nullptr},
        {mapcommands::ID_ALIGN_RIGHT, "the selected texts aligned right",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_LEFT); }, nullptr},
        // A tab group needs a second window beside the map.
        {shell::ID_TAB_NEW_HORIZONTAL_GROUP, "the tabs split in two rows", OpenTheStartPageBehind, nullptr},
        // Groups lie one way, so the columns need a program whose tabs the
        // rows did not split.
        {shell::ID_TAB_NEW_VERTICAL_GROUP, "the tabs split in two columns", OpenTheStartPageBehind, nullptr,
         true},
        {mapcommands::ID_MAP_CLEAR_HIGHLIGHT, "the highlight taken off",
         [](RibbonEveryCommandRoadTest& t) { t.Send(mapcommands::ID_HIGHLIGHT_ROUTING_PROTOCOLS); }, nullptr},
        // The device-group entries work on a selected device-group object.
        {mapcommands::highlight::ID_GROUP_HIGHLIGHT, "the group's devices lit", SelectAGroupObject,
         SomeDeviceColoured},
        {mapcommands::highlight::ID_GROUP_HIGHLIGHT_ALONE, "the group's devices lit alone",
         SelectAGroupObject, SomeDeviceColoured},
        {mapcommands::highlight::ID_GROUP_HIGHLIGHT_OFF, "the group's highlight taken off",
         [](RibbonEveryCommandRoadTest& t) {
             SelectAGroupObject(t);
             t.Send(mapcommands::highlight::ID_GROUP_HIGHLIGHT);
         },
         [](RibbonEveryCommandRoadTest& t) { return !SomeDeviceColoured(t); }},
        // Expanding needs a minimised ribbon.
        {shell::ID_RIBBON_EXPAND, "the ribbon shown whole",
         [](RibbonEveryCommandRoadTest& t) { t.Send(shell::ID_RIBBON_MINIMIZE); }, nullptr},
    };
    return rows;
}

const std::vector<KnownEffect>& KnownEffects() {
    using K = KnownEffect;
    static const std::vector<KnownEffect> rows = {
        // The workspace.
        {shell::ID_NEW_WORKSPACE, K::Modal, "dialog CCreateBaselineDialog \"Workspace Wizard\""},
        {32918, K::Modal, "dialog CDlgOpenWorkspace \"Open Workspace\""},
        {33902, K::Modal, "dialog CCreateBaselineDialog \"Workspace Wizard\""},
        {33134, K::State, "the workspace closed",
         [](RibbonEveryCommandRoadTest&) { return CBaseline::Instance() == nullptr; }},
        {shell::ID_SAVE_WORKSPACE, K::Status, "Workspace saved."},
        {33065, K::Modal, "dialog CFolderPickerDialog \"Import Configuration Files\""},
        {shell::ID_BUILD_TOPOLOGY, K::Status, "Build network topology successfully"},
        {33137, K::Status, "Access settings reloaded."},
        {33064, K::Modal, "dialog CDlgLogin"},
        {shell::ID_SHOW_RESULT_MANAGER, K::State, "the procedure result manager shown",
         [](RibbonEveryCommandRoadTest&) {
             CWnd* manager = ScriptbenchCenter::Instance()->GetResultManager(nullptr);
             return manager && manager->IsWindowVisible();
         }},
        // What this platform lacks says so, in the feature's own words.
        {33136, K::Modal, "Answering the workspace module's requests is not available on this platform."},
        {32886, K::Modal, "The change log of a shared workspace is not available on this platform."},
        {33008, K::Modal, "Exchanging workspace packages with the server is not available on this platform."},
        {32952, K::Modal, "Exchanging workspace packages with the server is not available on this platform."},
        {32818, K::Modal, "The schedule of the workspace's project is not available on this platform."},
        {33032, K::Modal, "Keeping path baselines of a project is not available on this platform."},
        {33037, K::Modal, "Keeping path baselines of a project is not available on this platform."},
        {33483, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33482, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33421, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33971, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {34817, K::Modal, "Discovery of the live network is not available on this platform."},
        {6696, K::Modal, "Executing show commands on devices is not available on this platform."},
        {6704, K::State, "the stored show-command results of the map in their window",
         [](RibbonEveryCommandRoadTest&) {
             const notepanel::ShowResultsWindow* window = notepanel::ShowResultsWindow::Current();
             return window && window->isVisible() && !window->Entries().empty();
         }},
        {33110, K::State, "the event console shown",
         [](RibbonEveryCommandRoadTest& t) { return t.Frame().IsEventConsoleShown(); }},
        {34022, K::Modal, "Live access to devices is not available on this platform."},
        {34706, K::Modal, "Live traceroute is not available on this platform."},
        {33057, K::Modal, "Traceroute to a device is not available on this platform."},
        {34704, K::Modal, "The history of live traceroutes is not available on this platform."},
        {57670, K::Modal, "The help is not available on this platform."},
        // Commands that need a selection say what to select.
        {33093, K::Modal, "No device is selected."},
        {33138, K::Modal, "Select a device on the map or in the Workspace pane to see its route table."},
        // Auto Link with nothing selected links the whole map: the sample
        // map lacks the layer-3 links of its access switches' VLANs.
        {32887, K::Status, "9 link(s) added."},
        {34447, K::Modal, "dialog CDlgChooseLinkGroups \"Select Link Groups\""},
        {34448, K::Modal, "dialog CDlgChooseLinkGroups \"Select Link Groups\""},
        {33572, K::Status, "Define Path: drag from the path's first device"},
        // The dialogs and windows of the commands.
        {34823, K::Modal, "dialog CDlgChooseDevices \"Select Devices\""},
        {shell::ID_LIVE_NETWORK_SETTINGS, K::Modal, "dialog CLiveSettingDlg"},
        {shell::ID_CLI_CREDENTIALS, K::Modal, "dialog CLiveSettingDlg"},
        {shell::ID_NETWORK_DOCUMENTATION, K::Modal, "dialog CDocBlocksDlg \"Network Documentation\""},
        {shell::ID_MAP_UPDATE_NOW, K::Modal, "dialog CDlgUpdateMap \"Update Maps\""},
        {shell::ID_SCHEDULE_MAP_UPDATE, K::Modal, "dialog CDlgScheduleUpdateMap \"Schedule of Map Update\""},
        {shell::ID_VENDOR_MODEL_TABLE, K::State, "the vendor model table open",
         [](RibbonEveryCommandRoadTest&) {
             return GuiCenter::Instance()->GetVendorModelView(false) != nullptr;
         }},
        {shell::ID_DEVICE_SPEC_TABLE, K::State, "the device spec table open",
         [](RibbonEveryCommandRoadTest&) { return ActiveTableView<devicedata::CDevSpecView>(); }},
        {shell::ID_OUI_TABLE, K::State, "the OUI table open",
         [](RibbonEveryCommandRoadTest&) { return ActiveTableView<devicedata::CMacVendorView>(); }},
        {shell::ID_INTERNET_BOUNDARY_TABLE, K::State, "the boundary interface table open",
         [](RibbonEveryCommandRoadTest&) { return ActiveTableView<devicedata::CInternetInterfaceView>(); }},
        {shell::ID_NETWORK_DEFINITION_TABLE, K::State, "the network definition table open",
         [](RibbonEveryCommandRoadTest&) {
             return ActiveTableView<discovery::netdef::CNetworkDefinitionView>();
         }},
        {shell::ID_SHOW_MAP_BROWSER_ITEM, K::State, "the map browser window in front",
         [](RibbonEveryCommandRoadTest& t) {
             CThumbnailWnd* browser = t.Frame().GetThumbnailWnd();
             return browser && t.Frame().MDIGetActive() == browser;
         }},
        {shell::ID_DESIGN_READER_MANAGER, K::State, "the design reader manager shown",
         [](RibbonEveryCommandRoadTest&) {
             const devicedata::CDRManagerDlg* manager = devicedata::CurrentDesignReaderManager();
             return manager && manager->IsWindowVisible();
         }},
        {32823, K::Modal, "dialog CFileDialog \"Open Map\""},
        {33898, K::Modal, "dialog CFileDialog \"Save Map As\""},
        {32911, K::Modal, "dialog CRoutePropDlg \"Map Traffic Path\""},
        {3892, K::Modal, "dialog CTraceRouteResultDlg \"Map Traceroute Results\""},
        {mapcommands::ID_TEXT_FONT, K::Modal, "dialog CFontDialog \"Font\""},
        {3976, K::Modal, "dialog CFileDialog \"Export Map Picture\""},
        {57607, K::Modal, "dialog CPrintDialog \"Print\""},
        {57664, K::Modal, "dialog CAboutDlg"},
        // The links of the help menu need their addresses.
        {33021, K::Modal, "No address of the manual is set in the settings."},
        {33003, K::Modal, "No address of the tutorial is set in the settings."},
        {33022, K::Modal, "No address of the online help is set in the settings."},
        {34270, K::Modal, "No address of the forum is set in the settings."},
        {33030, K::Modal, "No address of the support e-mail is set in the settings."},
        {33899, K::Modal, "No address of the feedback page is set in the settings."},
        // The map itself.
        {3630, K::State, "a new map in front",
         [](RibbonEveryCommandRoadTest& t) {
             CTopologyView* view = t.Frame().GetActiveMapView();
             return view && view != t.OpenedMapView() && view->GetNetMap() != nullptr;
         }},
        {33511, K::State, "the map laid out and marked changed",
         [](RibbonEveryCommandRoadTest& t) { return t.MapOnScreen().Map()->IsModified(); }},
    };
    return rows;
}

} // namespace ribbonroad
