// The design-map page view: the base map view with the program's command
// targets and its own policy for read-only maps and the right button.
#include "maps/CTopologyView.h"

#include "devicedata/CPropertyBar.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"
#include "mapcommands/SiteTopologyRebuild.h"
#include "mapcommands/finder/MapSearchRequest.h"
#include "maps/CChildFrame.h"
#include "maps/CDropAssistant.h"
#include "maps/MapDesignReaderHelper.h"
#include "maps/MapNoteWindows.h"
#include "maps/PlacementRequests.h"
#include "maps/ProcedureTargets.h"
#include "maps/TopViewNotices.h"
#include "widgetry/CZoomWnd.h"

#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"

#include "corelib/CConf.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"
#include "xtp/TipWindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTimer>

// Receives the page's mouse messages, ribbon and menu commands and requests from surrounding
// windows through one message map, and carries out the view's set-up, teardown, side windows,
// picture export, saving and procedure runs. Handlers start from m_pNetMap, the document or the
// edit control's selection, and the ones here test the map or document for null before reading it.
// Opening happens in the constructor; closing runs through PostNcDestroy, which detaches the view
// from everything that knows it and only then queues the deletion. Saving and running are linked:
// a procedure run on the map sends the save command first and goes on only if the document is no
// longer modified.
IMPLEMENT_DYNCREATE(CTopologyView, CTopologyBaseView)

BEGIN_MESSAGE_MAP(CTopologyView, CTopologyBaseView)
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(CTopologyView::kMsgEndPan, &CTopologyView::OnEndPanRequest)
ON_MESSAGE(maps::kMsgDropDeviceRequest, &CTopologyView::OnDropDeviceRequest)
ON_MESSAGE(maps::kMsgLayoutRequest, &CTopologyView::OnLayoutRequest)
ON_MESSAGE(maps::kMsgPathDropRequest, &CTopologyView::OnPathDropRequest)
ON_MESSAGE(maps::kMsgLanRequest, &CTopologyView::OnLanRequest)
ON_MESSAGE(maps::kMsgCheckNeighbor, &CTopologyView::OnCheckNeighbor)
// a split site's rebuild request
ON_MESSAGE(mapcommands::kMsgRebuildSiteTopology, &CTopologyView::OnRebuildSiteTopologyRequest)
// private messages from the windows around the page
ON_MESSAGE(CTopologyView::kMsgBlinkObject, &CTopologyView::OnBlinkObjectRequest)
ON_MESSAGE(CTopologyView::kMsgEditMapNote, &CTopologyView::OnEditMapNoteRequest)
ON_MESSAGE(CTopologyView::kMsgEditText, &CTopologyView::OnEditTextRequest)
ON_WM_DESTROY()
// end of private messages from the windows around the page
ON_COMMAND(CTopologyView::kCmdCropMapAndResetScroll, &CTopologyView::OnCropMapAndResetScroll)
ON_WM_SIZE()
ON_WM_MOVE()
ON_COMMAND(33149, &CTopologyView::OnVerifyMap)
ON_COMMAND(34426, &CTopologyView::OnAddHost)
ON_COMMAND(CTopologyView::kCmdCompareRouteTables, &CTopologyView::OnCompareRouteTables)
ON_UPDATE_COMMAND_UI(CTopologyView::kCmdCompareRouteTables, &CTopologyView::OnUpdateCmdUI_BaselineOpen)
ON_COMMAND(CTopologyView::kCmdShowProperties, &CTopologyView::OnShowProperties)
ON_COMMAND(CTopologyView::kCmdToggleDatasetPane, &CTopologyView::OnToggleDatasetPane)
ON_UPDATE_COMMAND_UI(CTopologyView::kCmdToggleDatasetPane, &CTopologyView::OnUpdateToggleDatasetPane)
ON_COMMAND(scriptbench::kCmdRunProcedureOnDevices, &CTopologyView::OnRunProcedureOnDevices)
ON_COMMAND(scriptbench::kCmdRunProcedureOnLink, &CTopologyView::OnRunProcedureOnLink)
ON_COMMAND(scriptbench::kCmdRunProcedureOnMapView, &CTopologyView::RunProceduresOnMap)
ON_COMMAND(kCmdSaveMap, &CTopologyView::SaveMap)
ON_COMMAND(kCmdSaveMapAs, &CTopologyView::SaveMapAs)
ON_UPDATE_COMMAND_UI(kCmdSaveMap, &CTopologyView::OnUpdateSaveMap)
ON_UPDATE_COMMAND_UI(kCmdSaveMapAs, &CTopologyView::OnUpdateSaveMap)
// map commands, enabling and housekeeping
ON_WM_PAINT()
ON_NOTIFY(CTopologyView::kZoomValueEntered, CTopologyView::kCtrlZoomCombo, &CTopologyView::OnZoomValueEntered)
ON_NOTIFY_RANGE(CTopologyView::kControlExecuted, 6693, 6693, &CTopologyView::OnHighlightRequest)
ON_NOTIFY_RANGE(CTopologyView::kControlExecuted, 34368, 34368, &CTopologyView::OnHighlightRequest)
ON_NOTIFY_RANGE(CTopologyView::kControlExecuted, 9948, 9948, &CTopologyView::OnDrawingPicked)
ON_COMMAND_RANGE(34244, 34246, &CTopologyView::OnFormattingStep)
ON_COMMAND_RANGE(34254, 34254, &CTopologyView::OnFormattingStep)
// style, label and text commands
ON_NOTIFY(CTopologyView::kControlExecuted, 32869, &CTopologyView::OnLineWidthNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 32870, &CTopologyView::OnLineStyleNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 34241, &CTopologyView::OnArrowStyleNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 131, &CTopologyView::OnLineColorNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 135, &CTopologyView::OnFillColorNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 34247, &CTopologyView::OnTextColorNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 162, &CTopologyView::OnBackColorNotify)
ON_NOTIFY(CTopologyView::kControlExecuted, 9947, &CTopologyView::OnNoFillNotify)
ON_COMMAND_RANGE(CTopologyView::kCmdMoveLabelFirst, CTopologyView::kCmdMoveLabelLast,
                 &CTopologyView::OnMoveLabel)
ON_COMMAND(CTopologyView::kCmdEditTextComponent, &CTopologyView::OnEditTextComponent)
ON_COMMAND_RANGE(32866, 32868, &CTopologyView::OnFormattingCommand)
ON_COMMAND_RANGE(34243, 34243, &CTopologyView::OnFormattingCommand)
ON_COMMAND_RANGE(34272, 34272, &CTopologyView::OnFormattingCommand)
// the ribbon's text colour dialog
ON_COMMAND_RANGE(34253, 34253, &CTopologyView::OnFormattingCommand)
ON_COMMAND_RANGE(CTopologyView::kCmdTextFont, CTopologyView::kCmdTextFont,
                 &CTopologyView::OnFormattingCommand)
ON_COMMAND_RANGE(CTopologyView::kCmdTextFontMenu, CTopologyView::kCmdTextFontMenu,
                 &CTopologyView::OnFormattingCommand)
ON_COMMAND(CTopologyView::kCmdRenameDevice, &CTopologyView::OnRenameDevice)
ON_UPDATE_COMMAND_UI(CTopologyView::kCmdRenameDevice, &CTopologyView::OnUpdateRenameDevice)
// end of style, label and text commands
ON_COMMAND(kCmdSendMapByIm, &CTopologyView::SendMapByInstantMessage)
ON_COMMAND(kCmdMapNetworkDocument, &CTopologyView::CreateMapNetworkDocument)
ON_COMMAND(kCmdAnalysisTaskForMap, &CTopologyView::LaunchAnalysisTaskForMap)
ON_COMMAND(kCmdAnalysisTaskForSelection, &CTopologyView::LaunchAnalysisTaskForSelection)
ON_COMMAND(kCmdAnalysisTaskForSelection2, &CTopologyView::LaunchAnalysisTaskForSelection)
ON_COMMAND(kCmdShowProjectPane, &CTopologyView::ShowProjectPane)
ON_COMMAND(kCmdToggleMapTips, &CTopologyView::ToggleMapTips)
ON_COMMAND(kCmdRefreshMapDataPane, &CTopologyView::RefreshMapDataPane)
ON_COMMAND(kCmdNoBody1, &CTopologyView::OnCommandWithoutBody)
ON_COMMAND(kCmdNoBody2, &CTopologyView::OnCommandWithoutBody)
ON_COMMAND(kCmdNoBody3, &CTopologyView::OnCommandWithoutBody)
ON_COMMAND(kCmdShowMapNote, &CTopologyView::OnShowMapNote)
ON_UPDATE_COMMAND_UI(kCmdShowMapNote, &CTopologyView::OnUpdateShowMapNote)
ON_COMMAND(kCmdAnalyseMap, &CTopologyView::OnAnalyseMap)
ON_UPDATE_COMMAND_UI(kCmdAnalyseMap, &CTopologyView::OnUpdateAnalyseMap)
ON_WM_KILLFOCUS()
ON_UPDATE_COMMAND_UI(kCmdLocateInWorkspace, &CTopologyView::OnUpdateLocateInWorkspace)
ON_UPDATE_COMMAND_UI(kCmdShowProjectPane, &CTopologyView::OnUpdateShowProjectPane)
ON_UPDATE_COMMAND_UI(kCmdToggleMapTips, &CTopologyView::OnUpdateToggleMapTips)
ON_UPDATE_COMMAND_UI(33055, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(33045, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(33047, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(34357, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(33046, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(kCmdPingUnknownDevice, &CTopologyView::OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(33051, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33048, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33050, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33057, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33138, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33700, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33369, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33367, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(34052, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(34424, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33837, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33913, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(33604, &CTopologyView::OnUpdateSelectedDeviceCommand)
ON_UPDATE_COMMAND_UI(kCmdSelectedWorkspaceDevice, &CTopologyView::OnUpdateSelectedWorkspaceDevice)
ON_UPDATE_COMMAND_UI(394, &CTopologyView::OnUpdateSelectedWorkspaceDevice)
ON_UPDATE_COMMAND_UI(33716, &CTopologyView::OnUpdateSelectedWorkspaceDevice)
ON_UPDATE_COMMAND_UI(kCmdIpAccounting, &CTopologyView::OnUpdateIpAccounting)
ON_UPDATE_COMMAND_UI(kCmdShowMapConfigFile, &CTopologyView::OnUpdateShowMapConfigFile)
ON_COMMAND(kCmdAutoLinkSelected, &CTopologyView::OnAutoLinkSelected)
ON_COMMAND(kCmdAutoLinkGroups, &CTopologyView::OnAutoLinkGroups)
ON_COMMAND(kCmdLinkGroupDiscovery, &CTopologyView::OnLinkGroupDiscovery)
ON_UPDATE_COMMAND_UI(kCmdLinkGroupDiscovery, &CTopologyBaseView::OnUpdateBaselineOpenAndL3Map)
ON_COMMAND(kCmdOpenDeviceGroup, &CTopologyView::OnOpenDeviceGroup)
ON_COMMAND(kCmdDeleteDeviceGroup, &CTopologyView::OnDeleteDeviceGroup)
ON_COMMAND(kCmdLocateDeviceInWorkspace, &CTopologyView::OnLocateDeviceInWorkspace)
ON_COMMAND(kCmdNewDesignTaskForDevice, &CTopologyView::OnNewDesignTaskForDevice)
ON_COMMAND(kCmdAutoLayoutMap, &CTopologyView::AutoLayoutMap)
ON_COMMAND(kCmdMapDeviceGroup, &CTopologyView::OnMapDeviceGroup)
ON_COMMAND(kCmdDiagramSiteDevices, &CTopologyView::OnDiagramSiteDevices)
ON_UPDATE_COMMAND_UI(kCmdAutoLinkSelected, &CTopologyView::OnUpdateAutoLinkSelected)
ON_UPDATE_COMMAND_UI(kCmdAutoLayoutMap, &CTopologyView::OnUpdateAutoLayoutMap)
ON_UPDATE_COMMAND_UI(kCmdToggleMapLock, &CTopologyView::OnUpdateToggleMapLock)
ON_COMMAND(kCmdShowMapValidation, &CTopologyView::OnShowMapValidation)
ON_COMMAND(kCmdCloseMapValidation, &CTopologyView::OnCloseMapValidation)
ON_UPDATE_COMMAND_UI(33840, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(32984, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33150, &CTopologyBaseView::OnUpdateBaselineOpenAndL3Map)
ON_UPDATE_COMMAND_UI(32912, &CTopologyBaseView::OnUpdateBaselineOpenAndL3Map)
ON_UPDATE_COMMAND_UI(33090, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33092, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33116, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33146, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33139, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33140, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(34441, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33141, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33147, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33368, &CTopologyBaseView::OnUpdateCmdUI_BaselineActive)
ON_UPDATE_COMMAND_UI(33108, &CTopologyBaseView::OnUpdateCmdUI_BaselineOpen)
ON_UPDATE_COMMAND_UI(34206, &CTopologyBaseView::OnUpdateCmdUI_BaselineOpen)
ON_UPDATE_COMMAND_UI(34814, &CTopologyBaseView::OnUpdateCmdUI_BaselineOpen)
ON_UPDATE_COMMAND_UI(34447, &CTopologyBaseView::OnUpdateCmdUI_BaselineOpen)
// end of map commands, enabling and housekeeping
// command results, live access and note hyperlinks
ON_COMMAND(kCmdLiveAccess, &CTopologyView::OnLiveAccessForMapObjects)
ON_COMMAND(kCmdLiveAccess2, &CTopologyView::OnLiveAccessForMapObjects)
ON_COMMAND(kCmdShowMapDataResults, &CTopologyView::OnShowMapDataResults)
ON_COMMAND(kCmdShowWorkspaceDeviceResults, &CTopologyView::OnShowWorkspaceDeviceResults)
ON_COMMAND(kCmdShowDeviceCommandResult, &CTopologyView::OnShowDeviceCommandResult)
ON_MESSAGE(kMsgHyperlinkRequest, &CTopologyView::OnHyperlinkRequest)
// end of command results, live access and note hyperlinks
// map state commands and the instant monitor
ON_COMMAND(kCmdToggleMapLock, &CTopologyView::OnToggleMapLock)
ON_COMMAND(kCmdToggleMapNotePane, &CTopologyView::OnToggleMapNotePane)
ON_UPDATE_COMMAND_UI(kCmdToggleMapNotePane, &CTopologyView::OnUpdateToggleMapNotePane)
ON_MESSAGE(kMsgRestartMonitor, &CTopologyView::OnRestartMonitorRequest)
// end of map state commands and the instant monitor
// the search for maps that hold the map's devices
ON_MESSAGE(mapcommands::kMsgSearchMapObjects, &CTopologyView::OnSearchMapObjectsRequest)
// end of the search for maps
// device commands, device lists and removal
ON_COMMAND_RANGE(32776, 32776, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33005, 33005, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33041, 33062, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33263, 33263, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33484, 33484, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33599, 33599, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33604, 33604, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33611, 33611, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33913, 33913, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(33981, 33982, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(34054, 34054, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(34227, 34227, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(57718, 57719, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(394, 394, &CTopologyView::OnDeviceCommand)
ON_COMMAND_RANGE(1433, 1433, &CTopologyView::OnDeviceCommand)
ON_COMMAND(kCmdLiveAccessBrowserDevice, &CTopologyView::OnLiveAccessForBrowserDevice)
ON_COMMAND(kCmdLiveAccessBetweenTwo, &CTopologyView::OnLiveAccessBetweenTwo)
ON_COMMAND(kCmdPingUnknownAddress, &CTopologyView::OnPingUnknownAddress)
ON_COMMAND(kCmdLiveAccessUnknownAddress, &CTopologyView::OnLiveAccessUnknownAddress)
ON_COMMAND(kCmdLiveAccessUnknownDevice, &CTopologyView::OnLiveAccessUnknownDevice)
ON_COMMAND(kCmdMapDevicesToLiveAccess, &CTopologyView::OnMapDevicesToLiveAccess)
ON_COMMAND(kCmdDevicesToLiveAccess, &CTopologyView::OnDevicesToLiveAccess)
ON_COMMAND(kCmdPingUnknownDevice, &CTopologyView::OnFixupRouteTable)
ON_COMMAND(kCmdNatTable, &CTopologyView::OnNatTable)
ON_COMMAND(kCmdEndSystemToCentre, &CTopologyView::OnEndSystemToDeviceCentre)
ON_COMMAND(kCmdCallManagerToCentre, &CTopologyView::OnCallManagerToDeviceCentre)
ON_COMMAND(kCmdIpPhoneToCentre, &CTopologyView::OnIpPhoneToDeviceCentre)
ON_COMMAND(kCmdPortLabelLiveAccess, &CTopologyView::OnPortLabelLiveAccess)
ON_COMMAND(kCmdPortLabelNetflow, &CTopologyView::OnPortLabelNetflow)
ON_COMMAND(kCmdIpSla, &CTopologyView::OnIpSlaCommand)
ON_COMMAND(kCmdNetflow, &CTopologyView::OnNetflowCommand)
ON_COMMAND(kCmdIpAccountingDevice, &CTopologyView::OnIpAccountingCommand)
ON_COMMAND(kCmdComputeMplsRoutingTable, &CTopologyView::OnComputeMplsRoutingTable)
ON_COMMAND(kCmdViewMplsRoutingTable, &CTopologyView::OnViewMplsRoutingTable)
ON_COMMAND_RANGE(kCmdListSelectedOrAll, kCmdListSelected, &CTopologyView::OnDeviceListCommand)
ON_COMMAND(kCmdDeviceGroupAdd, &CTopologyView::OnDeviceListSelectedOrAll)
ON_COMMAND(kCmdDeviceGroupRemove, &CTopologyView::OnDeviceListSelected)
ON_COMMAND(kCmdRoutePropagation, &CTopologyView::OnRoutePropagationRequest)
ON_COMMAND(kCmdLinkList, &CTopologyView::OnLinkListToCentre)
ON_COMMAND(kCmdDeleteObject, &CTopologyView::OnDeleteSelectedObject)
ON_COMMAND(kCmdRemoveSelectedDevices, &CTopologyView::OnRemoveSelectedDevices)
ON_COMMAND(kCmdRemoveMplsCloud, &CTopologyView::OnRemoveMplsCloud)
ON_COMMAND_RANGE(kCmdChangeSubTypeFirst, kCmdChangeSubTypeLast, &CTopologyView::OnChangeDeviceSubType)
ON_COMMAND(kCmdRemoveFromWorkspace, &CTopologyView::OnRemoveDevicesFromWorkspace)
ON_COMMAND(kCmdDeviceListWithOwner, &CTopologyView::OnDeviceListToCentreWithOwner)
ON_COMMAND(kCmdDeviceListToCentre, &CTopologyView::OnDeviceListToCentre)
ON_COMMAND(kCmdIpAccounting, &CTopologyView::OnIpAccountingForSelection)
// end of device commands, device lists and removal
END_MESSAGE_MAP()

CTopologyView::CTopologyView() {
    // The core is built before the command targets and keys are registered, because both of those
    // calls work on this view. DestroyCore in the destructor is the counterpart.
    ConstructCore();
    // The targets live as long as the base view, which frees them.
    mapcommands::RegisterMapCmdTargets(*this);
    // Function key codes are consecutive, so VK_F1 + 1 is 0x70 + 1 = 0x71, the code of F2. The two
    // keys send the same command ids as the menu, so they end in the same handlers.
    SetKeyCommand(VK_F1 + 1, false, kCmdRenameDevice); // F2
    SetKeyCommand('S', true, kCmdSaveMap);
}

// On the closing path this is reached through the deletion queued in PostNcDestroy, so the window
// no longer exists here and nothing in this body may rely on it.
CTopologyView::~CTopologyView() {
    // Devices copied on this page cannot be pasted once it is gone.
    devicedata::DeviceConfigClipboard::Instance().Clear(this);
    // Comes last, after the clipboard has been told by pointer which page is going away.
    DestroyCore();
}

// Runs once the window itself is gone. In MFC a view deletes itself at this point; here the base
// version is not called and the deletion is queued at the end instead. Adding a base call that
// deletes would free the object twice.
void CTopologyView::PostNcDestroy() {
    // The helper is told first, while the map, document and side windows are still in place.
    // SetZoomComboValue writes to the same helper, so it has to hear that this view is finished.
    MapDesignReaderHelper::Instance()->OnViewDestroyed(this);
    // The note and data windows read the page's map; they go with the view.
    m_pNoteWnd.reset();
    // Both windows were built with m_pNetMap, so they are freed before the document is detached
    // further down. Reversing the two could leave them reading a map that has gone.
    m_pDataWnd.reset();
    // The properties pane is shared and outlives the page, so it is told to drop what it shows for
    // this view. There may be no main pane, for example late in shutdown.
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ClearForView(this);
    // In MFC, removing the last view can close and free the document. Whatever reads the map is
    // therefore released above this line, and m_pDocument must not be used below it.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    // After this call the centre no longer lists the view, so between here and the queued deletion
    // it cannot be handed out as a live map page.
    ChartroomCenter::Instance()->RemoveMapView(this);
    // A parent that destroys its children may still look this view up
    // through its drawing surface until it has gone through all of them;
    // the view object therefore goes once the current event is done.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

void CTopologyView::ShowChildWnd(BOOL show) {
    // Turns the MFC-style flag into a show command; hiding keeps the window and its state.
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Hides the tip and the neighbour lists that float above the page without being clipped to it, for
// moments when the page itself moves or goes out of sight.
void CTopologyView::HideFloatingWindows() {
    HideHoverTip();
    HideExtendNeighbourWindows();
}

// Brings the displays of the zoom rate into line with the view's current rate. Call it after the
// rate has changed, since it reads GetZoom and sets nothing in the view. Without a map the
// displays keep their old text, but the zoom window is still positioned.
void CTopologyView::SetZoomComboValue() {
    // The main window enables its box for a map in front; the design-reader
    // helper writes the rate, any rate, a rate of its list as that entry.
    if (m_pNetMap) {
        // Both displays are given the same GetZoom value, so they cannot disagree about this page.
        CChildFrame::ShowMainZoom(GetZoom());
        MapDesignReaderHelper::Instance()->SetZoomText(GetZoom());
    }
    // What lies in the page's corner moved with the zoom.
    PositionZoomWindow();
}

// Chooses where the zoom window of size bar goes on a page of size page, in window coordinates. It
// gathers the rectangles to keep readable, makes a candidate left edge from the corner and from
// the right side of each rectangle, and takes the leftmost candidate that overlaps nothing. The
// top edge is fixed, so the search is along one line. An empty rectangle means that the page is
// too small.
QRect CTopologyView::ZoomWindowPlace(QSize bar, QSize page) const {
    // The comparison is strict about room: with an inset of 8 and a bar 200 wide, a page 208 wide
    // is refused and one 209 wide is accepted.
    if (bar.width() + kZoomWindowInset >= page.width() || bar.height() + kZoomWindowTop >= page.height())
        return {};
    // What the page shows along its top that the window must leave
    // readable: map notes, texts, site titles, devices with their names.
    std::vector<QRect> shown;
    // Without a map nothing is in the way, and the corner is the first and only candidate.
    if (m_pNetMap) {
        // One viewport is taken for the whole loop, so all rectangles are converted with the same
        // scroll position and zoom.
        const canvas::MapViewport viewport = GetViewport();
        // Text is measured in the application's default font, which makes the widths and heights
        // below estimates of the room that names and titles need.
        const QFontMetrics metrics{QFont()};
        for (const auto& c : m_pNetMap->GetComponentList()) {
            // A deleted component stays in the list with a flag. Without this test it would still
            // reserve room for something no longer visible.
            if (c->IsDeleted())
                continue;
            // This is a copy in map units. The changes to it below happen before the conversion to
            // window coordinates and leave the component itself alone.
            QRect r = c->GetRect();
            const int type = c->GetType();
            if (type == canvas::kTypeSite) {
                // The type code tested just above is what makes the static cast valid; the two
                // have to be kept together.
                const auto* site = static_cast<const canvas::CCompSite*>(c.get());
                // Only the strip with the title counts for a site, since its frame may span the
                // whole page and would leave no free place. A title 90 wide in a site 300 wide
                // blocks 106; in a site 80 wide it blocks 80.
                const int title = metrics.horizontalAdvance(QString::fromStdString(site->GetTitle()));
                r = QRect(r.left(), r.top(), std::min(r.width(), title + 16), kZoomWindowSiteTitle);
            } else if (c->GetBaseType() == canvas::kBaseDevice) {
                // The rectangle grows by the same span on both sides and downwards by one text
                // line plus 4, to take in the name. With a line height of 14 the bottom moves down
                // by 18 and the top stays.
                r.adjust(-kZoomWindowNameSpan, 0, kZoomWindowNameSpan, metrics.height() + 4);
            } else if (type != canvas::kTypeMapNote && type != canvas::kTypeText &&
                       type != canvas::kTypeRichText && type != canvas::kTypeLabel) {
                // Links, drawings and other kinds may be covered by the zoom window, so they are
                // left out of the search.
                continue;
            }
            // QRect's corner points are inclusive and its two-point constructor reads them that
            // way, so converting both corners keeps the rectangle's extent without adding or
            // losing a pixel.
            shown.emplace_back(viewport.MapToWindow(r.topLeft()), viewport.MapToWindow(r.bottomRight()));
        }
    }
    // The top-left corner, else the first free place to the right of what
    // lies there.
    std::vector<int> lefts{kZoomWindowInset};
    // A rectangle that ends left of the inset gives no candidate, which also drops what is
    // scrolled out on that side. With an inset of 8 and a gap of 6, a right edge of 120 gives a
    // candidate at 126, and one of -40 gives none.
    for (const QRect& r : shown)
        if (r.right() + kZoomWindowGap > kZoomWindowInset)
            lefts.push_back(r.right() + kZoomWindowGap);
    // Sorting makes the first candidate that fits the leftmost one. The corner stays first,
    // because the loop above only adds values greater than the inset. Equal values do no harm
    // beyond a repeated test.
    std::sort(lefts.begin(), lefts.end());
    // Each candidate is tested against all rectangles, not just the one it came from, as the place
    // beside one object may lie on another.
    for (int left : lefts) {
        const QRect place(QPoint(left, kZoomWindowTop), bar);
        // Stops rather than skips: the candidates are in rising order, so once one runs past the
        // right side the later ones do too. The right edge is inclusive: left 20 and width 200
        // give 219.
        if (place.right() + kZoomWindowInset >= page.width())
            break;
        if (std::none_of(shown.begin(), shown.end(), [&](const QRect& r) { return r.intersects(place); }))
            return place;
    }
    // No place was free, so the corner is used although it covers something. The window thus stays
    // reachable on a crowded page, and the empty result is kept for a page without room.
    return QRect(QPoint(kZoomWindowInset, kZoomWindowTop), bar);
}

// Gives null when the view has no parent frame or when that frame is of another class, so callers
// have to test the result.
CChildFrame* CTopologyView::GetChildFrame() const {
    return dynamic_cast<CChildFrame*>(GetParentFrame());
}

// Creates the note window on first use and returns the same one afterwards, in which case parent
// is ignored. The view owns the window until PostNcDestroy, so callers must not delete the
// pointer. The result is null without a map or when creation fails.
CMapNoteWnd* CTopologyView::MakeMapNoteWnd(CWnd* parent) {
    if (!m_pNoteWnd && m_pNetMap) {
        auto wnd = std::make_unique<CMapNoteWnd>(m_pNetMap);
        // The window is still held by the local pointer here, so a failed creation frees it on
        // return. The member stays empty and the next call tries again.
        if (!wnd->Create(parent))
            return nullptr;
        // The window is filled only after it has been created, and is stored only once it is
        // filled.
        wnd->Reload();
        m_pNoteWnd = std::move(wnd);
    }
    return m_pNoteWnd.get();
}

// Works like MakeMapNoteWnd, with the same ownership and the same retry after a failed creation,
// but does not load the window's contents here.
CMapDataWnd* CTopologyView::MakeMapDataWnd(CWnd* parent) {
    if (!m_pDataWnd && m_pNetMap) {
        auto wnd = std::make_unique<CMapDataWnd>(m_pNetMap);
        // Storing the window before this check would make later calls return one that was never
        // created.
        if (!wnd->Create(parent))
            return nullptr;
        m_pDataWnd = std::move(wnd);
    }
    return m_pDataWnd.get();
}

// A guard for editing commands: true means that the caller must stop, and the user has already
// been told why. Because it opens a message box, it belongs in command handlers and not in the
// handlers that update menu entries.
bool CTopologyView::RefuseReadOnly() const {
    if (m_editCtrl.GetType() != canvas::kEditReadOnly)
        return false;
    AfxMessageBox(mapcommands::kReadOnlyText, MB_OK);
    return true;
}

// Draws the page to a picture and writes it to path. False covers both a missing map and a failed
// write. The format is named explicitly, so the file is a PNG whatever its ending.
bool CTopologyView::Exportpng(const std::string& path) const {
    if (!m_pNetMap)
        return false;
    return canvas::MapRenderer::PagePicture(*m_pNetMap).save(QString::fromStdString(path), "PNG");
}

// Writes the picture into the image folder of the map's own package, named after the map: a map
// called Core gives Core.png. A map without a full name has no package to write to, so the answer
// is false.
bool CTopologyView::ExportPagePicture() const {
    if (!m_pNetMap || m_pNetMap->GetFullName().empty())
        return false;
    const canvas::CDGraphFileSystem files(m_pNetMap->GetFullName());
    // The name is joined to the folder as a path, and the result of the write is passed on
    // unchanged.
    return Exportpng((files.GetSub_ImageFolder(true) / (m_pNetMap->GetName() + ".png")).string());
}

void CTopologyView::OnRButtonDown(UINT, CPoint point) {
    // A right press ends a pan and any text editing; while a symbol is being
    // placed it gives the placing up instead.
    EndPan();
    // Editing is ended before the press is evaluated, so that text still being typed is dealt with
    // before the selection can change below.
    EndEditing();
    HideHoverTip();
    MapDesignReaderHelper::Instance()->HideTip(1);
    // The return keeps one press from doing two things: the placing ends, and neither the
    // selection nor the stored point changes and no menu opens.
    if (m_editCtrl.GetType() == canvas::kEditPlacing) {
        m_editCtrl.SetActiveSymbol(0, "");
        return;
    }
    // Stored in client coordinates before the menu opens, so that it is already set when a command
    // chosen there runs.
    m_ptRightClick = point;
    // The object under the mouse has to be selected first: the pane follows that selection in the
    // next step, and menu commands work on it too.
    mapcommands::CMapContextMenu::SelectAt(*this, point);
    // The pane shows what the menu is about before a command is chosen.
    FollowSelectionInPane(false);
    // The menu is a temporary object, which is gone once Show has returned.
    mapcommands::CMapContextMenu(this).Show(point.x, point.y);
}

// The zoom window is placed from a zero timer, because the page widget still has its old size
// while this message is handled. The page is the timer's context object, so if it is destroyed
// first, the call is dropped instead of reaching a closed view.
void CTopologyView::OnSize(UINT, int, int) {
    SyncScrollBar();
    EnsureZoomWindow();
    // The page inside the scroll bars takes its new size once this message
    // is through; the zoom window is placed against that.
    if (QWidget* page = GetPaintWidget())
        QTimer::singleShot(0, page, [this] { PositionZoomWindow(); });
}

void CTopologyView::OnVerifyMap() {
    VerifyMap();
}

// The frame holds the shown state and this handler asks for the opposite, so there is no second
// flag in the view that could drift from it.
void CTopologyView::OnToggleDatasetPane() {
    if (CChildFrame* frame = GetChildFrame())
        frame->ShowDatasetPane(!frame->IsDatasetPaneShown());
    // Asks for a repaint without erasing the background first, and does so even when there is no
    // frame.
    Invalidate(FALSE);
}

// The check mark reads the same frame state that the toggle flips; without a frame the entry is
// unchecked.
void CTopologyView::OnUpdateToggleDatasetPane(CCmdUI* pCmdUI) {
    const CChildFrame* frame = GetChildFrame();
    pCmdUI->SetCheck(frame && frame->IsDatasetPaneShown());
}

// ---- saving --------------------------------------------------------------------

// Probe and path components keep their documents in the modules that draw
// them; those modules write them themselves, so the map's own save is all
// that is left to do here.
void CTopologyView::SaveMap() {
    CTopologyBaseDoc* doc = GetDocument();
    if (!m_pNetMap || !doc)
        return;
    // A save of a map with nothing changed writes nothing: the status line
    // says which of the two it was, so the command is never silent.
    const bool changed = doc->IsModified();
    // The modified flag is read before the save because a successful save clears it; asked
    // afterwards, it would always report an unchanged map. If the save fails, no status text is
    // shown from here.
    if (doc->DoFileSave())
        mapcommands::ShowStatusText(changed ? kMapSavedText : kMapUnchangedText);
}

// Needs only the document, and leaves the status line alone.
void CTopologyView::SaveMapAs() {
    if (CTopologyBaseDoc* doc = GetDocument())
        doc->DoFileSaveAs();
}

// Shared by both save entries. It does not look at the modified flag, so saving an unchanged map
// stays possible and SaveMap can answer with its own text for that case.
void CTopologyView::OnUpdateSaveMap(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pNetMap != nullptr && GetDocument() != nullptr);
}

// ---- procedure runs ----------------------------------------------------------

void CTopologyView::OnRunProcedureOnDevices() {
    // The targets are built from the selection at the moment of the command. The list is passed on
    // even when the selection yields no device.
    std::vector<QVPESRunParamTypeDataBase*> values =
        maps::DeviceTargets(GetMapEditCtrl()->GetSelectObjectList());
    ScriptbenchCenter::Instance()->RunProcedures(values);
}

// Takes a single target instead of a list. When the selection gives no link, the command does
// nothing.
void CTopologyView::OnRunProcedureOnLink() {
    if (QVPESRunParamTypeDataBase* value = maps::LinkTarget(GetMapEditCtrl()->GetSelectObjectList()))
        ScriptbenchCenter::Instance()->RunOnTarget(value);
}

// A procedure reads the map from its package, so unsaved changes would not
// reach it: the map is saved first, or nothing runs.
void CTopologyView::RunProceduresOnMap() {
    CTopologyBaseDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // The question is also asked for an unmodified map when no target can be made from it yet,
    // since a save may be what is missing.
    if (doc->IsModified() || maps::MapTarget(*doc) == nullptr) {
        // The application's name is the caption of the question, with a fixed text when there is
        // no application object or it has no name.
        const CWinApp* app = AfxGetApp();
        if (MessageBox(kSaveBeforeRun, app && app->m_pszAppName ? app->m_pszAppName : "Mapdesk",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        // SendMessage returns only after the save handler has finished, which is what makes the
        // check of the modified flag below meaningful. A posted message would let that check run
        // before the save.
        SendMessage(WM_COMMAND, kCmdSaveMap, 0);
        // Nothing runs on a map whose save failed or was not taken up.
        if (doc->IsModified())
            return;
    }
    // The target is fetched again, because the one tested above may have been null or taken from
    // the state before the save. If there is still none, the run is dropped without a message.
    QVPESRunParamTypeDataBase* value = maps::MapTarget(*doc);
    if (value == nullptr)
        return;
    ScriptbenchCenter::Instance()->RunOnTarget(value);
}
