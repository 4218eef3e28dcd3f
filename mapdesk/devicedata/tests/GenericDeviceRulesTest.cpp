// The generic device page's rules without a window: the interface rows'
// replace rule, the port and address texts, the commit's checks in their
// order, the configuration text the workspace reads the device from, and
// the rows and bandwidths of an SNMP answer.
#include "devicedata/GenericDeviceRules.h"
#include "devicedata/GenericDeviceIds.h"

#include "corelib/DeviceType.h"
#include "netprims/DeviceConfig.h"

#include <gtest/gtest.h>

using namespace devicedata::generic;

namespace {

// This draft passes every check, so each test case can break one field and know that the refusal
// comes from that field alone. Bandwidths are in kbit/s: 100000 is 100 Mbit/s.
GenericDeviceDraft GoodDraft() {
    GenericDeviceDraft d;
    d.hostName = "fw-edge1";
    d.address = "10.9.0.1";
    d.port = "161";
    d.snmpVersion = 2;
    d.credential = "s3cret";
    d.driverType = DeviceType::firewall;
    d.driverId = GenericDriverId(DeviceType::firewall);
    d.interfaces = {{"outside", "198.51.100.2", "255.255.255.252", 100000},
                    {"inside", "10.9.0.1", "255.255.255.0", 1000000}};
    return d;
}

} // namespace

TEST(GenericDeviceRulesTest, AnInterfaceOfTheSameNameOrNonEmptyAddressReplacesTheFirstMatch) {
    InterfaceRows rows;
    // Insert is traced by its end state: a row that matches by name or by non-empty address is
    // taken out, and the new row goes to the end instead of into the old place.
    rows.Insert({"eth0", "10.0.0.1", "255.0.0.0", 1});
    rows.Insert({"eth1", "", "", 2});
    rows.Insert({"eth2", "", "", 3}); // an empty address matches nothing
    EXPECT_EQ(rows.Rows().size(), 3u);
    // eth0 leaves and eth9 is appended, so the order is now eth1, eth2, eth9.
    rows.Insert({"eth9", "10.0.0.1", "255.0.0.0", 4}); // same address as eth0
    // eth1 leaves and comes back at the end, which gives the order checked below: eth2, eth9,
    // eth1.
    rows.Insert({"eth1", "10.1.1.1", "255.0.0.0", 5}); // same name
    ASSERT_EQ(rows.Rows().size(), 3u);
    EXPECT_EQ(rows.Rows()[0].name, "eth2");
    EXPECT_EQ(rows.Rows()[1].name, "eth9");
    EXPECT_EQ(rows.Rows()[2], (InterfaceRow{"eth1", "10.1.1.1", "255.0.0.0", 5}));
    // eth2 itself has an empty address, so -1 also shows that an empty address finds no row.
    EXPECT_EQ(rows.Find("ETH2", ""), -1); // exact and case-sensitive
}

TEST(GenericDeviceRulesTest, PortsAndAddressesAreWholeTexts) {
    // Blanks around the number are dropped, but the rest must be a number from 1 to 65535:
    // "161abc" is refused, not cut to 161. The last text does not fit a 32-bit int and must be
    // refused, not wrapped into the range.
    const struct {
        const char* text;
        std::optional<int> port;
    } ports[] = {{"161", 161},
                 {" 1 ", 1},
                 {"65535", 65535},
                 {"161abc", std::nullopt},
                 {"0", std::nullopt},
                 {"65536", std::nullopt},
                 {"", std::nullopt},
                 {"-5", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : ports)
        EXPECT_EQ(ParseSnmpPort(c.text), c.port) << c.text;
    // An address needs exactly four decimal groups of 0 to 255 and comes back in normal form:
    // leading zeros go, and "010" is read as ten, not as octal eight.
    const struct {
        const char* text;
        std::optional<std::string> address;
    } addresses[] = {{"10.0.0.1", "10.0.0.1"},     {"010.000.000.001", "10.0.0.1"},
                     {"10.0.0", std::nullopt},     {"10.0.0.", std::nullopt},
                     {"10.0.0.256", std::nullopt}, {"a.b.c.d", std::nullopt},
                     {"10.0.0.1.2", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : addresses)
        EXPECT_EQ(ParseManagementAddress(c.text), c.address) << c.text;
}

TEST(GenericDeviceRulesTest, TheChecksRefuseInTheirOrderWithTheirMessages) {
    // Stands in for the lookup of existing hosts and knows no name, so the duplicate check cannot
    // interfere with the cases.
    const auto none = [](const std::string&) { return false; };
    // An empty result means accepted. If the unchanged draft were refused, the cases below would
    // prove nothing about their own change.
    EXPECT_FALSE(CheckDraft(GoodDraft(), none));
    // Text and caption are compared as a pair, because the caption differs by check: the name
    // refusals and the community with a space carry kCaptionError, while the port and address
    // refusals have an empty caption.
    const struct {
        const char* what;
        std::function<void(GenericDeviceDraft&)> change;
        std::string text, caption;
    } cases[] = {
        {"empty name", [](auto& d) { d.hostName = ""; }, kEnterDeviceName, kCaptionError},
        {"space in name", [](auto& d) { d.hostName = "fw edge"; }, kNameHasSpace, kCaptionError},
        {"bad name", [](auto& d) { d.hostName = "fw*1"; }, kBadHostName, kCaptionError},
        {"port with letters", [](auto& d) { d.port = "161abc"; }, kBadSnmpPort, ""},
        {"port 0", [](auto& d) { d.port = "0"; }, kBadSnmpPort, ""},
        {"port 65536", [](auto& d) { d.port = "65536"; }, kBadSnmpPort, ""},
        {"empty port", [](auto& d) { d.port = ""; }, kBadSnmpPort, ""},
        {"blank community", [](auto& d) { d.credential = "   "; }, kEnterSnmpRo, ""},
        {"community with space", [](auto& d) { d.credential = "pub lic"; }, kCommunityHasSpace,
         kCaptionError},
        {"blank v3",
         [](auto& d) {
             // The version must change along with the credential: a blank one under version 2
             // gives kEnterSnmpRo instead of kEnterSnmpInfo.
             d.snmpVersion = 3;
             d.credential = " ";
         },
         kEnterSnmpInfo, ""},
        {"address", [](auto& d) { d.address = "10.9.0"; }, kBadManageIp, ""},
        {"no interface", [](auto& d) { d.interfaces.clear(); }, kAddL3Interface, ""},
        {"name the text cannot carry", [](auto& d) { d.interfaces[0].name = "Intel Gigabit"; },
         "The interface name \"Intel Gigabit\" cannot include the space character.", kCaptionError},
        {"two failures: the first wins",
         [](auto& d) {
             // Port and address are both wrong here. The port is checked before the address, so
             // its message is the one returned.
             d.port = "x";
             d.address = "";
         },
         kBadSnmpPort, ""},
    };
    for (const auto& c : cases) {
        // A fresh draft for each case keeps the changes from adding up.
        GenericDeviceDraft d = GoodDraft();
        c.change(d);
        const auto refusal = CheckDraft(d, none);
        // Stops the test here when nothing was refused, since the next lines dereference the
        // result.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
        EXPECT_EQ(refusal->caption, c.caption) << c.what;
    }
    // A v3 credential may hold spaces; a host name that exists is refused
    // only when adding.
    GenericDeviceDraft v3 = GoodDraft();
    v3.snmpVersion = 3;
    // The same kind of space makes a version 2 community fail with kCommunityHasSpace.
    v3.credential = "ops (authPriv)";
    EXPECT_FALSE(CheckDraft(v3, none));
    const auto exists = [](const std::string& host) { return host == "fw-edge1"; };
    ASSERT_TRUE(CheckDraft(GoodDraft(), exists));
    EXPECT_EQ(CheckDraft(GoodDraft(), exists)->text, kHostExists);
    GenericDeviceDraft modify = GoodDraft();
    // The new name holds spaces, which adding refuses with kNameHasSpace. Its acceptance shows
    // that modifyMode leaves out that check of the name too.
    modify.modifyMode = true;
    modify.hostName = "any name the workspace has";
    EXPECT_FALSE(CheckDraft(modify, exists));
}

TEST(GenericDeviceRulesTest, TheConfigurationTextReadsBackAsTheDeviceWithoutItsCommunity) {
    GenericDeviceDraft d = GoodDraft();
    // An interface without address or mask must still be written and read back; its address is
    // then null.
    d.interfaces.push_back({"mgmt", "", "", 0});
    // Ports are written after the interface rows and read back as interfaces: 3 rows and 2 ports
    // give 5, with the ports at indexes 3 and 4. The second port has neither speed nor duplex.
    d.ports = {{"ge-0/0/1", "1000", "full", "access", "10"}, {"ge-0/0/2", "", "", "trunk", "10,20-30"}};
    const std::string text = BuildConfigText(d, "Firewall");
    // The community must not appear anywhere in the text.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    const auto result = DeviceConfigParser::parse(text);
    ASSERT_EQ(result.entries.size(), 1u);
    EXPECT_TRUE(result.issues.empty());
    const DeviceConfig& parsed = result.entries.front();
    EXPECT_EQ(parsed.hostname, "fw-edge1");
    ASSERT_EQ(parsed.interfaces.size(), 5u);
    EXPECT_EQ(parsed.interfaces[0].name, "outside");
    // Address and mask are read back joined by one space.
    EXPECT_EQ(parsed.interfaces[0].ip.textForm(), "198.51.100.2 255.255.255.252");
    EXPECT_EQ(parsed.interfaces[0].bandwidthKbps, 100000);
    EXPECT_TRUE(parsed.interfaces[2].ip.isNull());
    EXPECT_EQ(parsed.interfaces[3].switchportMode, "access");
    EXPECT_EQ(parsed.interfaces[3].accessVlan, 10);
    EXPECT_EQ(parsed.interfaces[3].duplex, "full");
    EXPECT_EQ(parsed.interfaces[4].switchportMode, "trunk");
    EXPECT_EQ(parsed.interfaces[4].trunkVlans, "10,20-30");
    // Port speeds are read from the text by their own function. A port with an empty speed gets no
    // entry at all, so only the first port is in the map.
    EXPECT_EQ(PortSpeedsOf(text), (std::map<std::string, std::string>{{"ge-0/0/1", "1000"}}));
    // The driver ID and the type name passed to BuildConfigText are both found in the text.
    EXPECT_NE(text.find("generic-1002"), std::string::npos);
    EXPECT_NE(text.find("Firewall"), std::string::npos);
}

TEST(GenericDeviceRulesTest, AnSnmpAnswerGivesRowsInKeyOrderWithTheirBandwidths) {
    // Names, addresses and speeds share one key. It is padded with zeros to ten digits, so that
    // text order is number order; unpadded, "10" would come before "2".
    SnmpMaps maps;
    maps.names = {
        {"0000000002", "eth0"}, {"0000000001", "lo"}, {"0000000003", "tun0"}, {"0000000004", "wan"}};
    maps.addresses = {{"0000000001", "127.0.0.1"}, {"0000000002", "10.0.0.5"}};
    maps.masks = {{"127.0.0.1", "255.0.0.0"}, {"10.0.0.5", "255.255.255.0"}};
    // Speeds are texts in bit/s and become kbit/s: 10000000 / 1000 = 10000. The second one is
    // above 2147483647, the largest signed 32-bit value.
    maps.speeds = {{"0000000001", "10000000"},
                   {"0000000002", "4294967295"},
                   {"0000000003", "999"},
                   {"0000000004", "fast"}};
    // Gives the default bandwidth for an interface name in kbit/s, with 0 for a name that has
    // none.
    const auto defaults = [](const std::string& name) -> int64_t { return name == "eth0" ? 100000 : 0; };
    const std::vector<InterfaceRow> rows = RowsFromSnmp(maps, defaults);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (InterfaceRow{"lo", "127.0.0.1", "255.0.0.0", 10000}));
    // Too large for a signed 32-bit value: the type's default (100 Mbit/s).
    EXPECT_EQ(rows[1], (InterfaceRow{"eth0", "10.0.0.5", "255.255.255.0", 100000}));
    // Integer division makes 999 / 1000 = 0, and a speed that was read as a number stays 0.
    EXPECT_EQ(rows[2], (InterfaceRow{"tun0", "", "", 0})); // 999 bit/s
    // Not a number and no default: 1 Gbit/s.
    EXPECT_EQ(rows[3], (InterfaceRow{"wan", "", "", 1000}));
}

TEST(GenericDeviceRulesTest, TheDriverListOffersTheTypesOfTheMainTypeButNeverTheLightweightPoint) {
    EXPECT_EQ(OfferedDeviceTypes(DeviceType::firewall),
              (std::vector<int>{DeviceType::firewall, DeviceType::asa_firewall}));
    EXPECT_EQ(OfferedDeviceTypes(DeviceType::wap), (std::vector<int>{DeviceType::wap}));
    EXPECT_EQ(OfferedDeviceTypes(kUnclassifiedType), (std::vector<int>{kUnclassifiedType}));
    // The type must survive the way into a driver ID and back.
    EXPECT_EQ(TypeOfGenericDriver(GenericDriverId(DeviceType::lan_switch)), DeviceType::lan_switch);
    // A generic ID with an unknown type number and an ID in braces both give -1, so callers can
    // tell them from a real type.
    EXPECT_EQ(TypeOfGenericDriver("generic-99999"), -1);
    EXPECT_EQ(TypeOfGenericDriver("{1234}"), -1);
    EXPECT_EQ(MaskedCommunity("public"), "******");
}
