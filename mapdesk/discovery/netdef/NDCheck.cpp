// The network definition check: rows against devices.
#include "discovery/NetDefCheck.h"

#include "discovery/NetDefRules.h"

#include "corelib/CConf.h"
#include "netprims/DeviceConfig.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace discovery::netdef {

// Compares devices with the network definition rows and proposes a new driver or type where the
// deciding row differs from the device. ReadNDPacing supplies the batch size and pause, refusing
// values out of range, and CheckNDTable walks the devices with them. Pausing, progress, cancelling
// and the parse test come in as hooks, each of which may be left empty. Nothing is changed here;
// the caller gets a list of proposals.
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

// A file passes when the parser finds an entry and the first one has a hostname or a known system.
// An unreadable file fails.
bool ConfigFileParses(const std::string& configFile) {
    std::ifstream in(configFile, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    const ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(text.str());
    return !parsed.entries.empty() &&
           (!parsed.entries.front().hostname.empty() || parsed.entries.front().os != DeviceOs::Unknown);
}

// Rows are tried in order, and the first that fits name, address and parse decides the device,
// even if it proposes no change. Cancelling drops the proposals gathered so far.
std::vector<NDDeviceChange> CheckNDTable(const std::vector<NDTableRow>& rows,
                                         const std::vector<NDCheckDevice>& devices, const NDPacing& pacing,
                                         const NDCheckHooks& hooks) {
    std::vector<NDDeviceChange> proposals;
    auto cancelled = [&] { return hooks.cancelled && hooks.cancelled(); };
    int count = 0;
    int number = 0;
    for (const NDCheckDevice& device : devices) {
        ++number;
        // With a batch size of 5 the pause comes before devices 5, 10 and 15; with 1, before each
        // device.
        if (++count >= pacing.batchSize) {
            if (hooks.sleep)
                hooks.sleep(pacing.sleepMs);
            count = 0;
        }
        if (cancelled())
            return {};
        if (hooks.progress)
            hooks.progress(number, "Checking device " + device.hostName + " ...");
        // Skipped devices have already been counted and reported, so progress still reaches the
        // last number.
        if (!device.known || !device.hasConfigFile)
            continue;
        std::set<std::pair<std::string, int>> failed; // (driver, type) the file did not parse with
        for (const NDTableRow& row : rows) {
            if (cancelled())
                return {};
            // A row that leaves the driver open keeps the device's own.
            const std::string newDriver = row.driverId.empty() ? device.driverId : row.driverId;
            // Spares a second parse of the same file for a pair that has already failed.
            if (failed.count({newDriver, row.deviceType}))
                continue;
            if (!MatchesHostName(row, device.hostName))
                continue;
            // A row without ranges fits any address. One with ranges needs a single matching
            // address, so a device without addresses fails it.
            bool matches = row.ipRanges.empty();
            for (std::size_t i = 0; !matches && i < device.addresses.size(); ++i) {
                if (cancelled())
                    return {};
                matches = MatchesAddress(row, device.addresses[i]);
            }
            if (!matches)
                continue;
            // A failed parse does not settle the device; later rows still get their turn. Without
            // the hook the test counts as passed.
            if (hooks.parses && !hooks.parses(device.configFile, newDriver, row.deviceType)) {
                failed.insert({newDriver, row.deviceType});
                continue;
            }
            // This row decides the device. (Our parser cannot say which driver
            // read the file, so a parse is taken as the row's driver's.)
            if (newDriver != device.driverId || row.deviceType != device.subType)
                proposals.push_back(
                    {device.hostName, device.driverId, device.subType, newDriver, row.deviceType});
            break;
        }
    }
    return proposals;
}

} // namespace discovery::netdef
