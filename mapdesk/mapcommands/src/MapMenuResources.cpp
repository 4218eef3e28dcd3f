// The menu resources of the map's context menus. The builders remove and add
// items by command id and position, so each resource holds the items at the
// places the builders expect.
#include "mapcommands/CMapContextMenu.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/HighlightCommands.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "mapcommands/PathCommands.h"

#include <map>
#include <vector>

namespace mapcommands {
namespace {

// One item: depth 0 for the resource's own pop-up, 1 inside the pop-up
// opened by the nearest item before it with popup set.
struct ResourceItem {
    int depth;
    unsigned id; // 0 with no text: a separator
    const char* text;
    bool popup = false;
};

const std::vector<ResourceItem> kExtendNeighbours = {
    {0, 0, "Extend Neighbors", true},
    {1, ID_EXTEND_ALL_NEIGHBORS, "All Neighbors"},
    {1, ID_EXTEND_IP_NEIGHBORS, "IP Neighbors"},
    {1, ID_EXTEND_L2_NEIGHBORS, "Layer-2 Neighbors"},
    {1, ID_EXTEND_SWITCH_NEIGHBORS, "Switch Neighbors"},
    {1, ID_EXTEND_MPLS_NEIGHBORS, "MPLS CE Neighbors"},
};

// A site: the same words as the workspace tree's site menu where the
// command is the same.
const std::vector<ResourceItem> kSiteItems = {
    {0, ID_SITE_OPEN_MAP, "Open Site Map"},
    {0, 0, nullptr},
    {0, ID_SITE_EXTEND_NEIGHBORS, "Extend Neighbors"},
    {0, ID_SITE_MAP_DEVICES, "Map All Devices"},
    {0, CMapCmdTarget::ID_SITE_NEIGHBORS_LAYER2, "Layer-2 Map of Neighbors"},
    {0, 0, nullptr},
    {0, CMapCmdTarget::ID_SITE_RETRIEVE_LIVE_DATA, "Retrieve Live Data..."},
    {0, ID_SITE_LIVE_DATA, "Execute Show Commands..."},
    {0, ID_SITE_SHOW_COMMANDS, "View Show Command Outputs..."},
    {0, 0, nullptr},
    {0, CMapCmdTarget::ID_SITE_ASSET_REPORT, "Create Asset Report..."},
    {0, 0, nullptr},
    {0, ID_SITE_SPLIT, "Split Site"},
    {0, 0, nullptr},
    {0, CMapCmdTarget::ID_SITE_PROPERTIES, "Properties..."},
};

// The map's own monitoring: its instant monitor, and the workspace's
// monitors placed onto it where the engineer clicked.
const std::vector<ResourceItem> kMonitorItems = {
    {0, 0, "Monitor", true},
    {1, ID_MONITOR_START_INSTANT, "Start Instant Monitor"},
    {1, ID_MONITOR_STOP_INSTANT, "Stop Instant Monitor"},
    {1, 0, nullptr},
    {1, ID_MONITOR_ADD_COMPONENTS, "Add Monitors to Map"},
};

std::vector<ResourceItem> Join(std::vector<ResourceItem> a, const std::vector<ResourceItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<unsigned, std::vector<ResourceItem>>& Resources() {
    static const std::map<unsigned, std::vector<ResourceItem>> resources = {
        // Auto Link is a command of several devices; a device's own menu
        // leaves it out.
        {IDR_MENU_NETWORK_DEVICE, Join(kExtendNeighbours, {{0, 0, nullptr}})},
        // A switch: its layer-2 neighbours first; on a design map the
        // "Extend Neighbors" pop-up gives way to the plain command.
        {IDR_MENU_SWITCH,
         Join(Join({{0, ID_EXTEND_L2_NEIGHBORS_TOP, "Extend L2 Neighbors"}}, kExtendNeighbours),
              {{0, 0, nullptr}})},
        {IDR_MENU_SEGMENT, Join(kExtendNeighbours, {{0, 0, nullptr},
                                                    {0, ID_LOCATE_IN_WORKSPACE, "Locate in Workspace Pane"},
                                                    {0, 0, nullptr},
                                                    {0, 0, nullptr},
                                                    {0, 0, nullptr},
                                                    {0, 0, nullptr},
                                                    {0, 0, nullptr}})},
        // Auto Link on the blank map links the whole map.
        {IDR_MENU_BLANK_MAP, Join(Join({{0, ID_AUTO_LAYOUT, "Auto Layout"},
                                        {0, ID_AUTO_LINK, "Auto Link"},
                                        {0, ID_AUTO_LINK_GROUPS, "Auto Link Groups..."},
                                        {0, ID_LINK_GROUP_DISCOVERY, "Link Group Discovery..."},
                                        {0, ID_MAP_DEVICE_GROUP, "Map Device Group..."},
                                        {0, ID_DIAGRAM_SITE_DEVICES, "Map Site Devices..."},
                                        {0, 0, nullptr},
                                        {0, ID_PATH_NEW, "New D-route"},
                                        {0, 0, nullptr},
                                        {0, 0, "Map", true},
                                        {1, 32824, "Save Map"},
                                        {1, 33898, "Save Map As..."},
                                        {1, ID_BAR_VALIDATE_MAP, "Validate Map"},
                                        {1, highlight::ID_SET_MASTER_PAGE, "Set as Master Page"},
                                        {1, CMapCmdTarget::ID_SEARCH_MAPS, "Search Relevant Maps"},
                                        {1, ID_MAP_NETWORK_DOCUMENT, kNetworkDocumentText},
                                        // The map's devices added to a group or a site.
                                        {0, 0, "Add to", true},
                                        {1, 33140, "Device Group..."},
                                        {1, CMapCmdTarget::ID_DEVICES_TO_DEVICE_PANEL, "Site..."}},
                                       kMonitorItems),
                                  {{0, 0, nullptr}, {0, 57607, "Print..."}, {0, 57609, "Print Preview"}})},
        // The highlight button's bar on a design map; the ribbon leaves out
        // the monitoring entries.
        // The device-group entries work on the selected device-group object.
        {IDR_MENU_HIGHLIGHT,
         {{0, ID_HIGHLIGHT_ROUTING_PROTOCOLS, "Highlight Routing Protocols"},
          {0, 0, nullptr},
          {0, highlight::ID_GROUP_HIGHLIGHT, "Highlight Device Group"},
          {0, highlight::ID_GROUP_HIGHLIGHT_ALONE, "Highlight This Device Group Only"},
          {0, highlight::ID_GROUP_HIGHLIGHT_OFF, "Remove Device Group Highlight"},
          {0, 0, nullptr},
          {0, highlight::ID_SHOW_LEGEND, highlight::kShowHideLegend},
          {0, 0, nullptr},
          {0, ID_MAP_CLEAR_HIGHLIGHT, "Clear All Highlight"}}},
        // The Highlight button's bar on a layer-2 map.
        {highlight::IDR_MENU_L2_HIGHLIGHT,
         {{0, highlight::ID_SHOW_LEGEND, highlight::kShowHideLegend},
          {0, 0, nullptr},
          {0, ID_MAP_CLEAR_HIGHLIGHT, "Clear All Highlight"}}},
        // A saved path's object; the builder takes out position 6 and the
        // commands its map does not offer.
        {IDR_MENU_DROUTE,
         {{0, ID_PATH_ACTIVATE, "Activate D-route"},
          {0, ID_PATH_OPEN_ON_MAP, "Show D-route on Map"},
          {0, ID_PATH_OPEN, "Open D-route"},
          {0, ID_PATH_OPEN_WITH_DEVICES, "Show D-route with Devices"},
          {0, ID_PATH_OPEN_FROM_DATASET, "Show D-route with Devices from Data Set"},
          {0, 0, nullptr},
          {0, ID_PATH_RUN_TASK, "Run D-route Task"},
          {0, ID_PATH_ACT, "Recalculate D-route"},
          {0, 0, nullptr},
          {0, ID_PATH_DELETE, "Delete D-route"}}},
        // A device the workspace does not know: its neighbours, the live
        // tools, and identifying or adding it (the builder takes those two
        // out where the map cannot offer them).
        {IDR_MENU_UNKNOWN_DEVICE,
         {{0, ID_EXTEND_NEIGHBORS, "Extend Neighbors"},
          {0, 0, nullptr},
          {0, ID_DEVICE_PING, "Ping to...\tCtrl+G"},
          {0, ID_DEVICE_TRACEROUTE, "Traceroute to...\tCtrl+R"},
          {0, 0, nullptr},
          {0, ID_UNKNOWN_IDENTIFY, "Resolve IP to Network Object..."},
          {0, ID_UNKNOWN_ADD, "Add to Workspace..."}}},
        // Several segments: their neighbours and the layout of the map.
        {IDR_MENU_SEGMENTS,
         {{0, ID_EXTEND_ALL_NEIGHBORS, "Extend Neighbors"},
          {0, ID_SEGMENTS_EXTRA, "Merge Segments"},
          {0, 0, nullptr},
          {0, ID_AUTO_LAYOUT, "Auto Layout"}}},
        // A monitor component: its monitor opened, loaded, started, stopped,
        // restarted or deleted, and the monitor names shown.
        {IDR_MENU_MONITOR,
         {{0, ID_MONITOR_START_SELECTED_ON_MAP, "Open Monitor"},
          {0, ID_MONITOR_OPEN_SELECTED, "Load Monitor"},
          {0, 0, nullptr},
          {0, ID_MONITOR_START_SELECTED, "Start Monitor"},
          {0, ID_MONITOR_STOP_SELECTED, "Stop Monitor"},
          {0, ID_MONITOR_RESTART_SELECTED, "Restart Monitor"},
          {0, 0, nullptr},
          {0, ID_MONITOR_SHOW_NAMES, "Show Monitor Names"},
          {0, 0, nullptr},
          {0, ID_MONITOR_DELETE_SELECTED, "Delete Monitor"}}},
        // A site: its own map, its neighbours and devices, the live data of
        // its devices, and its properties.
        {IDR_MENU_SITE, kSiteItems},
        {IDR_MENU_CHILD_SITE, kSiteItems},
        // A layer-2 map's blank area: the groups drawn onto it, the map's
        // devices for the layer-2 map module, its monitoring, and the map
        // itself.
        {IDR_MENU_L2_BLANK_MAP,
         Join(Join({{0, 0, "Map", true},
                    {1, CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS, "Switch Group..."},
                    {1, CL2MapCmdTarget::ID_L2_MAP_DEVICE_GROUPS, "Device Group..."},
                    {1, CL2MapCmdTarget::ID_L2_HANDOVER, "Devices to Layer-2 Map Module"}},
                   kMonitorItems),
              {{0, 0, nullptr},
               {0, ID_AUTO_LAYOUT, "Auto Layout"},
               {0, 0, nullptr},
               {0, 32824, "Save Map"},
               {0, ID_BAR_VALIDATE_MAP, "Validate Map"},
               {0, ID_MAP_NETWORK_DOCUMENT, kNetworkDocumentText},
               {0, 57607, "Print..."}})},
    };
    return resources;
}

} // namespace

bool LoadMapMenu(CMenu& menu, unsigned id) {
    const auto it = Resources().find(id);
    menu.DestroyMenu();
    if (it == Resources().end())
        return false;
    menu.CreateMenu();
    CMenu* top = CMenu::NewPopupMenu();
    CMenu* open = nullptr;
    for (const ResourceItem& item : it->second) {
        CMenu* into = item.depth == 0 ? top : open;
        if (!into)
            continue;
        if (item.popup) {
            open = CMenu::NewPopupMenu();
            AppendPopup(into, open, item.text);
        } else if (item.id == 0) {
            AppendSeparator(into);
        } else {
            into->AppendMenu(MF_STRING, item.id, item.text);
        }
    }
    AppendPopup(&menu, top, "D-Graph");
    return true;
}

} // namespace mapcommands
