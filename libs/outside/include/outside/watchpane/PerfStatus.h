// How the monitor module hands performance values to a map: a subscriber
// that prepares the map objects of each monitored device or interface once
// and is then given each new value with the list it prepared.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace canvas {
class CCompBase;
}

// What a value is about and how the map shows it.
enum PerfStatusKind : int {
    kPerfDeviceStatus = 1,    // a device's status
    kPerfDeviceLabel7 = 2,    // a device value label (value type 7)
    kPerfDeviceLabel8 = 3,    // a device value label (value type 8)
    kPerfInterfaceStatus = 4, // an interface's status (its port, links or bus)
    kPerfInterfaceLabel9 = 5, // interface value labels (value types 9, 13, 28)
    kPerfInterfaceLabel13 = 6,
    kPerfInterfaceLabel28 = 7,
};

// The map objects prepared for one monitored object, with the monitor's
// alarm key and flag for them (-1 and false when prepared).
struct PerfComponentList {
    std::vector<std::pair<canvas::CCompBase*, int>> components;
    int alarmKey = -1;
    bool alarmFlag = false;
};

// A value: an integer status, or a text (a number, or "value|alias").
using PerfValue = std::variant<long, std::string>;

struct PerfStatusUpdate {
    int kind = 0;
    PerfComponentList components;
    std::string deviceName;
    std::string interfaceName;
    PerfValue value;
};

// The subscriber's side; the module may call it from any thread.
class APerfStatusSubscriber {
public:
    virtual ~APerfStatusSubscriber() = default;
    virtual void UpdateStatusDisplay(PerfStatusUpdate update) = 0;
    virtual PerfComponentList PrepareStatusDisplay(int kind, const std::string& deviceName,
                                                   const std::string& interfaceName, std::uint64_t id) = 0;
};

// What a new monitor is to watch: devices (management id -> device sub
// type) on a map, or a simulated path's data.
struct MonitorRequest {
    std::vector<std::pair<std::string, int>> devices;
    std::string name;
    std::uint64_t secondId = 0;
    std::uint64_t mapId = 0;
    const void* pathData = nullptr;
    int flags = 0;
    void AssignDevices(const std::vector<std::pair<std::string, int>>& given) { devices = given; }
};
