// The checks of the generic device page's entry dialogs: an interface's
// name, address, mask and bandwidth; a port's speed, duplex, mode and
// VLANs; the names of ports added at once.
#include "devicepanel/CGenericEntryDlgs.h"

#include <gtest/gtest.h>

using devicepanel::InterfaceEntry;
using devicepanel::PortEntry;

// Runs the checks behind the entry dialogs over tables of entries, without opening a dialog. The
// result of a check tests as false when the entry is accepted, so the loops compare its negation
// with ok. Refused rows stand beside accepted ones and differ in one faulty field, which the
// printed entry helps to find.
TEST(GenericEntryDlgsTest, AnInterfaceNeedsAOneWordNameAndAnAddressWithItsMask) {
    // Address and mask go together: both empty passes, either one alone is refused. A bandwidth of
    // 0 passes, -1 does not.
    const struct {
        InterfaceEntry entry;
        bool ok;
    } cases[] = {
        {{"eth0", "10.0.0.1", "255.255.255.0", 1000}, true},
        {{"mgmt", "", "", 0}, true},
        {{"", "10.0.0.1", "255.255.255.0", 0}, false},
        {{"eth 0", "10.0.0.1", "255.255.255.0", 0}, false},
        {{"eth0", "10.0.0.300", "255.255.255.0", 0}, false},
        {{"eth0", "10.0.0.1", "", 0}, false},
        {{"eth0", "10.0.0.1", "255.0.255.0", 0}, false}, // not contiguous
        {{"eth0", "", "255.255.255.0", 0}, false},
        {{"eth0", "10.0.0.1", "255.255.255.0", -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!devicepanel::CheckInterfaceEntry(c.entry), c.ok)
            << c.entry.name << " " << c.entry.address << " " << c.entry.mask << " " << c.entry.bandwidth;
}

TEST(GenericEntryDlgsTest, APortTakesItsSpeedDuplexModeAndVlansOnlyInTheirForms) {
    // The mode decides the VLAN form: a trunk takes "10,20-30", while an access port refuses
    // "10,20". 4095 lies above 4094, the last usable VLAN number.
    const struct {
        PortEntry entry;
        bool ok;
    } cases[] = {
        {{"Gi0/1", "1000", "full", "access", "10"}, true}, {{"Gi0/1", "auto", "", "trunk", "10,20-30"}, true},
        {{"Gi0/1", "", "", "access", ""}, true},           {{"Gi0/1", "fast", "", "access", ""}, false},
        {{"Gi0/1", "", "double", "access", ""}, false},    {{"Gi0/1", "", "", "routed", ""}, false},
        {{"Gi0/1", "", "", "access", "4095"}, false},      {{"Gi0/1", "", "", "access", "10,20"}, false},
        {{"Gi0/1", "", "", "trunk", "10,"}, false},        {{"Gi0/1", "", "", "trunk", "10-x"}, false},
        {{"Gi 0/1", "", "", "access", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!devicepanel::CheckPortEntry(c.entry), c.ok)
            << c.entry.name << " " << c.entry.speed << " " << c.entry.duplex << " " << c.entry.mode << " "
            << c.entry.vlans;
    // Commas and runs of blanks both separate names and leave no empty ones between them.
    EXPECT_EQ(devicepanel::SplitPortNames("Gi0/1, Gi0/2  Gi0/3"),
              (std::vector<std::string>{"Gi0/1", "Gi0/2", "Gi0/3"}));
    // A repeated name empties the whole list instead of being dropped, the same result as for text
    // without names.
    EXPECT_TRUE(devicepanel::SplitPortNames("Gi0/1, Gi0/1").empty()) << "a name given twice";
    EXPECT_TRUE(devicepanel::SplitPortNames(" , ").empty());
}
