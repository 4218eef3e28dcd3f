// The generic device page's commit against the open workspace: the checks,
// the configuration file written for the device, the workspace adding or
// rebuilding the device from it, and the device's access settings, all in
// one transaction of the workspace database. The temporary file never
// outlives the commit.
#pragma once

#include "devicedata/GenericDeviceRules.h"

#include "netprims/DeviceSetting.h"

#include <filesystem>
#include <optional>
#include <string>

namespace devicedata::generic {

// The access values to store with the device.
struct AccessValues {
    int snmpVersion = 1;
    std::string community;         // versions 1 and 2c (a secret)
    std::optional<KOMP_Snmpv3> v3; // version 3: the chosen workspace entry; none keeps the stored one
    int snmpRoInfoId = 0;          // the chosen workspace entry, 0 for one of the device's own
    int applianceId = 0;           // the network server, 0 for "None"
};

struct CommitOutcome {
    bool committed = false;
    // Why not; an empty text means a refusal without a message (no workspace).
    Refusal refusal;
};

class GenericDeviceCommit {
public:
    // The temporary file of a host name's configuration text.
    static std::filesystem::path TempConfigPath(const std::string& hostName);
    // Device type name written into the configuration text.
    static std::string TypeNameOf(int driverType);
    // The configuration text of the draft.
    static std::string ConfigText(const GenericDeviceDraft& draft);

    static CommitOutcome Run(const GenericDeviceDraft& draft, const AccessValues& access);
};

} // namespace devicedata::generic
