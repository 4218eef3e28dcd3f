// The map view's command targets: their shared way to the map (read-only
// refusal, one undo step per command) and the commands they answer so far.
#include "mapcommands/MapCmdTargets.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/DeviceOperations.h"
#include "mapcommands/HighlightCommands.h"
#include "mapcommands/MapDrawShapes.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/GuiCenterImpl.h"
#include "chartroom/CTopologyBaseView.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/modhub/QVContextHelper.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

#include <vector>

namespace mapcommands {

using canvas::CXCmdMultiple;

// Carries the map view's commands from the message maps to the map, the edit control and the
// device helper. The base class reaches the map through the view, refuses changes on a read-only
// map and bundles a change into one undo step. CMapCmdTarget answers the editing commands, while
// CAnalysisCmdTarget passes device menu commands on for the single selected device.
// RegisterMapCmdTargets creates the targets for a view, whose edit control must exist by then
// because CMapCmdTarget stores it in its constructor.
canvas::CNetMap* MapCmdTargetBase::GetNetMap() const {
    return m_pView ? m_pView->GetNetMap() : nullptr;
}

canvas::CMapEditCtrl* MapCmdTargetBase::GetMapEditCtrl() const {
    return m_pView ? m_pView->GetMapEditCtrl() : nullptr;
}

// Returns true when the command must stop, after the message has been shown. Without an edit
// control it returns false and says nothing, so callers still need their own null checks.
bool MapCmdTargetBase::RefuseReadOnly(const char* text) const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!edit || edit->GetType() != canvas::kEditReadOnly)
        return false;
    AfxMessageBox(text, MB_OK);
    return true;
}

// Runs the change with an empty bundle in which it records its steps, and files that bundle as a
// single undo entry. The result tells whether anything was recorded; false also covers a missing
// map or edit control, in which case the change never runs.
bool MapCmdTargetBase::RunUndoable(const std::function<void(CXCmdMultiple&)>& change) const {
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!edit || !GetNetMap())
        return false;
    auto bundle = std::make_unique<CXCmdMultiple>();
    change(*bundle);
    // A change that recorded nothing leaves no empty undo entry and does not mark the map as
    // modified.
    if (bundle->IsEmpty())
        return false;
    // The undo list takes over the bundle here, so it must not be used after this line.
    edit->AddMultiCmdToUndoList(std::move(bundle));
    GetNetMap()->SetModified(true);
    m_pView->Invalidate(TRUE);
    return true;
}

// The device menu's commands that the map view does not answer itself: the
// external tools and the stored device data. The view's own device-command
// handlers (the live commands, the keys, the sub-type change, removal and
// properties) come first in the routing and are not taken here.
bool CAnalysisCmdTarget::IsDeviceMenuCommand(UINT id) {
    // Both ends of the tool range belong to it.
    if (id >= ID_DEVICE_TOOL_FIRST && id <= ID_DEVICE_TOOL_LAST)
        return true;
    switch (id) {
    case ID_DEVICE_ROUTE_TABLE:
    case ID_DEVICE_ARP_TABLE:
    case ID_DEVICE_MAC_TABLE:
    case ID_DEVICE_CDP_TABLE:
    case ID_DEVICE_STP_TABLE:
    case ID_DEVICE_TOOLS_CUSTOMIZE:
    case ID_DEVICE_SNMP_WALK:
    case ID_IMPORT_CONFIG_FILE:
    case ID_MODIFY_DEVICE:
    case ID_ANALYSIS_DATASET_ROUTE_TABLE:
        return true;
    default:
        return false;
    }
}

// Tries the message map first and then treats the listed device menu ids as commands for the one
// selected device. FALSE lets the routing go on to other targets.
BOOL CAnalysisCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Update requests and other notifications arrive with a different code and are left to the
    // rest of the routing.
    if (nCode != static_cast<int>(CN_COMMAND) || !IsDeviceMenuCommand(nID))
        return FALSE;
    // With several objects selected there is no single device to act on, so the count must be
    // exactly one. The cast also rejects a selected object that is not a device.
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const auto* device = edit && edit->GetSelectCount() == 1
                             ? dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect())
                             : nullptr;
    QVContextHelper* helper = QVContextHelper::Instance();
    if (!device || !helper)
        return FALSE;
    // MFC passes handler info when it only asks whether a handler exists, for instance to grey
    // menu items. The target names itself and must not run the command. As the device was tested
    // before this point, the answer is yes only while one device is selected.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    // The workspace's sub-type decides what the device is; a device the
    // workspace lacks goes by its symbol.
    int type = GetDeviceTypeOfDrawObject(device);
    // m_pView needs no test here: a device was found, so the edit control exists, and that came
    // from the view.
    if (const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock()) {
        const TopoDevice known = topo->FindDevice(device->GetDevNmgrID());
        if (known.isValid())
            type = known.getSubType();
    }
    helper->ExecuteDeviceCommand(nID, device->GetDevNmgrID(), type, 0);
    return TRUE;
}

// The table is searched from the top and the first matching entry wins, so the order matters
// wherever an id is covered twice. ID_TEXT_COLOR has two update entries, and the earlier one,
// OnUpdateColourControl, is the one that runs. A new range should be checked against the entries
// above and below it.
BEGIN_MESSAGE_MAP(CMapCmdTarget, CCmdTarget)
// Formatting, icons and labels (MapDrawCommands.cpp, MapColourButtons.cpp,
// MapIconCommands.cpp, MapLabelCommands.cpp); first, so that the colour
// buttons' update handler comes before the formatting range below.
ON_UPDATE_COMMAND_UI_RANGE(ID_LINE_COLOR, ID_MAP_BACKGROUND, &CMapCmdTarget::OnUpdateColourControl)
ON_UPDATE_COMMAND_UI(ID_TEXT_COLOR, &CMapCmdTarget::OnUpdateColourControl)
ON_COMMAND(CMapCmdTarget::ID_TEXT_COLOR_DIALOG, &CMapCmdTarget::OnTextColorDialog)
ON_COMMAND_RANGE(ID_MAP_ICON_LARGE, ID_MAP_ICON_SMALL, &CMapCmdTarget::OnIconSize)
ON_UPDATE_COMMAND_UI_RANGE(ID_MAP_ICON_LARGE, ID_MAP_ICON_SMALL, &CMapCmdTarget::OnUpdateIconSize)
ON_COMMAND(CMapCmdTarget::ID_CHANGE_ICON, &CMapCmdTarget::OnChangeIcon)
ON_COMMAND_RANGE(CMapCmdTarget::ID_HIDE_DEVICE_NAMES, CMapCmdTarget::ID_HIDE_LABELS,
                 &CMapCmdTarget::OnLabelDisplay)
ON_COMMAND_RANGE(CMapCmdTarget::ID_HIDE_LABELS_1, CMapCmdTarget::ID_HIDE_LABELS_5,
                 &CMapCmdTarget::OnLabelDisplay)
ON_COMMAND(CMapCmdTarget::ID_LABEL_SIZE_TO_CONTENT, &CMapCmdTarget::OnLabelSizeToContent)
ON_COMMAND_RANGE(CMapCmdTarget::ID_LABEL_SHOW_FIRST, CMapCmdTarget::ID_LABEL_SHOW_SECOND,
                 &CMapCmdTarget::OnSwitchLabel)
// Device operations of the bars and workspace menus (DeviceMasterPageCopy.cpp,
// DeviceOperations.cpp).
ON_COMMAND(CMapCmdTarget::ID_COPY_TO_NEW_MASTER_PAGE, &CMapCmdTarget::OnCopyToNewMasterPage)
ON_COMMAND(CMapCmdTarget::ID_LAN_TO_L2_CENTRE, &CMapCmdTarget::OnLanToLayer2Centre)
ON_UPDATE_COMMAND_UI(CMapCmdTarget::ID_LAN_TO_L2_CENTRE, &CMapCmdTarget::OnUpdateLanToLayer2Centre)
ON_COMMAND(CMapCmdTarget::ID_DEVICES_TO_DEVICE_PANEL, &CMapCmdTarget::OnDevicesToDevicePanel)
// end of formatting, icons, labels and device operations
ON_COMMAND(ID_MAP_BACKGROUND, &CMapCmdTarget::OnBackground)
ON_COMMAND(ID_MAP_CLEAR_HIGHLIGHT, &CMapCmdTarget::OnClearHighlight)
ON_UPDATE_COMMAND_UI(ID_MAP_CLEAR_HIGHLIGHT, &CMapCmdTarget::OnUpdateClearHighlight)
ON_COMMAND_RANGE(ID_SELECT_MODE_HAND, ID_SELECT_MODE_MULTIPLE, &CMapCmdTarget::OnSelectMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_SELECT_MODE_HAND, ID_SELECT_MODE_MULTIPLE, &CMapCmdTarget::OnUpdateSelectMode)
ON_COMMAND(ID_SELECTION_MODES, &CMapCmdTarget::OnSelectionModes)
ON_COMMAND(ID_DRAW_DEVICE, &CMapCmdTarget::OnDrawDevice6541)
ON_COMMAND_RANGE(ID_DRAW_DEVICE_FIRST, ID_DRAW_DEVICE_LAST, &CMapCmdTarget::OnDrawDevice)
ON_UPDATE_COMMAND_UI(ID_DRAW_DEVICE, &CMapCmdTarget::OnUpdateDrawDevice)
ON_UPDATE_COMMAND_UI_RANGE(ID_DRAW_DEVICE_FIRST, ID_DRAW_DEVICE_LAST, &CMapCmdTarget::OnUpdateDrawDevice)
ON_UPDATE_COMMAND_UI(ID_SELECTION_MODES, &CMapCmdTarget::OnUpdateSelectionModes)
ON_COMMAND(ID_DRAW_SHAPE, &CMapCmdTarget::OnDrawShapeButton)
ON_COMMAND_RANGE(ID_SHAPE_ELLIPSE, ID_SHAPE_RECTANGLE, &CMapCmdTarget::OnDrawShape)
ON_UPDATE_COMMAND_UI(ID_DRAW_SHAPE, &CMapCmdTarget::OnUpdateDrawShape)
ON_UPDATE_COMMAND_UI_RANGE(ID_SHAPE_ELLIPSE, ID_SHAPE_RECTANGLE, &CMapCmdTarget::OnUpdateDrawShape)
// The further shapes and the selection commands (MapDrawShapes.cpp).
ON_COMMAND_RANGE(drawshapes::ID_SHAPE_TEXT_FRAME, drawshapes::ID_SHAPE_TEXT_FRAME,
                 &CMapCmdTarget::OnDrawShape)
ON_COMMAND_RANGE(drawshapes::ID_SHAPE_NOTE, drawshapes::ID_SHAPE_NOTE, &CMapCmdTarget::OnDrawShape)
ON_COMMAND_RANGE(drawshapes::ID_SHAPE_RICH_TEXT, drawshapes::ID_SHAPE_RICH_TEXT, &CMapCmdTarget::OnDrawShape)
ON_COMMAND_RANGE(drawshapes::ID_SHAPE_ROUND_RECT, drawshapes::ID_SHAPE_CLOUD, &CMapCmdTarget::OnDrawShape)
ON_UPDATE_COMMAND_UI(drawshapes::ID_SHAPE_TEXT_FRAME, &CMapCmdTarget::OnUpdateDrawShape)
ON_UPDATE_COMMAND_UI(drawshapes::ID_SHAPE_NOTE, &CMapCmdTarget::OnUpdateDrawShape)
ON_UPDATE_COMMAND_UI(drawshapes::ID_SHAPE_RICH_TEXT, &CMapCmdTarget::OnUpdateDrawShape)
ON_UPDATE_COMMAND_UI_RANGE(drawshapes::ID_SHAPE_ROUND_RECT, drawshapes::ID_SHAPE_CLOUD,
                           &CMapCmdTarget::OnUpdateDrawShape)
ON_COMMAND_RANGE(drawshapes::ID_TOOL_FREEHAND, drawshapes::ID_TOOL_FREEHAND, &CMapCmdTarget::OnDrawTool)
ON_COMMAND_RANGE(drawshapes::ID_TOOL_POLYLINE, drawshapes::ID_TOOL_CURVE, &CMapCmdTarget::OnDrawTool)
ON_UPDATE_COMMAND_UI(drawshapes::ID_TOOL_FREEHAND, &CMapCmdTarget::OnUpdateDrawShape)
ON_UPDATE_COMMAND_UI_RANGE(drawshapes::ID_TOOL_POLYLINE, drawshapes::ID_TOOL_CURVE,
                           &CMapCmdTarget::OnUpdateDrawShape)
ON_COMMAND_RANGE(drawshapes::ID_SELECT_INVERT, drawshapes::ID_SELECT_ALL, &CMapCmdTarget::OnSelectObjects)
ON_COMMAND_RANGE(drawshapes::ID_SELECT_SAME_TYPE, drawshapes::ID_SELECT_SAME_TYPE,
                 &CMapCmdTarget::OnSelectObjects)
ON_COMMAND(ID_LINE_COLOR, &CMapCmdTarget::OnLineColor)
ON_COMMAND(ID_FILL_COLOR, &CMapCmdTarget::OnFillColor)
ON_COMMAND(ID_NO_FILL, &CMapCmdTarget::OnNoFill)
ON_COMMAND(ID_TEXT_COLOR, &CMapCmdTarget::OnTextColor)
ON_COMMAND_RANGE(ID_LINE_WIDTH, ID_DASH_STYLE, &CMapCmdTarget::OnLineStyle)
ON_COMMAND_RANGE(ID_ARROW_STYLE, ID_ARROW_STYLE, &CMapCmdTarget::OnLineStyle)
ON_UPDATE_COMMAND_UI_RANGE(ID_LINE_COLOR, ID_DASH_STYLE, &CMapCmdTarget::OnUpdateFormatting)
ON_UPDATE_COMMAND_UI(ID_TEXT_COLOR, &CMapCmdTarget::OnUpdateFormatting)
ON_UPDATE_COMMAND_UI(ID_NO_FILL, &CMapCmdTarget::OnUpdateFormatting)
ON_UPDATE_COMMAND_UI(ID_ARROW_STYLE, &CMapCmdTarget::OnUpdateFormatting)
ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_RIGHT, &CMapCmdTarget::OnTextAlignment)
ON_COMMAND(ID_TEXT_FONT, &CMapCmdTarget::OnTextFont)
ON_COMMAND(ID_TEXT_FONT_MENU, &CMapCmdTarget::OnTextFont)
ON_UPDATE_COMMAND_UI(ID_TEXT_FONT, &CMapCmdTarget::OnUpdateFormatting)
ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_ALIGN_RIGHT, &CMapCmdTarget::OnUpdateFormatting)
ON_UPDATE_COMMAND_UI(ID_HIGHLIGHT_BUTTON, &CMapCmdTarget::OnUpdateHighlightButton)
ON_COMMAND_RANGE(ID_EXTEND_ALL_NEIGHBORS, ID_EXTEND_NEIGHBORS, &CMapCmdTarget::OnExtendNeighbours)
ON_COMMAND_RANGE(ID_EXTEND_SWITCH_NEIGHBORS, ID_EXTEND_SWITCH_NEIGHBORS, &CMapCmdTarget::OnExtendNeighbours)
ON_COMMAND_RANGE(ID_EXTEND_L2_NEIGHBORS_TOP, ID_EXTEND_L2_NEIGHBORS_TOP, &CMapCmdTarget::OnExtendNeighbours)
ON_COMMAND(ID_EDIT_COPY_OBJECTS, &CMapCmdTarget::OnEditCopy)
ON_COMMAND(ID_EDIT_CUT_OBJECTS, &CMapCmdTarget::OnEditCut)
ON_COMMAND(ID_EDIT_PASTE_OBJECTS, &CMapCmdTarget::OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_OBJECTS, &CMapCmdTarget::OnUpdateEditPaste)
ON_COMMAND(ID_MANUAL_LINK_DEVICES, &CMapCmdTarget::OnManualLink)
ON_COMMAND(ID_MANUAL_LINK, &CMapCmdTarget::OnManualLink)
// A label's or a drawing's background is its fill, chosen in the dialog.
ON_COMMAND(ID_BACKGROUND_COLOR, &CMapCmdTarget::OnBackgroundColor)
ON_COMMAND_RANGE(ID_ORDER_TO_FRONT, ID_ORDER_BACKWARD, &CMapCmdTarget::OnOrder)
ON_COMMAND(ID_SITE_OPEN_MAP, &CMapCmdTarget::OnOpenSiteMap)
ON_COMMAND(ID_COPY_MAP_IMAGE, &CMapCmdTarget::OnCopyMapImage)
ON_COMMAND(ID_COPY_MAP_FOLDER, &CMapCmdTarget::OnCopyMapFolder)
ON_COMMAND(ID_MAP_PROPERTIES, &CMapCmdTarget::OnMapProperties)
ON_COMMAND(ID_UNKNOWN_IDENTIFY, &CMapCmdTarget::OnResolveUnknownDevice)
ON_UPDATE_COMMAND_UI(ID_UNKNOWN_IDENTIFY, &CMapCmdTarget::OnUpdateResolveUnknownDevice)
// Device operations with the workspace and the site commands
// (DeviceOperations.cpp, SiteCommands.cpp).
ON_COMMAND(ID_DEVICE_COPY, &CMapCmdTarget::OnCopyDeviceConfigs)
ON_COMMAND(ID_DEVICE_PASTE, &CMapCmdTarget::OnPasteDeviceConfigs)
ON_UPDATE_COMMAND_UI(ID_DEVICE_PASTE, &CMapCmdTarget::OnUpdatePasteDeviceConfigs)
ON_COMMAND(ID_MAP_RESET_WORKSPACE, &CMapCmdTarget::OnResetWorkspace)
ON_COMMAND(ID_IMPORT_CONFIG_FILE, &CMapCmdTarget::OnImportDeviceConfigFile)
ON_COMMAND(ID_SITE_MAP_DEVICES, &CMapCmdTarget::OnMapSiteDevices)
ON_COMMAND(ID_SITE_EXTEND_NEIGHBORS, &CMapCmdTarget::OnExtendSiteNeighbours)
ON_COMMAND(ID_SITE_LIVE_DATA, &CMapCmdTarget::OnSiteLiveData)
ON_COMMAND(ID_SITE_SHOW_COMMANDS, &CMapCmdTarget::OnSiteShowCommands)
ON_COMMAND(ID_SITE_SPLIT, &CMapCmdTarget::OnSplitSite)
ON_COMMAND(ID_BORDER_DEVICES, &CMapCmdTarget::OnShowOrHideBorderDevices)
// The rest of the site object's menu (SiteMenuCommands.cpp).
ON_COMMAND(CMapCmdTarget::ID_SITE_PROPERTIES, &CMapCmdTarget::OnSiteProperties)
ON_COMMAND(CMapCmdTarget::ID_SITE_NEIGHBORS_LAYER2, &CMapCmdTarget::OnSiteNeighboursToLayer2)
ON_COMMAND(CMapCmdTarget::ID_SITE_ASSET_REPORT, &CMapCmdTarget::OnSiteAssetReport)
ON_COMMAND(CMapCmdTarget::ID_SITE_RETRIEVE_LIVE_DATA, &CMapCmdTarget::OnSiteRetrieveLiveData)
// end of the site object's menu
// Highlighting, legend and pages.
ON_COMMAND_RANGE(highlight::ID_GROUP_HIGHLIGHT, highlight::ID_GROUP_HIGHLIGHT_OFF,
                 &CMapCmdTarget::OnHighlightDeviceGroup)
ON_COMMAND(highlight::ID_GROUP_OR_SITE_PROPERTIES, &CMapCmdTarget::OnGroupOrSiteProperties)
ON_COMMAND(highlight::ID_SHOW_LEGEND, &CMapCmdTarget::OnShowLegend)
ON_UPDATE_COMMAND_UI(highlight::ID_SHOW_LEGEND, &CMapCmdTarget::OnUpdateShowLegend)
ON_COMMAND(highlight::ID_SET_MASTER_PAGE, &CMapCmdTarget::OnSetMasterPage)
// end of highlighting, legend and pages
// The search for maps that hold the map's devices.
ON_COMMAND(CMapCmdTarget::ID_SEARCH_MAPS, &CMapCmdTarget::OnSearchMaps)
// Unknown devices on a LAN.
ON_COMMAND(CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN, &CMapCmdTarget::OnExtendUnknownOnLan)
ON_UPDATE_COMMAND_UI(CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN, &CMapCmdTarget::OnUpdateExtendUnknownOnLan)
END_MESSAGE_MAP()

// Each entry draws the neighbours it names; when it adds nothing the
// engineer is told why rather than left with an unchanged map.
void CMapCmdTarget::OnExtendNeighbours(UINT id) {
    // A non-null edit control implies a non-null view, since the constructor took it from there;
    // the later uses of m_pView rest on this.
    const auto* device =
        m_pEditCtrl ? dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetCurrentSelect()) : nullptr;
    // The selection is tested first, so the read-only message appears only when there is a device
    // to extend.
    if (!device || RefuseReadOnly())
        return;
    using chartroom::NeighbourKind;
    // An id in the mapped ranges without a case of its own keeps MapLayer.
    NeighbourKind kind = NeighbourKind::MapLayer;
    switch (id) {
    case ID_EXTEND_ALL_NEIGHBORS:
        kind = NeighbourKind::All;
        break;
    case ID_EXTEND_IP_NEIGHBORS:
        kind = NeighbourKind::Ip;
        break;
    case ID_EXTEND_L2_NEIGHBORS:
    case ID_EXTEND_L2_NEIGHBORS_TOP:
        kind = NeighbourKind::Layer2;
        break;
    case ID_EXTEND_SWITCH_NEIGHBORS:
        kind = NeighbourKind::Switch;
        break;
    default:
        break;
    }
    // The name is copied because extending changes the map, and the message below still needs it.
    const std::string name = device->GetDevNmgrID();
    // A positive result means that neighbours were drawn, and the changed map is answer enough.
    if (m_pView->ExtendNeighbours(name, {}, kind) > 0)
        return;
    // Whether the topology knows the device decides between the two explanations, so a missing
    // topology counts as not knowing it.
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    AfxMessageBox(NoNeighboursText(name, kind, topo && topo->FindDevice(name).isValid()).c_str(),
                  MB_OK | MB_ICONINFORMATION);
}

// Builds the message for an extension that added nothing. For a known device R1 and kind Ip it
// reads "The map already shows every one of the IP neighbors of R1 that the workspace knows."
std::string CMapCmdTarget::NoNeighboursText(const std::string& device, chartroom::NeighbourKind kind,
                                            bool known) {
    if (!known)
        return "The workspace does not know " + device + ", so it knows none of its neighbors.";
    // All and MapLayer have no wording of their own and share the plain "neighbors".
    const char* which = kind == chartroom::NeighbourKind::Ip       ? "IP neighbors"
                        : kind == chartroom::NeighbourKind::Layer2 ? "layer-2 neighbors"
                        : kind == chartroom::NeighbourKind::Switch ? "neighboring switches"
                                                                   : "neighbors";
    return std::string("The map already shows every one of the ") + which + " of " + device +
           " that the workspace knows.";
}

// The edit control is read once, here. If the view has none yet, m_pEditCtrl stays null and the
// handlers that test it do nothing.
CMapCmdTarget::CMapCmdTarget(CTopologyBaseView* view)
    : MapCmdTargetBase(view), m_pEditCtrl(view ? view->GetMapEditCtrl() : nullptr) {}

void CMapCmdTarget::OnBackground() {
    canvas::CNetMap* map = GetNetMap();
    // The null checks come before the refusal, so no message box appears for a command that could
    // not have run anyway.
    if (!map || !m_pEditCtrl || RefuseReadOnly())
        return;
    // The colour is the edit control's current background colour; no dialog opens here. The map is
    // written directly and not through RunUndoable, so the handler sets the modified flag and
    // repaints itself.
    map->SetBackColor(m_pEditCtrl->GetCurrentBackColor());
    map->SetModified(true);
    m_pView->Invalidate(FALSE);
}

void CMapCmdTarget::OnClearHighlight() {
    if (m_pView)
        m_pView->ClearAllHighlight();
}

// Follows the presence of a map only, not whether anything is highlighted.
void CMapCmdTarget::OnUpdateClearHighlight(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(GetNetMap() != nullptr);
}

void CMapCmdTarget::OnUpdateSelectMode(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr);
    // Modes are numbered by their distance from ID_SELECT_MODE_HAND, so the hand is mode 0 and the
    // next id is mode 1. OnSelectMode uses the same subtraction, and the two must stay in step.
    pCmdUI->SetRadio(m_pView &&
                     m_pView->GetSelectMode() == static_cast<int>(pCmdUI->m_nID - ID_SELECT_MODE_HAND));
}

// Pairs each command id of the device bar with the symbol type it places. The table is built on
// the first call and shared after that, so the returned reference stays valid.
const std::vector<std::pair<UINT, int>>& CMapCmdTarget::DeviceEntries() {
    static const std::vector<std::pair<UINT, int>> entries{
        {34110, canvas::kTypeRouter},       {34111, canvas::kTypeL3Switch},  {34112, canvas::kTypeLanSwitch},
        {34113, canvas::kTypeFirewall},     {34121, canvas::kTypeLan},       {34122, canvas::kTypeWan},
        {34124, canvas::kTypeLoadBalancer}, {34125, canvas::kTypeMplsCloud}, {34126, canvas::kTypeEndSystem},
    };
    return entries;
}

// Gives 0 for an id outside the table. 34122 yields kTypeWan, while 34123 falls in a gap and
// yields 0, which OnDrawDevice reads as "no new choice".
int CMapCmdTarget::DeviceTypeOfEntry(UINT id) {
    for (const auto& [entry, type] : DeviceEntries())
        if (entry == id)
            return type;
    return 0;
}

// The button's own entry carries no id argument, so it is passed on by hand to share the code of
// the bar's entries.
void CMapCmdTarget::OnDrawDevice6541() {
    OnDrawDevice(ID_DRAW_DEVICE);
}

// Starts placing a device symbol, or ends the placing when the main button is pressed again. The
// order is: remember the choice, test for the second press, refuse a read-only map, then start.
void CMapCmdTarget::OnDrawDevice(UINT id) {
    if (!m_pView || !m_pEditCtrl)
        return;
    // Only an id from the table changes m_nDeviceType; otherwise the type chosen last is placed
    // again. The choice is stored before the read-only test, so it is remembered even when the
    // placing is refused.
    if (const int type = DeviceTypeOfEntry(id))
        m_nDeviceType = type;
    // The button pressed again while its device is being placed ends the
    // placing.
    if (id == ID_DRAW_DEVICE && m_pEditCtrl->GetType() == canvas::kEditPlacing &&
        m_pEditCtrl->GetActiveSymbol() == m_nDeviceType) {
        // Symbol 0 means that nothing is being placed. This comes before the read-only test, so
        // ending a placing never brings up the message.
        m_pEditCtrl->SetActiveSymbol(0, "");
        return;
    }
    if (m_pEditCtrl->IsReadOnly()) {
        AfxMessageBox(kReadOnlyText, MB_OK);
        return;
    }
    // The drawing tool is reset to 0 before the symbol becomes active, so a shape tool chosen
    // earlier does not stay selected beside it.
    m_pView->SetDrawToolType(0, true);
    m_pEditCtrl->SetActiveSymbol(m_nDeviceType, "");
}

// The selection-mode button itself is consumed; its bar offers the modes.
void CMapCmdTarget::OnSelectionModes() {}

void CMapCmdTarget::OnSelectMode(UINT id) {
    if (!m_pView || !m_pEditCtrl)
        return;
    // The id range in the message map keeps this from going negative, as it starts at
    // ID_SELECT_MODE_HAND.
    const int mode = static_cast<int>(id - ID_SELECT_MODE_HAND);
    // Only area select leaves dragging empty space to the selection rectangle.
    m_pView->SetSelectMode(mode, id != ID_SELECT_MODE_AREA);
}

// Creates one target of each kind for the view and binds two keys to commands. Call it once the
// view has its edit control, or CMapCmdTarget is left without one.
void RegisterMapCmdTargets(CTopologyBaseView& view) {
    // Each target is handed to the view under its own key as a raw pointer, and no pointer is kept
    // here. The target in turn holds a pointer to the view, so it must not be used after the view
    // is gone.
    view.RegisterCmdTarget(kCmdMonitor, new CMonitorCmdTarget(&view));
    view.RegisterCmdTarget(kCmdCollaboration, new CCollaborationCmdTarget(&view));
    view.RegisterCmdTarget(kCmdL2Map, new CL2MapCmdTarget(&view));
    view.RegisterCmdTarget(kCmdPath, new CPathCmdTarget(&view));
    view.RegisterCmdTarget(kCmdMap, new CMapCmdTarget(&view));
    view.RegisterCmdTarget(kCmdAnalysis, new CAnalysisCmdTarget(&view));
    // Ctrl+G, Ctrl+R, Ctrl+T and Ctrl+U are the map view's own keys; F12 is
    // the menu's "Traceroute from" on the selected device.
    view.SetKeyCommand(VK_F12, false, ID_DEVICE_TRACEROUTE_FROM);
    // This is the same id the message map routes to OnSelectObjects, so key and menu command share
    // one handler.
    view.SetKeyCommand('A', true, drawshapes::ID_SELECT_ALL);
    view.RegisterCmdTarget(kCmdBar, new CBarCmdTarget(&view));
}

} // namespace mapcommands
