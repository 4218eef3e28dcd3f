// One layer-2 relation between two devices, as the layer-2 tables hand it to
// a map: both devices with their interfaces and device types. A new record
// carries the defaults every layer-2 relation starts with.
#pragma once

#include <ctime>
#include <string>

struct ConnectRelation {
    std::string deviceA;    // first text: the first device's name
    std::string interfaceA; // second text: its port or interface
    std::string deviceB;    // third text: the second device's name
    std::string interfaceB; // fourth text: its port or interface
    std::string fifth;      // carried, not read by the map
    // Device types; -1 for a device the workspace does not hold.
    int deviceTypeA = 2001;
    int deviceTypeB = 2001;
    bool flag = true;
    int value = 256;
    int value2 = 0;
    std::time_t created = std::time(nullptr);
};

// Whether the relation can be drawn: both its ends are named. Callers drop
// the others before handing a list on.
inline bool FilterInvalidRelation(const ConnectRelation& relation) {
    return !relation.deviceA.empty() && !relation.deviceB.empty();
}
