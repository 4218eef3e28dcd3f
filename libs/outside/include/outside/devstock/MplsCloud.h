// The MPLS cloud generator of the device-data module (stand-in): the
// virtual routing table of a cloud is not generated on this platform.
#pragma once

#include "corelib/QVFileSystem.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class MplsCloud {
public:
    // Generates the cloud's living routing table into the data folder:
    // 0 done, 1 too many CE devices, 2 too many CE routes, below 0 failed.
    // Not available here: tells the engineer once and fails.
    static int generateLivingRoutingTable(const std::string& cloud, const std::string& dataFolder) {
        OUTSIDE_RECORD("MplsCloud::generateLivingRoutingTable " + cloud);
        outside::TellNotAvailable(kVirtualRoutingTable);
        return -1;
    }
    // Where a generated virtual routing table of the cloud is kept: a route
    // table file in the user's temporary folder.
    static std::string getMPLSRtPath(const std::string& cloud) {
        return (QVFileSystem::GetTempFolder() / (cloud + "_VirtualRoutingTable.route.txt")).string();
    }
    static constexpr const char* kVirtualRoutingTable =
        "Generating the virtual routing table of an MPLS cloud";
};
