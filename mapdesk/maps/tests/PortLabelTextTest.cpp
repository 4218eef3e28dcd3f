// The device text a port label hands to live access and the layer-2 map: the
// label's device name without the "-<port>" its name carries.
#include "maps/CTopologyView.h"

#include <gtest/gtest.h>

TEST(PortLabelText, TheDeviceNameLosesEveryHyphenedPortName) {
    const struct {
        const char* device;
        const char* port;
        const char* text;
    } cases[] = {
        {"HQ-ACC1-GigabitEthernet1/0/1", "GigabitEthernet1/0/1", "HQ-ACC1"},
        {"HQ-ACC1", "GigabitEthernet1/0/1", "HQ-ACC1"},
        {"SW-Gi0/1-Gi0/1", "Gi0/1", "SW"},
        // A name that holds the port without the hyphen keeps it.
        {"SWGi0/1", "Gi0/1", "SWGi0/1"},
        {"HQ-ACC1", "", "HQ-ACC1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTopologyView::PortLabelDeviceText(c.device, c.port), c.text) << c.device;
}
