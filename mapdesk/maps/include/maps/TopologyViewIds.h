// The command ids, window messages and texts of the map view, apart from
// the view's class so that its header stays about what the view does. The
// view inherits them: CTopologyView::kCmdSaveMap and the rest read as before.
#pragma once

#include "win32/Win32Types.h"

namespace maps {

struct TopologyViewIds {
    static constexpr const char* kSaveBeforeRun =
        "You must save the current map before running procedure, \nwould you like to save it now?";

    // The view's save commands: Save Map saves the map (asking for a name
    // when it has none), Save Map As asks for a new package path.
    static constexpr UINT kCmdSaveMap = 32824;

    static constexpr UINT kCmdSaveMapAs = 33898;

    static constexpr UINT kCmdSendMapByIm = 33160;

    static constexpr UINT kCmdMapNetworkDocument = 34150;

    static constexpr UINT kCmdAnalysisTaskForMap = 33564;

    static constexpr UINT kCmdAnalysisTaskForSelection = 33565;

    static constexpr UINT kCmdAnalysisTaskForSelection2 = 33570;

    static constexpr UINT kCmdShowProjectPane = 33119;

    static constexpr UINT kCmdToggleMapTips = 33536;

    static constexpr UINT kCmdRefreshMapDataPane = 34020;

    static constexpr UINT kCmdNoBody1 = 33537;

    static constexpr UINT kCmdNoBody2 = 33786;

    static constexpr UINT kCmdNoBody3 = 33787;

    static constexpr UINT kCmdShowMapNote = 32827;

    // Answered by the bar command target, which opens the frame's note pane.
    static constexpr UINT kCmdBarShowMapNote = 33860;

    // Shows or hides the frame's "Map Data" pane.
    static constexpr UINT kCmdAnalyseMap = 34166;

    // The main frame's View command of the Workspace pane.
    static constexpr UINT kCmdViewWorkspacePane = 32793;

    static constexpr UINT kCmdLocateInWorkspace = 1433;

    static constexpr UINT kCmdSelectedWorkspaceDevice = 33054;

    static constexpr UINT kCmdIpAccounting = 33718;

    static constexpr UINT kCmdPingUnknownDevice = 33152;

    static constexpr UINT kCmdShowMapConfigFile = 33052;

    static constexpr UINT kCmdAutoLinkSelected = 32887;

    // What Auto Link tells on the main window's status line (its message
    // 0xC81) when it drew no link.
    static constexpr UINT kMsgStatusText = 0xC81;

    // Auto Link with nothing selected links the whole map.
    static constexpr const char* kAutoLinkMapHasNone = "The devices of the map have no links to add.";

    static constexpr const char* kAutoLinkNoneToAdd = "The selected devices have no links to add.";

    static constexpr const char* kAutoLinkSitesNone = "Every site of the map is linked to its parent site.";

    static constexpr const char* kMapSavedText = "The map is saved.";

    static constexpr const char* kMapUnchangedText = "The map has no changes to save: it is as on disk.";

    static constexpr UINT kCmdAutoLayoutMap = 33511;

    static constexpr UINT kCmdToggleMapLock = 34224;

    // Validating the map against the workspace: shown in the validate-map
    // pane with the failed devices marked, and closed again.
    static constexpr UINT kCmdShowMapValidation = 34109;

    static constexpr UINT kCmdCloseMapValidation = 34216;

    // The zoom box and the notification it sends when a value was typed.
    static constexpr UINT kCtrlZoomCombo = 33891;

    static constexpr UINT kZoomValueEntered = 100;

    // The toolkit's execute notification of a bar control.
    static constexpr UINT kControlExecuted = 100;

    static constexpr const char* kProductCaption = "Quorvane Ke Mapdesk";

    static constexpr const char* kImNotAvailable = "IM is not available now.";

    static constexpr const char* kNoAnalysisTarget = "There is no target in the D-graph.";

    static constexpr const char* kSaveBeforeDocument =
        "You must save the current map before creating network documentation, \nwould you like to save it "
        "now?";

    static constexpr const char* kBadZoomRate = "Please input a valid zoom rate.(5%-500%)";

    static constexpr UINT kCmdShowProperties = 33584;

    // The main window's messages that map a site (0x685) or a device group
    // (0x680) onto its own map; wParam the record, lent for the call.
    static constexpr UINT kMsgMapSiteFile = 0x685;

    static constexpr UINT kMsgMapDeviceGroupFile = 0x680;

    static constexpr int kZoomWindowInset = 20;

    // The zoom window's top: clear of the floating map bar, which the main
    // frame puts 28 pixels below the top of the map window.
    static constexpr int kZoomWindowTop = 32;

    // The title line of a site, which the zoom window leaves readable.
    static constexpr int kZoomWindowSiteTitle = 24;
    // How far a device's name may reach beside its symbol, and the room the
    // zoom window leaves beside what it moves away from.
    static constexpr int kZoomWindowNameSpan = 30;
    static constexpr int kZoomWindowGap = 8;

    static constexpr UINT kCmdMapDeviceGroup = 33108;

    static constexpr UINT kCmdDiagramSiteDevices = 34206;

    static constexpr const char* kGettingDeviceInfo = "Getting Device Information:";

    static constexpr const char* kGettingDeviceInfoOf = "Getting Device Information of : %s";

    static constexpr const char* kMappingSwitchGroups = "Mapping switch group(s)";

    static constexpr const char* kDiagramingGroup = "Diagraming Group:";

    static constexpr const char* kCompleting = "Completing...";

    static constexpr const char* kMappingDeviceGroups = "Mapping Device group(s)";

    static constexpr const char* kMapDeviceGroupTitle = "Map Device Group";

    static constexpr UINT kCmdAutoLinkGroups = 34447;

    static constexpr UINT kCmdLinkGroupDiscovery = 34448;

    static constexpr const char* kDefineLinkGroupFirst = "Please define Link Group first.";

    static constexpr const char* kHideBorderDevicesFirst =
        "Please run the \"hide the border device(s)\" and then run the auto link.";

    static constexpr UINT kCmdOpenDeviceGroup = 33186;

    static constexpr UINT kCmdDeleteDeviceGroup = 33180;

    static constexpr UINT kCmdLocateDeviceInWorkspace = 32984;

    static constexpr UINT kCmdNewDesignTaskForDevice = 33785;

    // The main window's command that shows the workspace pane.
    static constexpr UINT kCmdShowWorkspacePane = 33888;

    static constexpr const char* kDeviceGroupGone = "This Device Group doesn't exist in system anymore";

    static constexpr const char* kSystemDeviceGroup = "The system device group cannot be deleted.";

    static constexpr const char* kConfirmDeleteDeviceGroup =
        "Are you sure you want to delete this device group?";

    static constexpr const char* kAskCreateL2Page =
        "This item can only be dragged to a L2 Page. Do you want to create a new L2 Page now?";

    static constexpr const char* kNoDeviceInWorkspace =
        "Failed to map this entry because this IP device not exist in the workspace.";

    static constexpr UINT kCmdCompareRouteTables = 33868;

    static constexpr const char* kCannotSupportDevice = "Cannot support {0} device.";

    // "global" "Clear before when propagation": a new illustration first
    // takes the earlier ones off the page.
    static constexpr const char* kKeyClearBeforePropagation = "Clear before when propagation";

    // Cursor resources: the hand over empty space that a drag pans, and the
    // grabbing hand while the map moves.
    static constexpr UINT kCursorHand = 1043;

    static constexpr UINT kCursorGrab = 4092;

    // Ends a pan (sent by windows that take the mouse from the view).
    static constexpr UINT kMsgEndPan = 0x681;

    static constexpr UINT kCmdCropMapAndResetScroll = 32981;

    // The device double-click's commands: a command-line session to the
    // device, or to a device named by its address.
    static constexpr UINT kCmdDeviceCli = 33048;

    static constexpr UINT kCmdTelnetToAddress = 33599;

    static constexpr const char* kTextSizeNeedsZoomOne = "The size of text component cannot be adjusted "
                                                         "automatically unless the current zoom rate is "
                                                         "equal to one";

    static constexpr UINT kCmdEditTextComponent = 32871;

    static constexpr UINT kCmdMoveLabelFirst = 221;

    static constexpr UINT kCmdMoveLabelLast = 224;

    static constexpr UINT kCmdTextFont = 34238;

    static constexpr UINT kCmdTextFontMenu = 34458;

    // F2 on the page: renames the selected device in place.
    static constexpr UINT kCmdRenameDevice = 34960;

    static constexpr int kTipAnchorDrop = 28;

    // The dataset pane of the map's frame, shown or hidden.
    static constexpr UINT kCmdToggleDatasetPane = 32988;

    // Command results, live access and note hyperlinks. Live access (two
    // commands) to the selection's or the map's devices, the stored
    // show-command results of the map, of its workspace devices and of one
    // device, and the hyperlink request of another module (lParam a lent
    // maps::HyperlinkRequestPayload).
    static constexpr UINT kCmdLiveAccess = 33837;
    static constexpr UINT kCmdLiveAccess2 = 34182;
    static constexpr UINT kCmdShowMapDataResults = 34153;
    static constexpr UINT kCmdShowWorkspaceDeviceResults = 6703;
    static constexpr UINT kCmdShowDeviceCommandResult = 33840;
    static constexpr UINT kMsgHyperlinkRequest = 0x4B2;
    // Devices take part in show commands when their type allows action 8.
    static constexpr int kActionShowCommands = 8;
    static constexpr UINT kOneIpTableType = 1007;
    // end of command results, live access and note hyperlinks

    // Map state: the map's lock, the frame's "Map Note" pane, and the
    // restart of the running instant monitor after alarm settings changed.
    static constexpr UINT kCmdToggleMapNotePane = 34158;
    static constexpr UINT kMsgRestartMonitor = 0x4AA;
    // end of map state

    // private messages from the windows around the page
    // (CTopologyViewMessages.cpp). Each is sent, not posted, with a lent
    // payload of the view's (CTopologyView.h) in wParam; a wrong or missing
    // payload is answered 0 and changes nothing, a handled one 1.
    // An object of the page, found by name, blinks.
    static constexpr UINT kMsgBlinkObject = 0x602;
    // A map note (type 65) or a text (type 52) of the page, found by its
    // object id, is edited in place.
    static constexpr UINT kMsgEditMapNote = 0x607;
    static constexpr UINT kMsgEditText = 0x682;
    // end of private messages from the windows around the page

    // device commands, device lists and removal
    // The keys of the device menu: Ctrl+U ping from, Ctrl+T command line,
    // Ctrl+G ping, Ctrl+R traceroute.
    static constexpr UINT kCmdPingFrom = 33913;
    static constexpr UINT kCmdPing = 33050;
    static constexpr UINT kCmdTraceroute = 33057;
    static constexpr UINT kCmdTracerouteFrom = 33604;
    static constexpr UINT kCmdLiveAccessTool = 33046;
    static constexpr UINT kCmdCliWindow = 33005;
    static constexpr UINT kCmdLiveAccessBrowserDevice = 33150;
    // The main frame's live access to the Workspace pane's device.
    static constexpr UINT kCmdLiveAccessTreeDevice = 34704;
    static constexpr UINT kCmdLiveAccessBetweenTwo = 33509;
    static constexpr UINT kCmdPingUnknownAddress = 33153;
    static constexpr UINT kCmdLiveAccessUnknownAddress = 33154;
    static constexpr UINT kCmdLiveAccessUnknownDevice = 33116;
    static constexpr UINT kCmdMapDevicesToLiveAccess = 33090;
    static constexpr UINT kCmdDevicesToLiveAccess = 33092;
    static constexpr UINT kCmdNatTable = 34357;
    static constexpr UINT kCmdEndSystemToCentre = 33128;
    static constexpr UINT kCmdCallManagerToCentre = 34173;
    static constexpr UINT kCmdIpPhoneToCentre = 34174;
    static constexpr UINT kCmdPortLabelLiveAccess = 393;
    static constexpr UINT kCmdPortLabelNetflow = 34757;
    static constexpr UINT kCmdIpSla = 33716;
    static constexpr UINT kCmdNetflow = 1666;
    static constexpr UINT kCmdIpAccountingDevice = 1665;
    static constexpr UINT kCmdComputeMplsRoutingTable = 34148;
    static constexpr UINT kCmdViewMplsRoutingTable = 34149;
    // The IP accounting pane of the main window and the dispatcher message
    // that shows a pane (wParam the pane, lParam 1).
    static constexpr UINT kPaneIpAccounting = 402;
    static constexpr UINT kMsgShowPane = 1105;
    // Device and link lists for the device centre; 235 and 236 are also the
    // codes of the list handler.
    static constexpr UINT kCmdListSelectedOrAll = 235;
    static constexpr UINT kCmdListSelected = 236;
    static constexpr UINT kCmdDeviceGroupAdd = 33140;
    static constexpr UINT kCmdDeviceGroupRemove = 33141;
    static constexpr UINT kCmdSegmentList = 33147;
    static constexpr UINT kCmdClearNextHopLabels = 33139;
    static constexpr UINT kCmdRoutePropagation = 33146;
    static constexpr UINT kCmdLinkList = 34441;
    // Removal and the selection's workspace devices.
    static constexpr UINT kCmdDeleteObject = 33129;
    static constexpr UINT kCmdRemoveSelectedDevices = 34769;
    static constexpr UINT kCmdRemoveMplsCloud = 33954;
    static constexpr UINT kCmdChangeSubTypeFirst = 90;
    static constexpr UINT kCmdChangeSubTypeLast = 99;
    static constexpr UINT kCmdRemoveFromWorkspace = 34373;
    static constexpr UINT kCmdDeviceListWithOwner = 34374;
    static constexpr UINT kCmdDeviceListToCentre = 34375;
    // end of device commands, device lists and removal

    // What the device-list and removal commands say.
    static constexpr const char* kNoDeviceInMap = "There is no device in the D-graph.";
    static constexpr const char* kSelectDevices = "Please select one or more devices in the D-graph.";
    static constexpr const char* kSelectRouterOrSwitch = "Please select a router or switch in the D-graph.";
    static constexpr const char* kAskDeleteEndSystem = "Are you sure you want to delete the end system?";
    static constexpr const char* kAskRemoveFromMap =
        "Are you sure you want to remove the selected device(s) from the map?";
    static constexpr const char* kAskRemoveFromWorkspace =
        "Are you sure you want to remove the selected device(s) from the workspace?";
};

} // namespace maps
