// The check behind "Apply to Workspace": which devices the chosen rows of
// the network definition table would give another type or driver. It works
// on a copy of what it needs of the workspace (taken on the window thread),
// so it can run on a worker without touching the topology or the store.
#pragma once

#include "dataport/KOMPlus.h"

#include <functional>
#include <string>
#include <vector>

namespace discovery::netdef {

// One proposed change of a device's type and driver.
struct NDDeviceChange {
    std::string hostName;
    std::string currentDriver;
    int currentType = 0;
    std::string newDriver;
    int newType = 0;
    bool operator==(const NDDeviceChange&) const = default;
};

// What the check knows of one network device of the workspace.
struct NDCheckDevice {
    std::string hostName;
    bool known = true;          // the topology holds it
    bool hasConfigFile = false; // the workspace holds its configuration
    std::string configFile;     // its path, when it has one
    int subType = 0;
    std::string driverId;               // the driver its settings assign
    std::vector<std::string> addresses; // of its interfaces, in order
};

// [NDOption] of the user's canvas.ini: before every batchSize-th device the
// check sleeps sleepMs milliseconds.
struct NDPacing {
    int batchSize = 5;
    int sleepMs = 5;
};
// Reads the pacing; false (with the reason) for a batch size below 1 or a
// negative sleep, which are refused.
bool ReadNDPacing(NDPacing& pacing, std::string& error);

struct NDCheckHooks {
    std::function<bool()> cancelled;                                   // asked often
    std::function<void(int number, const std::string& text)> progress; // per device
    std::function<void(int ms)> sleep;
    // Whether the device's configuration file parses as a device of the
    // given driver and type; unset, every file parses.
    std::function<bool(const std::string& configFile, const std::string& driver, int type)> parses;
};

// The parse the apply gives the check: the file parses when it can be read
// and our parser finds a host name in it or recognises its operating
// system; anything else (an unreadable file, text that is no device's
// configuration) does not parse. Our parser reads every driver's files the
// same way and takes no driver or type, so they do not change the verdict,
// and it does not tell which driver would read the file: a parse that
// succeeds is taken as the row's driver's.
bool ConfigFileParses(const std::string& configFile);

// Checks every device against the rows in order; the first row that takes a
// device (host name, then one of its addresses when the row has ranges) and
// whose driver and type its configuration file parses with decides it: a
// change is proposed when the row's type or driver differs from the
// device's. A (driver, type) pair the file did not parse with is not tried
// again for that device. Devices unknown to the topology or without a
// configuration file are counted but never proposed. A cancel gives no
// proposals at all.
std::vector<NDDeviceChange> CheckNDTable(const std::vector<NDTableRow>& rows,
                                         const std::vector<NDCheckDevice>& devices, const NDPacing& pacing,
                                         const NDCheckHooks& hooks);

} // namespace discovery::netdef
