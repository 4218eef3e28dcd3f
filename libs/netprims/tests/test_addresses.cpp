// Address parsing and printing, interface names, and host names made into file names.
#include "corelib/CHostName.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/IpAddress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Pins how addresses, interface names and host names are read and written, by calling the library
// directly with fixed text. No test depends on another. Where many small inputs share one rule
// they stand in a table, and each failure prints the input it came from.
TEST(IpAddressText, ParsesOnlyDottedQuads) {
    // Leading zeros are accepted, but a trailing blank is not, so text must be trimmed before it
    // is checked.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"10.1.2.3", true}, {"0.0.0.0", true},    {"255.255.255.255", true}, {"256.1.1.1", false},
                 {"1.2.3", false},   {"1.2.3.4.5", false}, {"01.2.3.4", true},        {"1.2.3.4 ", false},
                 {"a.b.c.d", false}, {"", false},          {"1..2.3", false},         {"1234.1.1.1", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IpAddress::isValidIpAddress(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(IpAddress("10.1.2.3").textForm(), "10.1.2.3");
    // The constructor has no way to return a failure, so bad text shows up as a null address.
    EXPECT_TRUE(IpAddress("bad").isNull());
    EXPECT_LT(IpAddress("10.0.0.9"), IpAddress("10.0.0.10")); // numeric, not textual, order
}

TEST(IpAddressText, MasksAndLocations) {
    EXPECT_EQ(IpAddress::getMask(24).textForm(), "255.255.255.0");
    EXPECT_EQ(IpAddress::getMask(0).textForm(), "0.0.0.0");
    // 8 + 8 + 6 set bits make 22. The next mask has a gap in its ones, so no prefix length
    // describes it and the answer is -1.
    EXPECT_EQ(IpAddress::maskLength(IpAddress("255.255.252.0")), 22);
    EXPECT_EQ(IpAddress::maskLength(IpAddress("255.0.255.0")), -1);
    // 172 lies in the class B range, 128 to 191, hence 16 bits.
    EXPECT_EQ(IpAddress::classMask(IpAddress("172.16.1.1")).textForm(), "255.255.0.0");

    auto loc = IpLocation::parse("10.1.2.3 255.255.255.0");
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->textFormByMaskLen(), "10.1.2.3/24");
    // The location keeps the host part it was given; masking clears it on request, so .3 under 24
    // bits becomes .0.
    EXPECT_EQ(loc->maskedAddress().textForm(), "10.1.2.0");
    EXPECT_EQ(loc->unmaskedAddress().textForm(), "10.1.2.3");
    EXPECT_TRUE(loc->has_ip_mask());
    EXPECT_TRUE(loc->contains(IpAddress("10.1.2.200")));
    EXPECT_FALSE(loc->contains(IpAddress("10.1.3.1")));
    EXPECT_TRUE(loc->inSameNet(*IpLocation::parse("10.1.2.9/24")));
    EXPECT_FALSE(IpLocation::parse("10.1.2.3/33"));
    EXPECT_FALSE(IpLocation::parse("10.1.2.3 255.0.255.0"));
    EXPECT_FALSE(IpLocation::parse("10.1.2.3/")); // a slash without a length
    EXPECT_FALSE(IpLocation::parse("10.1.2.3/24")->isNull());
    // A 32-bit length parses, yet does not count as having a mask, unlike the 24-bit one above.
    EXPECT_FALSE(IpLocation::parse("10.1.2.3/32")->has_ip_mask());
    EXPECT_EQ(NetAddress::parse("10.1.2.3/16")->textForm(), "10.1.0.0/16");
}

TEST(MacAddressText, ReadsTheThreeCommonFormsAndRejectsTheRest) {
    const auto a = MacAddress::parse("0011.22aa.BBcc");
    // Must be an ASSERT, since the lines below dereference the result.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TextForm(), "0011.22aa.bbcc");
    EXPECT_EQ(a->TextForm(MacAddress::Style::Colon), "00:11:22:aa:bb:cc");
    // Compares optionals, so a failed parse, being empty, would not equal a.
    EXPECT_EQ(MacAddress::parse("00-11-22-aa-bb-cc"), a);
    EXPECT_EQ(MacAddress::parse("00:11:22:aa:bb:cc"), a);
    EXPECT_EQ(MacAddress::parse("001122aabbcc"), a);
    // In turn: a digit short, a letter that is not hex, mixed separators with one left over, a
    // plain word, and nothing.
    for (const char* bad : {"0011.22aa.bbc", "00:11:22:aa:bb:cg", "00:11:22-aa:bb:cc:", "Incomplete", ""}) {
        EXPECT_FALSE(MacAddress::parse(bad)) << bad;
    }
}

TEST(InterfaceNames, ShortAndFullFormsAreTheSameInterface) {
    const auto& cfg = InterfaceTypeCfg::Instance();
    EXPECT_EQ(cfg.getFullIfNameFromBkn("Gi1/0/1"), "GigabitEthernet1/0/1");
    EXPECT_EQ(cfg.getFullIfNameFromBkn("Te1/0/24"), "TenGigabitEthernet1/0/24");
    EXPECT_EQ(cfg.getFullIfNameFromBkn("Po10"), "Port-channel10");
    EXPECT_EQ(cfg.getFullIfNameFromBkn("GigabitEthernet0/1"), "GigabitEthernet0/1");
    EXPECT_EQ(cfg.getFullIfNameFromBkn("eth0"), "Ethernet0"); // an unambiguous abbreviation
    EXPECT_EQ(cfg.getFullIfNameFromBkn("wlan0"), "wlan0");    // unknown types stay as they are
    EXPECT_EQ(cfg.getShortIfName("FastEthernet0/3"), "Fa0/3");
    EXPECT_TRUE(cfg.sameInterface("gi1/0/1", "GigabitEthernet1/0/1"));
    // The first name is a prefix of the second, so the whole port number has to be compared.
    EXPECT_FALSE(cfg.sameInterface("Gi1/0/1", "Gi1/0/10"));
    EXPECT_EQ(cfg.getBandwidth("TenGigabitEthernet1/0/1"), 10000000);
    EXPECT_TRUE(cfg.isSerial("Se0/0/0"));
}

// Escapes are "%" and two hex digits. A dot is escaped when it leads the name or follows another
// dot: in "../../etc/passwd" the third dot follows a slash and stays, the fourth becomes %2E. The
// empty name turns into a bare "%", which no other name can take because a real "%" is written
// %25.
TEST(HostNamesAsFileNames, NeverLeaveTheFolder) {
    struct Case {
        const char *in, *out;
    } cases[] = {{"HQ-CORE1", "HQ-CORE1"},
                 {"core_1", "core_1"},
                 {"a.b-c(1)", "a.b-c(1)"},
                 {"../../etc/passwd", "%2E%2E%2F.%2E%2Fetc%2Fpasswd"},
                 {"..", "%2E%2E"},
                 {"a/b\\c", "a%2Fb%5Cc"},
                 {"", "%"},
                 {".hidden", "%2Ehidden"},
                 {"r1:vrf*x?", "r1%3Avrf%2Ax%3F"},
                 {"a..b", "a.%2Eb"},
                 {"50%", "50%25"},
                 {"tab\there", "tab%09here"}};
    for (const auto& c : cases) {
        const std::string t = CHostName::TransformHostName(c.in);
        EXPECT_EQ(t, c.out) << c.in;
        // These hold for every row whatever its expected text, so a row added with a wrong
        // expectation still cannot let a path through.
        EXPECT_EQ(t.find('/'), std::string::npos);
        EXPECT_EQ(t.find(".."), std::string::npos);
        EXPECT_NE(t.front(), '.');
    }
    EXPECT_TRUE(CHostName::IsValid("HQ-CORE1.corp"));
    EXPECT_FALSE(CHostName::IsValid("has space"));
    EXPECT_FALSE(CHostName::IsValid(""));
}

// Two devices never share a file: names that the old rule folded into one
// ("core/1", "core:1" and "core_1") get files of their own, and the plain
// name keeps the file it was stored under.
TEST(HostNamesAsFileNames, DifferentNamesGetDifferentFiles) {
    // Several names are spelled like the escaped form of another: "core/1" becomes "core%2F1", so
    // the literal "core%2F1" must come out differently, with its own "%" escaped.
    const std::vector<std::string> names = {"core/1", "core_1", "core:1", "core\\1", "core%2F1", "core%1",
                                            "_",      "",       "%",      ".a",      "_a",       "%2Ea",
                                            "a..b",   "a._b",   "a.%2Eb", "a|b",     "a*b",      "a?b"};
    std::set<std::string> files;
    // insert reports false in second when the file name is already in the set, which is how a
    // clash shows.
    for (const std::string& name : names)
        EXPECT_TRUE(files.insert(CHostName::TransformHostName(name)).second)
            << "\"" << name << "\" shares " << CHostName::TransformHostName(name);
    EXPECT_EQ(CHostName::TransformHostName("core_1"), "core_1");
    EXPECT_EQ(CHostName::TransformHostName("_a"), "_a");
    // The side files of a map page's interfaces keep their stored names.
    EXPECT_EQ(CHostName::UnderscoredFileComponent("Gi0/1"), "Gi0_1");
    // Each of the two dots and the slash becomes one underscore, so unlike TransformHostName this
    // form does not show which character stood there.
    EXPECT_EQ(CHostName::UnderscoredFileComponent("../x"), "___x");
}
