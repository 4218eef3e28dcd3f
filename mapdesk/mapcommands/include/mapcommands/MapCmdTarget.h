// The map commands of a map view (slot 5): drawing, formatting, highlighting,
// device operations and the editing of map objects.
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

class GlobalDevstock;
class Site;

namespace mapcommands {

// What a formatting command says when it has nothing to change.
struct FormattingRefusal;

class CMapCmdTarget : public MapCmdTargetBase {
public:
    explicit CMapCmdTarget(CTopologyBaseView* view);
    int GetCurrentSymbol() const { return m_nCurrentSymbol; }
    // The search for maps that hold the map's devices (MapSearchCommands.cpp).
    static constexpr UINT ID_SEARCH_MAPS = 34764;
    void OnSearchMaps();

    void OnBackground();
    void OnIconSize(UINT id);
    void OnClearHighlight();
    void OnUpdateClearHighlight(CCmdUI* pCmdUI);
    void OnSelectMode(UINT id);
    void OnUpdateSelectMode(CCmdUI* pCmdUI);
    void OnSelectionModes();
    // Device drawing: an entry of the device bar picks the symbol, and the
    // next click on the map places a device of it.
    void OnDrawDevice(UINT id);
    void OnDrawDevice6541();
    void OnUpdateDrawDevice(CCmdUI* pCmdUI);
    // The device type whose symbol an entry draws, or 0 for entries that
    // choose no symbol.
    static int DeviceTypeOfEntry(UINT id);
    // The entries of the device bar, in bar order, with the device type each
    // places.
    static const std::vector<std::pair<UINT, int>>& DeviceEntries();
    int GetCurrentDeviceType() const { return m_nDeviceType; }
    void OnUpdateSelectionModes(CCmdUI* pCmdUI);
    // Shapes (MapDrawShapes.cpp): an entry chooses the shape and starts
    // drawing it; the button draws the view's current shape or tool again,
    // or ends drawing while it is drawn. The selection commands 32891,
    // 32890 and 33135 select all, invert, or add the types selected.
    void OnDrawShape(UINT id);
    void OnDrawShapeButton();
    void OnDrawTool(UINT id);
    void OnUpdateDrawShape(CCmdUI* pCmdUI);
    void OnSelectObjects(UINT id);
    // Formatting the selection; each refuses a read-only map.
    void OnLineColor();
    void OnFillColor();
    void OnNoFill();
    void OnTextColor();
    void OnLineStyle(UINT id);
    void OnTextAlignment(UINT id);
    void OnTextFont();
    // The menu's Background Color: the colour dialog, then the fill.
    void OnBackgroundColor();
    void OnUpdateFormatting(CCmdUI* pCmdUI);
    // Bring to Front, Send to Back, Bring Forward, Send Backward (32842 to
    // 32845): the selection's drawing order, one undo step.
    void OnOrder(UINT id);
    // A site's "Open Site Map": the site goes onto a map of its own, as a
    // double click on it does.
    void OnOpenSiteMap();
    // The overview map's "Copy Map to" Image and Folder, and its
    // "Properties..." (the map in the property pane).
    void OnCopyMapImage();
    void OnCopyMapFolder();
    void OnMapProperties();
    static constexpr const char* kNoBackgroundText = "The selected objects have no background to change.";
    static constexpr const char* kNoFontText = "The selected objects have no text whose font could change.";
    // What an Extend Neighbors entry says when it drew nothing: the device is
    // not in the workspace, or the map shows all the neighbours of the kind.
    static std::string NoNeighboursText(const std::string& device, chartroom::NeighbourKind kind, bool known);
    static constexpr const char* kSiteNotInWorkspaceText =
        "The site \"{0}\" is not a site of the open workspace, so it has no map of its own.";
    // The highlight button's state: the workspace rule.
    void OnUpdateHighlightButton(CCmdUI* pCmdUI);
    // Extend Neighbors of the selected device: all, IP, layer-2 or switch
    // neighbours from the workspace, drawn as one undo step.
    void OnExtendNeighbours(UINT id);
    // The Edit items of the objects' menus: the selection copied to the map
    // clipboard (Cut also takes it off the map as one undo step), and the
    // clipboard pasted where the menu was opened. "Copy Device(s)" copies
    // the selected devices for pasting on another map.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    // "Manual Link" (34700 for link ends, 34101 for two devices): the links
    // PlanManualLink gives for the selection, no interface named, one undo
    // step.
    void OnManualLink();
    // Where the map's context menu was opened (map units); the menu clears
    // it after the chosen command ran.
    void SetMenuPoint(std::optional<QPoint> mapPoint) { m_menuPoint = mapPoint; }
    // Resolve an unknown device (33115): the one selected device that the
    // workspace does not know, named by an address, becomes the workspace
    // device the engineer picks for the address, as one undo step.
    void OnResolveUnknownDevice();
    void OnUpdateResolveUnknownDevice(CCmdUI* pCmdUI);
    // Device operations with the workspace behind the map
    // (DeviceOperations.cpp): the configuration clipboard between maps
    // (34825, 34826) and the workspace reset (34188).
    void OnCopyDeviceConfigs();
    void OnPasteDeviceConfigs();
    void OnUpdatePasteDeviceConfigs(CCmdUI* pCmdUI);
    void OnResetWorkspace();
    // "Import Configuration File..." (34104): the chosen file is imported
    // into the workspace and its device takes the selected device's place,
    // as one undo step.
    void OnImportDeviceConfigFile();
    // The workspace's sub type of the device, else its symbol's type.
    int TypeOfDevice(const canvas::CCompDevice& device) const;
    // Site commands of a selected site object (SiteCommands.cpp): its
    // devices drawn onto the map (34683), its neighbours window (34443), its
    // devices handed to the live-access and show-command centres (57677,
    // 57678), and splitting it along the selected links (34710); for the
    // whole map, the sites' border devices shown or hidden (34765).
    void OnMapSiteDevices();
    void OnExtendSiteNeighbours();
    void OnSiteLiveData();
    void OnSiteShowCommands();
    void OnSplitSite();
    void OnShowOrHideBorderDevices();
    // The rest of a site object's menu (SiteMenuCommands.cpp): its
    // properties (34440: the root site in the main window's site manager,
    // any other in the property pane), its devices' neighbours for the
    // layer-2 map centre (34449), and its name for the live-access centre's
    // asset report (34405) and live data (34460).
    static constexpr UINT ID_SITE_PROPERTIES = 34440, ID_SITE_NEIGHBORS_LAYER2 = 34449,
                          ID_SITE_ASSET_REPORT = 34405, ID_SITE_RETRIEVE_LIVE_DATA = 34460;
    // The main window's command that opens the site manager.
    static constexpr UINT ID_MAIN_SITE_MANAGER = 4165;
    // A site's scope code for the live-access centre.
    static constexpr int kSiteScope = 4;
    void OnSiteProperties();
    void OnSiteNeighboursToLayer2();
    void OnSiteAssetReport();
    void OnSiteRetrieveLiveData();
    // The names and device types of the neighbours of the site's devices, in
    // the site's order, each neighbour once.
    static void SiteNeighbours(const Site& site, const GlobalDevstock& topo, std::vector<std::string>& names,
                               std::vector<int>& types);
    // Highlighting, legend and pages (HighlightCommands.cpp): the selected
    // device-group object's group lit (33182), lit alone (33183) or put out
    // (33184); the properties of a device-group or site object (33181);
    // the legend shown or hidden (34168); the page made the master page
    // (34818).
    void OnHighlightDeviceGroup(UINT id);
    void OnGroupOrSiteProperties();
    void OnShowLegend();
    void OnUpdateShowLegend(CCmdUI* pCmdUI);
    void OnSetMasterPage();
    // Unknown devices on a LAN (UnknownOnLanCommands.cpp, 33844): the
    // addresses of the selected LAN (or the selected device's LANs) that its
    // ARP tables hold and no workspace device owns, drawn around it.
    static constexpr UINT ID_EXTEND_UNKNOWN_ON_LAN = 33844;
    static constexpr const char* kNoUnknownOnLanText = "No unknown devices were found on the LAN {0}.";
    static constexpr const char* kNoUnknownOnLansOfText = "No unknown devices were found on the LANs of {0}.";
    void OnExtendUnknownOnLan();
    void OnUpdateExtendUnknownOnLan(CCmdUI* pCmdUI);
    // Icons and labels (MapIconCommands.cpp, MapLabelCommands.cpp): the
    // selected devices' icon size level, 2 large (34255), 1 normal (34256),
    // 0 small (34257), one undo step; another symbol for the first selected
    // device (34097); which labels and names are drawn; labels sized to
    // their text (32927, one undo step); a monitor label switched between
    // its two values (32925, 32926).
    static constexpr UINT ID_CHANGE_ICON = 34097;
    static constexpr UINT ID_HIDE_LABELS_1 = 32901, ID_SHOW_LABELS_6 = 32902, ID_HIDE_LABELS_6 = 32903,
                          ID_SHOW_LABELS_5 = 32904, ID_HIDE_LABELS_5 = 32905;
    static constexpr UINT ID_HIDE_DEVICE_NAMES = 32898, ID_HIDE_LABELS = 32899;
    static constexpr UINT ID_LABEL_SIZE_TO_CONTENT = 32927;
    static constexpr UINT ID_LABEL_SHOW_FIRST = 32925, ID_LABEL_SHOW_SECOND = 32926;
    static constexpr const char* kNoOutboundErrorsText =
        "The number of outbound packets that could not be transmitted because of errors is zero.";
    static constexpr const char* kNoInboundErrorsText =
        "The number of inbound packets that could not be transmitted because of errors is zero.";
    void OnUpdateIconSize(CCmdUI* pCmdUI);
    void OnChangeIcon();
    void OnLabelDisplay(UINT id);
    void OnLabelSizeToContent();
    void OnSwitchLabel(UINT id);
    // The text colour chosen in the colour dialog (34253).
    static constexpr UINT ID_TEXT_COLOR_DIALOG = 34253;
    void OnTextColorDialog();
    // The line, fill, text and background colour buttons show the current
    // colour of their kind.
    void OnUpdateColourControl(CCmdUI* pCmdUI);
    // Device operations reached from the bars and the workspace menus
    // (DeviceMasterPageCopy.cpp, DeviceOperations.cpp): the selected
    // devices' configurations copied into a new master page (34824), a
    // selected LAN handed to the layer-2 map centre (34030), the devices
    // handed to the device panel centre (34462).
    static constexpr UINT ID_COPY_TO_NEW_MASTER_PAGE = 34824, ID_LAN_TO_L2_CENTRE = 34030,
                          ID_DEVICES_TO_DEVICE_PANEL = 34462;
    void OnCopyToNewMasterPage();
    void OnLanToLayer2Centre();
    void OnUpdateLanToLayer2Centre(CCmdUI* pCmdUI);
    void OnDevicesToDevicePanel();
    static constexpr const char* kNothingToPaste = "The copied objects are on this map already.";
    static constexpr const char* kManualLinkExists = "The two devices are linked on this map already.";

private:
    std::optional<QPoint> m_menuPoint;
    canvas::CMapEditCtrl* m_pEditCtrl;
    int m_nDeviceType = canvas::kTypeRouter; // the symbol the device button places
    int m_nCurrentSymbol = 1;
    // The edit control draws the shape next (after the read-only test).
    void ChooseShape(int shape);
    // Repaints the changed objects and marks the map modified.
    void AfterFormatting(bool changed);
    // True (and the text shown) when the selection holds nothing the
    // command could change.
    bool TellUnchangeable(bool changeable, const char* text) const;
    // The selection a formatting command changes, or null when it says why
    // it cannot: nothing selected, a read-only map (readOnlyText, unless
    // null), nothing selected that the command changes.
    const std::list<canvas::CCompBase*>* FormattableSelection(const FormattingRefusal& refusal,
                                                              const char* readOnlyText) const;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
