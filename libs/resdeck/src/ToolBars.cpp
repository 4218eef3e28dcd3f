// The floating map toolbars' layouts. Each bar offers the map commands that
// fit what it stands for: the map as a whole, one device, a path, a LAN or
// WAN, an MPLS cloud, a device group.
#include "resdeck/ToolBars.h"

#include <map>

namespace resdeck {
namespace {

// Commands of the map's command targets.
constexpr unsigned kAnalyseMap = 34166;
constexpr unsigned kClearHighlight = 33911;
constexpr unsigned kMapNote = 33860;
constexpr unsigned kValidateMap = 34198;
constexpr unsigned kConfigLock = 34690;
constexpr unsigned kExtendAll = 32920;
constexpr unsigned kExtendIp = 32921;
constexpr unsigned kExtendL2 = 32922;
constexpr unsigned kExtendSwitch = 33109;

const std::map<unsigned, std::vector<unsigned>>& Bars() {
    static const std::map<unsigned, std::vector<unsigned>> bars = {
        {3988, {kAnalyseMap, kClearHighlight, 0, kValidateMap, kMapNote, kConfigLock}}, // map
        {4270, {kAnalyseMap, kClearHighlight, 0, kMapNote}},                            // site map
        {3987, {kAnalyseMap, kClearHighlight, 0, kMapNote}},                            // layer-2 map
        {3523, {kExtendAll, kExtendL2, kExtendSwitch}},                                 // switch
        {3986, {kExtendAll, kExtendIp, kExtendL2}},                                     // router
        {3524, {kClearHighlight}},                                                      // path
        {3679, {kClearHighlight}},                                                      // layer-2 path
        {3611, {kExtendAll, kClearHighlight}},                                          // WAN
        {3728, {kExtendAll, kClearHighlight}},                                          // LAN
        {3734, {kExtendAll}},                                                           // MPLS cloud
        {3735, {kClearHighlight, kMapNote}},                                            // device group
    };
    return bars;
}

} // namespace

const std::vector<unsigned>* ToolBar(unsigned id) {
    auto it = Bars().find(id);
    return it == Bars().end() ? nullptr : &it->second;
}

} // namespace resdeck
