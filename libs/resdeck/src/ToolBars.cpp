// The floating map toolbars' layouts. Each bar offers the map commands that
// fit what it stands for: the map as a whole, one device, a path, a LAN or
// WAN, an MPLS cloud, a device group.
#include "resdeck/ToolBars.h"

#include <map>

namespace resdeck {
namespace {

// Buttons of the map's command targets.
constexpr ToolBarButton kAnalyseMap{34166, "Analyse Map"};
constexpr ToolBarButton kClearHighlight{33911, "Clear Highlight"};
constexpr ToolBarButton kMapNote{33860, "Map Note"};
constexpr ToolBarButton kValidateMap{34198, "Validate Map"};
constexpr ToolBarButton kConfigLock{34690, "Lock Config Files in Map"};
constexpr ToolBarButton kExtendAll{32920, "Extend All Neighbors"};
constexpr ToolBarButton kExtendIp{32921, "Extend IP Neighbors"};
constexpr ToolBarButton kExtendL2{32922, "Extend L2 Neighbors"};
constexpr ToolBarButton kExtendSwitch{33109, "Extend Switch Neighbors"};
constexpr ToolBarButton kCollapseBar{33866, "Collapse Bar"};
constexpr ToolBarButton kExpandBar{33867, "Expand Bar"};
// Four bars carry an "Extend Neighbors" button under different command ids: this one for switches
// and routers, the others for the MPLS cloud, LAN and path bars. The label therefore does not
// identify the command, and swapping one constant for another would send a different id while
// looking the same.
constexpr ToolBarButton kBarExtend{33863, "Extend Neighbors"};
constexpr ToolBarButton kMplsExtend{34234, "Extend Neighbors"};
constexpr ToolBarButton kLanExtend{33909, "Extend Neighbors"};
constexpr ToolBarButton kGroupExtend{34201, "Extend Neighbor"};
constexpr ToolBarButton kGroupMapAll{34202, "Map All Devices"};
constexpr ToolBarButton kLiveAccess{33906, "Live Access"};
constexpr ToolBarButton kRetrieveLive{33870, "Retrieve Live Data..."};
// Shares its label with kRetrieveLive but has its own id; the LAN bar uses this one, the switch
// and router bars the other.
constexpr ToolBarButton kLanRetrieveLive{34032, "Retrieve Live Data..."};
constexpr ToolBarButton kRoutePropagation{33907, "Route Propagation"};
constexpr ToolBarButton kAutoLink{33908, "Auto Link"};
constexpr ToolBarButton kAutoLayout{34192, "Auto Layout"};
constexpr ToolBarButton kDeviceGroup{34193, "Device Group..."};
constexpr ToolBarButton kShortestPath{33882, "Shortest Path"};
constexpr ToolBarButton kLiveTablePath{33883, "Live Route Table Path"};
constexpr ToolBarButton kSimulationPath{33884, "Simulation Path"};
constexpr ToolBarButton kPathModule{33885, "Path Discovery"};
constexpr ToolBarButton kDeviceConfig{33871, "Device Configuration..."};
constexpr ToolBarButton kRouteTable{33874, "Route Table..."};
constexpr ToolBarButton kTraceRoute{33877, "Traceroute to..."};
constexpr ToolBarButton kCli{33878, "Telnet/SSH CLI..."};
constexpr ToolBarButton kPing{33879, "Ping to..."};
constexpr ToolBarButton kDeviceSettings{33881, "Device Settings..."};
constexpr ToolBarButton kMacTable{33975, "MAC Table..."};
constexpr ToolBarButton kMonitorPath{33864, "Monitor Path"};
// A separate command from kTraceRoute, which the switch and router bars use.
constexpr ToolBarButton kLanTraceRoute{33910, "Trace Route"};
constexpr ToolBarButton kGroupProperty{34203, "Properties..."};
// This button and the two after it, along with kConfigLock, appear on the whole-map bar alone.
constexpr ToolBarButton kRegenerateConfigs{34687, "Regenerate Map Based on Workspace..."};
constexpr ToolBarButton kCopyConfigs{34688, "Copy Config Files to Workspace..."};
constexpr ToolBarButton kClearConfigs{34689, "Clear Config Files in Map..."};
// The map bar's commands on the whole map and the layer-2 map's highlights.
constexpr ToolBarButton kCompareRouteTables{33868, "Compare Route Tables..."};
constexpr ToolBarButton kPasteConfig{34191, "Paste Configuration"};
constexpr ToolBarButton kCloseValidation{34213, "Close Validation"};
constexpr ToolBarButton kRequirement{34190, "Requirement"};
constexpr ToolBarButton kLinkInfo{33857, "Show Link Info"};
// The two highlight buttons belong to the layer-2 map bar, next to kClearHighlight.
constexpr ToolBarButton kVoiceVlan{34407, "Highlight Voice VLAN"};
constexpr ToolBarButton kStpBlocked{34408, "Highlight STP Blocked Ports"};
// The device bars' further commands on the selected device.
constexpr ToolBarButton kLiveRouteTables{33873, "Live Route Tables..."};
// Found on the router bar alone, as are the other route table buttons for a single device; the
// switch bar has the MAC table buttons in their place.
constexpr ToolBarButton kRouteTableCentre{33876, "Route Table Centre..."};
constexpr ToolBarButton kMonitorDevices{33880, "Monitor Devices"};
constexpr ToolBarButton kCompareMac{33973, "Compare MAC Table..."};
constexpr ToolBarButton kMacData{33974, "Layer-2 MAC Data..."};
constexpr ToolBarButton kPathExtend{34372, "Extend Neighbors"};
constexpr ToolBarButton kLanLayer2{34033, "Layer-2 Data..."};
// Marks a gap between groups of buttons. It has id 0 and a null text, so code that walks a bar
// must test for it before using the text or sending the command.
constexpr ToolBarButton kSeparator{0, nullptr};

// Holds every bar's layout, keyed by bar id. The order inside a list is the order of the buttons,
// while the order of the entries does not matter to the lookup. Ids must be unique: std::map keeps
// the first entry of a repeated key and silently drops later ones. Each bar except 3525 ends with
// a separator and kCollapseBar; 3525 holds just the button to expand again, so a new bar that can
// collapse should end the same way.
const std::map<unsigned, std::vector<ToolBarButton>>& Bars() {
    // Built once, on the first call, and constant from then on. This lets ToolBar hand out
    // pointers into it that stay valid until the program's statics are destroyed.
    static const std::map<unsigned, std::vector<ToolBarButton>> bars = {
        {3988, {kAnalyseMap,      kClearHighlight, kLinkInfo,    kSeparator,         kValidateMap,
                kCloseValidation, kMapNote,        kConfigLock,  kRegenerateConfigs, kCopyConfigs,
                kClearConfigs,    kPasteConfig,    kSeparator,   kLiveAccess,        kCompareRouteTables,
                kAutoLink,        kAutoLayout,     kRequirement, kSeparator,         kCollapseBar}}, // map
        {4270, {kAnalyseMap, kClearHighlight, kSeparator, kMapNote, kSeparator, kCollapseBar}}, // site map
        {3987,
         {kAnalyseMap, kClearHighlight, kVoiceVlan, kStpBlocked, kSeparator, kMapNote, kPasteConfig,
          kSeparator, kCollapseBar}}, // layer-2 map
        {3523,
         {kBarExtend, kExtendAll, kExtendL2, kExtendSwitch, kSeparator, kDeviceConfig, kMacTable, kCompareMac,
          kMacData, kTraceRoute, kPing, kCli, kDeviceSettings, kSeparator, kRetrieveLive, kMonitorDevices,
          kDeviceGroup, kSeparator, kCollapseBar}}, // switch
        {3986,
         {kBarExtend, kExtendAll, kExtendIp, kExtendL2, kSeparator, kDeviceConfig, kRouteTable,
          kLiveRouteTables, kRouteTableCentre, kTraceRoute, kPing, kCli, kDeviceSettings, kSeparator,
          kRetrieveLive, kMonitorDevices, kDeviceGroup, kSeparator, kCollapseBar}}, // router
        {3524,
         {kPathExtend, kShortestPath, kLiveTablePath, kSimulationPath, kPathModule, kMonitorPath, kSeparator,
          kClearHighlight, kSeparator, kCollapseBar}},                   // path
        {3679, {kClearHighlight, kSeparator, kCollapseBar}},             // layer-2 path
        {3611, {kExtendAll, kClearHighlight, kSeparator, kCollapseBar}}, // WAN
        {3728,
         {kLanExtend, kExtendAll, kClearHighlight, kRoutePropagation, kLanRetrieveLive, kLanTraceRoute,
          kLanLayer2, kSeparator, kCollapseBar}},                    // LAN
        {3734, {kMplsExtend, kExtendAll, kSeparator, kCollapseBar}}, // MPLS cloud
        {3735,
         {kGroupExtend, kGroupMapAll, kGroupProperty, kClearHighlight, kMapNote, kSeparator,
          kCollapseBar}},     // device group
        {3525, {kExpandBar}}, // the reduced bar of a collapsed one
    };
    return bars;
}

} // namespace

// Looks up a bar's buttons and returns null for an unknown id, so callers must check before using
// the result. For example, 3679 yields three entries: kClearHighlight, a separator and
// kCollapseBar. The list still belongs to the map and must not be deleted.
const std::vector<ToolBarButton>* ToolBar(unsigned id) {
    // Bars() returns a reference to the same map each time, which is what makes it valid to
    // compare this iterator with the end() of a later call. Returning the map by value would break
    // both that comparison and the pointer handed back.
    auto it = Bars().find(id);
    return it == Bars().end() ? nullptr : &it->second;
}

} // namespace resdeck
