// The network definition check: rows against devices.
#include "discovery/NetDefCheck.h"

#include "discovery/NetDefRules.h"

#include "corelib/CConf.h"

namespace discovery::netdef {

bool ReadNDPacing(NDPacing& pacing, std::string& error) {
    CConf conf("Canvas.ini");
    pacing.batchSize = conf.GetIntValue("NDOption", "DefaultValue", 5);
    pacing.sleepMs = conf.GetIntValue("NDOption", "SleepValue", 5);
    if (pacing.batchSize <= 0) {
        error = "DefaultValue of [NDOption] in Canvas.ini must be 1 or more; it is " +
                std::to_string(pacing.batchSize) + ".";
        return false;
    }
    if (pacing.sleepMs < 0) {
        error = "SleepValue of [NDOption] in Canvas.ini must not be negative; it is " +
                std::to_string(pacing.sleepMs) + ".";
        return false;
    }
    return true;
}

std::vector<NDDeviceChange> CheckNDTable(const std::vector<NDTableRow>& rows,
                                         const std::vector<NDCheckDevice>& devices, const NDPacing& pacing,
                                         const NDCheckHooks& hooks) {
    std::vector<NDDeviceChange> proposals;
    auto cancelled = [&] { return hooks.cancelled && hooks.cancelled(); };
    int count = 0;
    int number = 0;
    for (const NDCheckDevice& device : devices) {
        ++number;
        if (++count >= pacing.batchSize) {
            if (hooks.sleep)
                hooks.sleep(pacing.sleepMs);
            count = 0;
        }
        if (cancelled())
            return {};
        if (hooks.progress)
            hooks.progress(number, "Checking device " + device.hostName + " ...");
        if (!device.known || !device.hasConfigFile)
            continue;
        for (const NDTableRow& row : rows) {
            if (cancelled())
                return {};
            if (!MatchesHostName(row, device.hostName))
                continue;
            bool matches = row.ipRanges.empty();
            for (std::size_t i = 0; !matches && i < device.addresses.size(); ++i) {
                if (cancelled())
                    return {};
                matches = MatchesAddress(row, device.addresses[i]);
            }
            if (!matches)
                continue;
            // This row decides the device.
            const std::string newDriver = row.driverId.empty() ? device.driverId : row.driverId;
            if (newDriver != device.driverId || row.deviceType != device.subType)
                proposals.push_back(
                    {device.hostName, device.driverId, device.subType, newDriver, row.deviceType});
            break;
        }
    }
    return proposals;
}

} // namespace discovery::netdef
