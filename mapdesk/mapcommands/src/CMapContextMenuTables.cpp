// The item tables of the map's context menus and the notices of the menu
// commands that nothing on the map carries out in this build. Captions are
// the program's own texts; the builders pick the tables for the selection.
#include "CMapContextMenuTables.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CanvasIds.h"

#include <algorithm>

namespace mapcommands::menutables {

// Turns tables of entries into menu items and answers lookups by object type, symbol type and
// command id. Append walks a table once, sending entries of depth 0 to the menu and deeper ones to
// the pop-up opened last. FindObjectMenu puts its menus together from the shared tables, while
// FindUnclaimedCommand gives the notice for a command that the map does not carry out. Both return
// pointers into static tables that live until the program ends, so callers must not delete them.
void Append(CMenu* menu, const Entries& entries) {
    // Holds the latest pop-up across entries of depth 0 as well. A deeper entry before the first
    // pop-up has nowhere to go and is skipped, and with a null menu the whole table is.
    CMenu* open = nullptr;
    for (const Entry& entry : entries) {
        CMenu* into = entry.depth == 0 ? menu : open;
        if (!into)
            continue;
        // Tested before the id, because a pop-up's heading also has id 0: "Edit" with popup set
        // opens a pop-up, while id 0 without it is a separator. The new pop-up is attached while
        // still empty and filled by the entries that follow.
        if (entry.popup) {
            open = CMenu::NewPopupMenu();
            AppendPopup(into, open, entry.text);
        } else if (entry.id == 0) {
            AppendSeparator(into);
        } else {
            into->AppendMenu(MF_STRING, entry.id, entry.text);
        }
    }
}

// FindObjectMenu takes these entries one by one by index, heading first, so an item added here
// reaches the simple shapes, which copy the whole table, but not the other menus until their lists
// are extended. The extern declarations in the header give these const tables external linkage.
const Entries kEdit = {{0, 0, "Edit", true},
                       {1, ID_EDIT_CUT_OBJECTS, "Cut"},
                       {1, ID_EDIT_COPY_OBJECTS, "Copy"},
                       {1, ID_EDIT_PASTE_OBJECTS, "Paste"}};
// Copied by index like kEdit, as entries 0 to 4; the heading has to stay first, or the four
// commands would land in the pop-up opened before it.
const Entries kOrder = {{0, 0, "Order", true},
                        {1, ID_ORDER_TO_FRONT, "Bring to Front"},
                        {1, ID_ORDER_TO_BACK, "Send to Back"},
                        {1, ID_ORDER_FORWARD, "Bring Forward"},
                        {1, ID_ORDER_BACKWARD, "Send Backward"}};
const Entries kFont = {{0, ID_MENU_FONT, "Font"}};
const Entries kBackground = {{0, ID_BACKGROUND_COLOR, "Background Color"},
                             {0, ID_TRANSPARENT_BACKGROUND, "Transparent Background"}};
const Entries kToBeeline = {{0, ID_LINK_TO_BEELINE, "Change to Beeline"}};
const Entries kToCurve = {{0, ID_LINK_TO_CURVE, "Change to Curve"}};
// The bandwidth and link error tables use the same two command ids under different captions, so
// the id alone does not tell a handler which of the two was meant.
const Entries kLabelBandwidth = {{0, ID_SHOW_OUTBOUND, "Show Outbound Bandwidth"},
                                 {0, ID_SHOW_INBOUND, "Show Inbound Bandwidth"},
                                 {0, ID_IP_ACCOUNTING, "IP Accounting"}};
const Entries kLabelNetFlow = {{0, ID_NETFLOW, "NetFlow"}};
const Entries kLabelLinkErrors = {{0, ID_SHOW_OUTBOUND, "Show Output Link Error"},
                                  {0, ID_SHOW_INBOUND, "Show Input Link Error"}};
const Entries kGroup = {{0, ID_GROUP_EXTEND_NEIGHBOR, "Extend Neighbor"},
                        {0, ID_GROUP_MAP_ALL_DEVICES, "Map All Devices"},
                        {0, ID_GROUP_DELETE, "Delete Device Group"},
                        {0, 0, nullptr},
                        {0, ID_GROUP_PROPERTIES, "Properties..."}};
// "Copy Map to" takes the four entries of depth 1 after it; "Properties..." returns to depth 0 and
// so to the menu itself.
const Entries kOverviewSiteMap = {
    {0, ID_AUTO_LINK, "Auto Link"},      {0, ID_AUTO_LAYOUT, "Auto Layout"},
    {0, 0, "Copy Map to", true},         {1, ID_COPY_MAP_FOLDER, "Folder"},
    {1, ID_COPY_MAP_PRINTER, "Printer"}, {1, ID_COPY_MAP_EMAIL, "Email"},
    {1, ID_COPY_MAP_IMAGE, "Image"},     {0, ID_MAP_PROPERTIES, "Properties..."}};
// An MPLS cloud of the workspace: its CEs, its place in the workspace and
// its virtual routing table; its "Device Data" pop-up comes in between.
const Entries kMplsCloudTop = {
    {0, ID_EXTEND_MPLS_CES, "Extend MPLS Cloud CEs"},        {0, 0, nullptr},
    {0, ID_LOCATE_IN_WORKSPACE, "Locate in Workspace Pane"}, {0, 0, nullptr},
    {0, ID_GENERATE_VRT, "Generate Virtual Routing Table"},  {0, ID_VIEW_VRT, "View Virtual Routing Table"}};
const Entries kMplsCloudBottom = {
    {0, 0, nullptr}, {0, 0, nullptr}, {0, ID_MODIFY_DEVICE, "Modify Device..."}};
// Put before an end system's device commands.
const Entries kEndSystemTop = {{0, ID_EXTEND_NEIGHBORS, "Extend Neighbors"},
                               {0, 0, nullptr},
                               {0, ID_LOCATE_IN_WORKSPACE, "Locate in Workspace Pane"},
                               {0, 0, nullptr}};
// Differs from kEndSystemTop in its first command alone, so a change to the shared rest belongs in
// both.
const Entries kEndSystemTopL2 = {{0, ID_EXTEND_L2_NEIGHBORS_TOP, "Extend L2 Neighbors"},
                                 {0, 0, nullptr},
                                 {0, ID_LOCATE_IN_WORKSPACE, "Locate in Workspace Pane"},
                                 {0, 0, nullptr}};
// Ends with a separator because BuildPathMenu goes on with its view items right after it.
const Entries kDrawnPath = {{0, ID_RETRIEVE_LIVE_DATA, "Retrieve Live Data..."},
                            {0, ID_DEVICE_EXECUTE_SHOW, "Execute Show Commands..."},
                            {0, 0, nullptr}};

// The table is built on the first call, when the entries it copies from the tables above already
// exist.
const ObjectMenu* FindObjectMenu(int type) {
    // Rectangles, ellipses and lines are this map's simple shapes.
    static const std::vector<ObjectMenu> menus = {
        {{1, 4, 6, canvas::kShapeEllipse, canvas::kShapeLine}, kEdit, true},
        {{8},
         {kEdit[0],
          kEdit[1],
          kEdit[2],
          kEdit[3],
          {0, 0, nullptr},
          kOrder[0],
          kOrder[1],
          kOrder[2],
          kOrder[3],
          kOrder[4]},
         false},
        {{canvas::kTypeText, canvas::kTypeMapNote, canvas::kTypeRichText, 71, 72},
         {kEdit[0],
          kEdit[1],
          kEdit[2],
          kEdit[3],
          {0, 0, nullptr},
          kOrder[0],
          kOrder[1],
          kOrder[2],
          kOrder[3],
          kOrder[4],
          kFont[0],
          kBackground[0],
          kBackground[1]},
         false},
        {{73},
         {kEdit[0],
          kEdit[1],
          kEdit[2],
          kEdit[3],
          {0, 0, nullptr},
          kFont[0],
          {0, ID_OBJECT_PROPERTIES, "Properties..."}},
         false},
        // A cloud symbol the workspace does not know.
        {{canvas::kTypeMplsCloud},
         {{0, ID_EXTEND_MPLS_CES, "Extend MPLS Cloud CEs"}, {0, ID_MODIFY_DEVICE, "Properties..."}},
         false},
        {{canvas::kTypeDeviceGroup}, kGroup, false},
    };
    // The first match wins, so a type listed in two menus would get the earlier one.
    for (const ObjectMenu& menu : menus)
        if (std::find(menu.types.begin(), menu.types.end(), type) != menu.types.end())
            return &menu;
    return nullptr;
}

// The ids are plain numbers, not named constants, so renumbering a command does not show up here
// at compile time.
const RunModelFilter kBlankMapFilter = {
    {"Map", "Add to", "Monitor"}, {34448, 33092, 33398, 34150, 34526, 34727, 32985, 34207, 33189, 34209}};
// Holds everything in kBlankMapFilter plus two captions and three ids; an addition to the shorter
// filter has to be repeated here.
const RunModelFilter kL2BlankMapFilter = {
    {"Map", "Add to", "Monitor", "Highlight", "Auto Link"},
    {34448, 33092, 33398, 34150, 34526, 34727, 32985, 33989, 34578, 34207, 33189, 34209, 33906}};

// Goes by the symbol's type because the workspace has no record of the device to ask. A type not
// listed gets None, so a new symbol type adds no items until it is named here.
UnknownDeviceItems UnknownDeviceItemsOf(int symbolType) {
    switch (symbolType) {
    case canvas::kTypeRouter:
    case canvas::kTypeL3Switch:
    case canvas::kTypeFirewall:
    case canvas::kTypeLanSwitch:
    case canvas::kTypeSwitch:
    case canvas::kTypeWap:
        return UnknownDeviceItems::ImportConfig;
    case canvas::kTypeEndSystem:
    case 1036:
        return UnknownDeviceItems::PingTrace;
    case canvas::kTypeUnknownDevice:
        return UnknownDeviceItems::UnknownResource;
    case canvas::kTypeSwitchPort:
        return UnknownDeviceItems::SwitchPortNeighbours;
    default:
        return UnknownDeviceItems::None;
    }
}

// Each feature text starts with a capital and reads as the subject of a sentence. The first flag
// is outside, the second frameUsesId; the two port channel commands set only the second, so they
// count as the program's own features while their ids must be kept from the main window.
const UnclaimedCommand* FindUnclaimedCommand(unsigned id) {
    static const std::vector<UnclaimedCommand> commands = {
        {ID_LINK_TO_BEELINE, "Changing the shape of links", false},
        {ID_LINK_TO_CURVE, "Changing the shape of links", false},
        {ID_OBJECT_PROPERTIES, "Showing the properties of drawing objects", false},
        {ID_GROUP_EXTEND_NEIGHBOR, "Extending the neighbors of device groups", false},
        {ID_GROUP_PROPERTIES, "Showing the properties of device groups", false},
        {ID_MERGE_PATH, "Merging paths", false},
        {ID_MANUAL_LINK, "Linking two link ends by hand", false},
        {ID_LINK_TO_CATALOGS, "Linking devices to procedure catalogs", false},
        {ID_LINK_TO_DOCUMENTS, "Linking devices to external documents", false},
        {ID_SWITCH_PORT_NEIGHBORS, "Extending the neighbors of switch ports", false},
        {ID_SHOW_PORTS, "Showing the ports of switches", false},
        // Live data and the monitoring and layer-2 modules.
        {ID_IP_ACCOUNTING, "IP accounting", true},
        {ID_NETFLOW, "NetFlow", true},
        {ID_RETRIEVE_LIVE_DATA, "Retrieving live data", true},
        {ID_DEVICE_EXECUTE_SHOW, "Executing show commands on devices", true},
        {ID_TRACEROUTE_BETWEEN, "Traceroute between devices", true},
        {ID_COPY_MAP_EMAIL, "Sending maps by email", true},
        // Port channels are drawn on layer-2 maps, which come later.
        {ID_SHOW_PHYSICAL_LINK, "Showing the physical links of a port channel", false, true},
        {ID_SHOW_PORT_CHANNEL, "Showing the port channel of a link", false, true},
        {ID_CREATE_DEVICE_NOTE, "Creating device notes", false},
    };
    for (const UnclaimedCommand& command : commands)
        if (command.id == id)
            return &command;
    // Null means that the command is not listed, not that some handler carries it out.
    return nullptr;
}

} // namespace mapcommands::menutables
