// The pop-up menu of a right click on an open map, built afresh for every
// click from what is selected: the blank map, one object (a device symbol's
// menu comes from the device builders) or several objects. The chosen
// command goes to the view as WM_COMMAND, where the command routing carries
// it to a command target or to the view itself.
#pragma once

#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

class CTopologyBaseView;
class GlobalDevstock;
namespace canvas {
class CCompBase;
class CCompDevice;
} // namespace canvas

namespace mapcommands {

// Menu resources of the map's context menus.
enum MapMenuResource : unsigned {
    IDR_MENU_NETWORK_DEVICE = 259,
    IDR_MENU_SWITCH = 262,
    IDR_MENU_BLANK_MAP = 264,
    IDR_MENU_SEGMENT = 267,
    IDR_MENU_L2_BLANK_MAP = 3408,
    IDR_MENU_MONITOR = 263,
    IDR_MENU_UNKNOWN_DEVICE = 271,
    IDR_MENU_BUTTON = 272,
    IDR_MENU_SEGMENTS = 283,
    IDR_MENU_PROPAGATION = 2641,
    IDR_MENU_SITE = 4126,
    IDR_MENU_CHILD_SITE = 4127,
};

inline constexpr const char* kNetworkDocumentText = "Create Network Document...";

// Command ids the map menus add or remove themselves.
enum MapMenuId : unsigned {
    ID_EXTEND_ALL_NEIGHBORS = 32920,
    ID_EXTEND_IP_NEIGHBORS = 32921,
    ID_EXTEND_L2_NEIGHBORS = 32922,
    ID_EXTEND_SWITCH_NEIGHBORS = 33109,
    ID_EXTEND_MPLS_NEIGHBORS = 33895,
    ID_EXTEND_NEIGHBORS = 32923,
    ID_EXTEND_L2_NEIGHBORS_TOP = 33740,
    ID_AUTO_LINK = 32887,
    // The map view's documentation of its saved map.
    ID_MAP_NETWORK_DOCUMENT = 34150,
    ID_AUTO_LINK_GROUPS = 34447,
    ID_LINK_GROUP_DISCOVERY = 34448,
    ID_MAP_DEVICE_GROUP = 33108,
    ID_DIAGRAM_SITE_DEVICES = 34206,
    ID_AUTO_LAYOUT = 33511,
    ID_LOCATE_IN_WORKSPACE = 32984,
    ID_EDIT_CUT_OBJECTS = 57635,
    ID_EDIT_COPY_OBJECTS = 57634,
    ID_EDIT_PASTE_OBJECTS = 57637,
    ID_ORDER_TO_FRONT = 32842,
    ID_ORDER_TO_BACK = 32843,
    ID_ORDER_FORWARD = 32844,
    ID_ORDER_BACKWARD = 32845,
    ID_LINK_TO_BEELINE = 50016,
    ID_LINK_TO_CURVE = 34358,
    ID_MENU_FONT = 34238,
    ID_BACKGROUND_COLOR = 34254,
    ID_TRANSPARENT_BACKGROUND = 34272,
    ID_OBJECT_PROPERTIES = 34694,
    ID_SHOW_OUTBOUND = 32925,
    ID_SHOW_INBOUND = 32926,
    ID_IP_ACCOUNTING = 393,
    ID_NETFLOW = 34757,
    ID_GROUP_EXTEND_NEIGHBOR = 33894,
    ID_GROUP_MAP_ALL_DEVICES = 33186,
    ID_GROUP_DELETE = 33180,
    ID_GROUP_PROPERTIES = 33181,
    ID_SITE_EXTEND_NEIGHBORS = 34443,
    ID_SITE_MAP_DEVICES = 34683,
    ID_SITE_OPEN_MAP = 34425,
    ID_SITE_LIVE_DATA = 57677,
    ID_SITE_SHOW_COMMANDS = 57678,
    ID_SITE_SPLIT = 34710,
    ID_RETRIEVE_LIVE_DATA = 33090,
    ID_MERGE_PATH = 33582,
    ID_MANUAL_LINK = 34700,
    ID_MANUAL_LINK_DEVICES = 34101,
    ID_TRACEROUTE_BETWEEN = 33509,
    ID_LINK_TO_CATALOGS = 32982,
    ID_LINK_TO_DOCUMENTS = 32983,
    ID_SEGMENTS_EXTRA = 33147,
    ID_COPY_MAP_FOLDER = 33991,
    ID_COPY_MAP_PRINTER = 57607,
    ID_COPY_MAP_EMAIL = 33758,
    ID_COPY_MAP_IMAGE = 34181,
    ID_MAP_PROPERTIES = 34156,
    ID_EXTEND_MPLS_CES = 32923,
    ID_GENERATE_VRT = 34148,
    ID_VIEW_VRT = 34149,
    ID_MODIFY_DEVICE = 33953,
    ID_IMPORT_CONFIG_FILE = 34104,
    ID_SWITCH_PORT_NEIGHBORS = 33950,
    ID_ADD_HOST = 34426,
    ID_SHOW_PORTS = 33729,
    ID_UNKNOWN_IDENTIFY = 33115,
    ID_UNKNOWN_ADD = 33116,
    ID_SHOW_PHYSICAL_LINK = 34363,
    ID_SHOW_PORT_CHANNEL = 34364,
    ID_CREATE_DEVICE_NOTE = 32788,
    ID_BORDER_DEVICES = 34765,
    // The selected devices added to or removed from a device group, or
    // removed from the workspace (the map view's handlers).
    ID_ADD_TO_DEVICE_GROUP = 33140,
    ID_REMOVE_FROM_DEVICE_GROUP = 33141,
    ID_REMOVE_FROM_WORKSPACE = 34373,
};

// Whether an item of menu, or of a pop-up nested in it at any depth,
// carries the command (separators never match).
bool MenuContainsCommand(const CMenu* menu, unsigned id);

// Loads a menu resource into menu (replacing what it held); false for an
// unknown id.
bool LoadMapMenu(CMenu& menu, unsigned id);

class CMapContextMenu {
public:
    explicit CMapContextMenu(CTopologyBaseView* view) : m_pView(view) {}

    // What a right press selects before its menu is built: an object outside
    // the selection becomes the selection; empty map space clears it; a
    // press on a selected object keeps the selection as it is.
    static void SelectAt(CTopologyBaseView& view, CPoint client);

    // Builds the menu for the current selection and shows it at the client
    // point; the chosen command is carried out before Show returns.
    void Show(int x, int y);

    // The pop-up to show for the current selection (null: no menu), built
    // into top. Show calls it; tests read what it builds.
    CMenu* Build(CMenu& top);

    // The chosen command goes to the view's routing; one that nothing there
    // claims tells the engineer why it does nothing, in the words of the
    // item (caption) that was chosen.
    void RunCommand(UINT id, const char* caption);

    CMenu* LoadMenuResource(CMenu& top, unsigned id);
    CMenu* BuildBlankMapMenu(CMenu& top);
    CMenu* BuildL2BlankMapMenu(CMenu& top);
    CMenu* BuildOverviewSiteMapMenu(CMenu& top);
    CMenu* BuildSingleSelectionMenu(CMenu& top);
    CMenu* BuildMultiSelectionMenu(CMenu& top, int count);
    CMenu* BuildPathMenu(CMenu& top);
    // A saved path's object, and the active saved path's "Set as Source"
    // and "Set as Destination" on a device's menu.
    CMenu* BuildSavedPathMenu(CMenu& top);
    void AddPathEndpointItems(CMenu* menu);
    void BuildKnownDeviceMenu(CMenu& top, CMenu*& popup, canvas::CCompDevice& device, GlobalDevstock* topo,
                              bool& properties, bool hasDocument);
    void BuildUnknownDeviceMenu(CMenu& top, CMenu*& popup, canvas::CCompDevice& device, GlobalDevstock* topo,
                                bool& properties, bool hasDocument);
    // The items of a selection of labels (nothing when another object is
    // among them).
    void BuildLabelMenu(CMenu* popup);
    // "Create Device Note" before the last item, when every selected object
    // can carry a device note.
    void AddCreateDeviceNote(CMenu* popup);
    // Whether a device note can be attached to the object: a device symbol
    // whose device the workspace knows.
    bool IsDMemoOwner(const canvas::CCompBase& object) const;
    // The border-device item of the blank map: 0 none, 1 show them (the map
    // holds sites); the view keeps no shown state, so "hide" is not offered.
    int GetShowSiteBorderMenuType() const;

private:
    // One object other than a device symbol or a path, by its type; may
    // replace the menu and clear the Properties mark.
    void BuildObjectMenu(CMenu& top, CMenu*& popup, canvas::CCompBase& object, bool& properties);
    void BuildLinkMenu(CMenu* popup, canvas::CCompBase& link, bool& properties);
    void AppendLineShapeItems(CMenu* popup, const canvas::CCompBase& link);
    // Whether the link joins two switch ports of the workspace; physical when
    // an end is a port channel (it stands for physical links), channel when
    // an end is a member port of one.
    bool IsLinkPort2Port(const canvas::CCompBase& link, bool& physical, bool& channel) const;
    // Null when the workspace has no such site: then no menu is shown.
    CMenu* BuildSiteMenu(CMenu& top, CMenu* popup, const canvas::CCompBase& site);
    void BuildMplsCloudMenu(CMenu* popup, int subType);
    // "Compare ARP/MAC/CDP Table..." below each of those tables in the
    // device's "Device Data" (CMapContextMenuDevice.cpp).
    void AddLayer2CompareItems(CMenu* popup) const;
    // "Extend Unknown Devices on LAN" right after the LAN's neighbour
    // extension.
    void AddUnknownOnLanItem(CMenu* popup) const;
    // The several-object steps after the kinds of objects were told apart.
    CMenu* BuildTwoDeviceItems(CMenu* popup, int count);
    CMenu* AddDeviceSelectionItems(CMenu* popup, int count);
    // "Search Relevant Maps" for a selection of devices only: the maps that
    // show the selected devices (the blank map's entry searches them all).
    void AddSearchRelevantMaps(CMenu* popup);
    CMenu* BuildMixedSelectionMenu(CMenu* popup, int count, bool& complete);
    void ApplyRunModelFilter(CMenu* popup, bool layer2) const;
    bool HasNetworkDocument() const;
    bool IsDesignMap() const;
    bool IsL2Map() const;
    CTopologyBaseView* m_pView;
    // Set by the menus that offer "Locate in Workspace Pane" on purpose
    // (end systems, MPLS clouds); every other single-object menu drops it.
    bool m_keepLocate = false;
};

} // namespace mapcommands
