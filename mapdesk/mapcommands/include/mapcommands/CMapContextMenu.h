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
};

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
    ID_AUTO_LAYOUT = 33511,
    ID_LOCATE_IN_WORKSPACE = 32984,
};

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
    // point; the chosen command is sent to the view before Show returns.
    void Show(int x, int y);

    // The pop-up to show for the current selection (null: no menu), built
    // into top. Show calls it; tests read what it builds.
    CMenu* Build(CMenu& top);

    CMenu* LoadMenuResource(CMenu& top, unsigned id);
    CMenu* BuildBlankMapMenu(CMenu& top);
    CMenu* BuildL2BlankMapMenu(CMenu& top);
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

private:
    bool HasNetworkDocument() const;
    bool IsDesignMap() const;
    bool IsL2Map() const;
    CTopologyBaseView* m_pView;
};

} // namespace mapcommands
