// Discovery of single addresses in the live network (stand-in). The live
// network is not reachable on this platform: the engineer is told so and
// the caller fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>

class GuiRTCenter : public CModhubBase {
    MODHUB_CENTRE(GuiRTCenter, "GuiRTCenter", "")
public:
    // Discovers the device behind an address (host order), with a seed text
    // and flags: not available here. Recorded as
    // "GuiRTCenter::DiscoverAddressLive <address>".
    virtual bool DiscoverAddressLive(std::uint32_t address, const std::string& seed, int flags) {
        OUTSIDE_RECORD("GuiRTCenter::DiscoverAddressLive " + std::to_string(address));
        return outside::TellNotAvailable(kDiscovery);
    }
    static constexpr const char* kDiscovery = "Discovery of the live network";
};
