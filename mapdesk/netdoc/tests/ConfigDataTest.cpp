// What a network document may carry of the configurations: secrets masked
// line by line, the interface facts the tables show, and the archive of
// configuration files with its private staging folder.
#include "netdoc/ConfigArchive.h"
#include "netdoc/ConfigSecretMask.h"
#include "netdoc/CsvFile.h"
#include "netdoc/InterfaceConfigFacts.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace netdoc;
namespace fs = std::filesystem;

namespace {

// Owns one scratch folder for as long as the object lives. Staging folders and archives made
// beneath it go with it, so a test that stops at a failed ASSERT still leaves nothing behind.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer: a named,
        // non-const string rather than a temporary or a literal.
        std::string pattern = (fs::temp_directory_path() / "netdoc-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload puts a failed removal into ec instead of throwing. A filesystem
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void WriteFile(const fs::path& p, const std::string& text) {
    // Binary mode asks for no newline translation, which matters because the tests compare \r\n
    // and \n exactly. The unnamed stream is destroyed at the end of the statement, so the text is
    // flushed and the file closed before the next line can read it.
    std::ofstream(p, std::ios::binary) << text;
}

// Entry name -> content of every entry of a zip archive.
std::map<std::string, std::string> ReadZip(const fs::path& archive) {
    std::map<std::string, std::string> entries;
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    // An archive that cannot be opened gives an empty map, the same as one without entries.
    // Callers therefore check the size before they use at(), which throws for a missing name.
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        // The buffer takes its size from the entry's uncompressed size, so a single read can fetch
        // the whole content.
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // Two entries of one name would fall together in the map, so the caller's check of the map
        // size also notices a name given out twice. The key is copied here because st.name points
        // into memory of the archive, which zip_close releases.
        entries[st.name] = data;
    }
    zip_close(z);
    return entries;
}

size_t CountEntries(const fs::path& folder) {
    std::error_code ec;
    // Counts direct children and does not descend, so a subfolder counts as one whatever it holds.
    // If the folder cannot be opened, the iterator equals the end iterator and the count is 0.
    return std::distance(fs::directory_iterator(folder, ec), fs::directory_iterator());
}

} // namespace

// Each pair is an input line and its expected form. In a masked line the text up to the cut stays
// as it is, leading blank included, and everything after it becomes eight asterisks. The length of
// the secret does not show, and harmless words behind it go too: "community Pr1vComm RO 10" loses
// "RO 10".
TEST(ConfigSecretMaskTest, SecretsOfEveryKindAreMaskedAndTheRestStays) {
    // Where the cut falls depends on the line. An encryption type goes with the secret ("enable
    // secret 5 ..."), while the key number and "md5" of the OSPF line stay. A line with two
    // secrets, such as "auth sha AuthPw priv aes 128 PrivPw", is cut at the first so that the
    // second goes as well. The unchanged lines are near misses: " key 7 094F471A1A0A" carries a
    // secret, but " key 1" is just a key's number, and "match community" names a list.
    const std::pair<const char*, const char*> cases[] = {
        {"snmp-server community Pr1vComm RO 10", "snmp-server community ********"},
        {"snmp-server community Pr1vComm", "snmp-server community ********"},
        {"enable secret 5 $1$abcd$efgh", "enable secret ********"},
        {"enable password Cisc0!", "enable password ********"},
        {"username admin privilege 15 secret 9 $9$xyz", "username admin privilege 15 secret ********"},
        {" password 7 0822455D0A16", " password ********"},
        {"tacacs-server key 7 0A1B2C", "tacacs-server key ********"},
        {" key-string MyChainKey", " key-string ********"},
        {" ip ospf message-digest-key 1 md5 0SPFk3y", " ip ospf message-digest-key 1 md5 ********"},
        {"snmp-server user ops grp v3 auth sha AuthPw priv aes 128 PrivPw",
         "snmp-server user ops grp v3 auth ********"},
        {"crypto isakmp key Sh4red address 0.0.0.0", "crypto isakmp key ********"},
        {" neighbor 10.0.0.2 password BgpPw", " neighbor 10.0.0.2 password ********"},
        // A community given by its place on a trap host's line.
        {"snmp-server host 10.1.1.5 version 2c S3cretC0mm", "snmp-server host 10.1.1.5 version 2c ********"},
        {"snmp-server host 10.1.1.5 S3cretC0mm", "snmp-server host 10.1.1.5 ********"},
        {"snmp-server host 10.1.1.5 traps version 2c S3cretC0mm udp-port 162",
         "snmp-server host 10.1.1.5 traps version 2c ********"},
        {"snmp-server host 10.1.1.5 vrf MGMT informs version 3 priv opsuser",
         "snmp-server host 10.1.1.5 vrf MGMT informs version 3 priv ********"},
        {"snmp-server host inside 10.1.1.5 community S3cret version 2c",
         "snmp-server host inside 10.1.1.5 community ********"},
        // Set-style configurations and the other platforms' forms.
        {"set snmp community S3cret authorization read-only", "set snmp community ********"},
        {"set system root-authentication encrypted-password \"$1$ab$cdEFgh\"",
         "set system root-authentication encrypted-password ********"},
        {"set system login user ops authentication encrypted-password \"$6$x$y\"",
         "set system login user ops authentication encrypted-password ********"},
        {"set security ike policy P1 pre-shared-key ascii-text \"$9$abc\"",
         "set security ike policy P1 pre-shared-key ********"},
        {"set protocols bgp group EXT authentication-key \"$9$q\"",
         "set protocols bgp group EXT authentication-key ********"},
        {"set system tacplus-server 10.1.1.9 secret \"$9$t\"",
         "set system tacplus-server 10.1.1.9 secret ********"},
        {"set snmp v3 usm local-engine user ops authentication-sha authentication-password AuthPw",
         "set snmp v3 usm local-engine user ops authentication-sha authentication-password ********"},
        {" wpa-psk ascii 0 W1f1Key", " wpa-psk ********"},
        {" standby 1 authentication HsrpKey", " standby 1 authentication ********"},
        {" standby 1 authentication md5 key-string 7 0A1B", " standby 1 authentication ********"},
        {" vrrp 2 authentication text VrrpKey", " vrrp 2 authentication ********"},
        {" key 7 094F471A1A0A", " key ********"},
        {"radius-server host 10.1.1.8 auth-port 1812 acct-port 1813 key 7 0B1C",
         "radius-server host 10.1.1.8 auth-port 1812 acct-port 1813 key ********"},
        {" key-string password 7 0A1B2C", " key-string ********"},
        {"username admin password 5 $5$NLK$Xq0 role network-admin", "username admin password ********"},
        {"username admin privilege 15 role network-admin secret sha512 $6$Jq3$uT7",
         "username admin privilege 15 role network-admin secret ********"},
        {" secret 10 $6$yF2m$hW8", " secret ********"},
        {"ntp authentication-key 1 md5 0822455D 7", "ntp authentication-key ********"},
        {"snmp-server user ops network-admin auth md5 0x1a2b priv 0x3c4d localizedkey",
         "snmp-server user ops network-admin auth ********"},
        {" pre-shared-key address 0.0.0.0 key Ik3Pw", " pre-shared-key ********"},
        {" ikev1 pre-shared-key AsaPsk", " ikev1 pre-shared-key ********"},
        {" area-password IsisArea", " area-password ********"},
        // Lines that hold no secret stay as they are.
        {"service password-encryption", "service password-encryption"},
        {" match community CUST-LIST", " match community CUST-LIST"},
        {"set policy-options community CUST members 65000:100",
         "set policy-options community CUST members 65000:100"},
        {"set policy-options policy-statement EXP term 1 then community add CUST",
         "set policy-options policy-statement EXP term 1 then community add CUST"},
        {"snmp-server host 10.1.1.5 use-vrf management", "snmp-server host 10.1.1.5 use-vrf management"},
        {"aaa authentication ssh console LOCAL", "aaa authentication ssh console LOCAL"},
        {"ip http authentication local", "ip http authentication local"},
        {"no password strength-check", "no password strength-check"},
        {"ssh key-exchange group dh-group14-sha256", "ssh key-exchange group dh-group14-sha256"},
        {" set community 65000:100 additive", " set community 65000:100 additive"},
        {"key chain OSPF-KEYS", "key chain OSPF-KEYS"},
        {" key 1", " key 1"},
        {"crypto key generate rsa modulus 2048", "crypto key generate rsa modulus 2048"},
        {" description Link to BR-CORE2", " description Link to BR-CORE2"},
        {"no enable password", "no enable password"},
    };
    // The input line is streamed into the message because all cases fail at the same source line.
    // EXPECT lets the remaining cases run after a mismatch.
    for (const auto& [line, masked] : cases)
        EXPECT_EQ(ConfigSecretMask::ApplyToLine(line), masked) << line;
}

TEST(ConfigSecretMaskTest, WholeTextsKeepTheirLineEnds) {
    // The mask swallows the rest of a line, so the \r must be held back from it: "enable secret 5
    // X\r\n" keeps its \r\n. The last line, "end", has no line end and must not gain one.
    EXPECT_EQ(ConfigSecretMask::Apply("hostname R1\r\nenable secret 5 X\r\n!\r\nend"),
              "hostname R1\r\nenable secret ********\r\n!\r\nend");
    // The empty second line and the closing newline both survive, and no extra line appears after
    // it.
    EXPECT_EQ(ConfigSecretMask::Apply("a\n\nsnmp-server community c RO\n"),
              "a\n\nsnmp-server community ********\n");
}

TEST(InterfaceConfigFactsTest, AccessListsMulticastAndProtocolsOfEachInterface) {
    const char* config = "hostname R1\n"
                         "interface GigabitEthernet0/1\n"
                         " ip address 10.1.1.1 255.255.255.252\n"
                         " ip access-group EDGE-IN in\n"
                         " ip access-group 110 out\n"
                         " ip pim sparse-dense-mode\n"
                         "!\n"
                         "interface GigabitEthernet0/2\n"
                         " ip address 192.168.5.1 255.255.255.0\n"
                         " ip ospf cost 5\n"
                         " ip pim dense-mode\n"
                         "!\n"
                         "interface Loopback0\n"
                         " ip ospf 1 area 0\n"
                         "!\n"
                         "router eigrp 10\n"
                         " network 192.168.0.0 0.0.255.255\n"
                         "router ospf 1\n"
                         " network 10.1.1.0 0.0.0.3 area 0\n"
                         "router bgp 65000\n"
                         " neighbor 10.1.1.2 remote-as 65001\n"
                         "!\n"
                         "end\n";
    // The text is parsed once, and the lookups below are answered from the result. Section,
    // further down, works on the raw text instead.
    const auto facts = InterfaceConfigFacts::Parse(config);
    // The short name has to find the section headed "GigabitEthernet0/1". Find gives a pointer
    // that is null for an unknown interface, hence the ASSERT before it is used.
    const auto* gi1 = facts.Find("Gi0/1");
    ASSERT_NE(gi1, nullptr);
    // The word after the list name decides the direction, and a numbered list is kept as text just
    // like a named one.
    EXPECT_EQ(gi1->aclIn, "EDGE-IN");
    EXPECT_EQ(gi1->aclOut, "110");
    EXPECT_EQ(MulticastModeText(gi1->multicastMode), "sparse-dense-mode");
    EXPECT_EQ(MulticastModeText(facts.Find("GigabitEthernet0/2")->multicastMode), "dense-mode");
    // A number that stands for no mode gives an empty text, not the name of some other mode.
    EXPECT_EQ(MulticastModeText(7), "");

    // The expected order is that of the router sections in the configuration: eigrp, ospf, bgp.
    EXPECT_EQ(InterfaceConfigFacts::Join(facts.DeviceProtocols()), "EIGRP, OSPF, BGP");
    // A network statement covers the address; "ip ospf cost" runs nothing, "ip ospf 1 area 0" does.
    EXPECT_EQ(
        InterfaceConfigFacts::Join(facts.InterfaceProtocols("Gi0/1", *IpLocation::parse("10.1.1.1/30"))),
        "OSPF");
    EXPECT_EQ(
        InterfaceConfigFacts::Join(facts.InterfaceProtocols("Gi0/2", *IpLocation::parse("192.168.5.1/24"))),
        "EIGRP");
    // With no address passed in, no network statement can match, so OSPF can come only from the
    // interface's own "ip ospf 1 area 0".
    EXPECT_EQ(InterfaceConfigFacts::Join(facts.InterfaceProtocols("Loopback0", IpLocation())), "OSPF");
    // This interface has no section and its address is outside both network ranges. The answer is
    // an empty list, not an error.
    EXPECT_EQ(
        InterfaceConfigFacts::Join(facts.InterfaceProtocols("Gi0/3", *IpLocation::parse("172.16.0.1/24"))),
        "");
    // The heading is matched by its beginning, so the caller need not know the AS number. The
    // section runs over the indented lines and stops before the "!".
    EXPECT_EQ(InterfaceConfigFacts::Section(config, "router bgp"),
              "router bgp 65000\n neighbor 10.1.1.2 remote-as 65001\n");
}

TEST(CsvFileTest, CellsAreQuotedOnlyWhenTheyNeedItAndFormulasStayText) {
    // Quotes inside a cell are doubled, and a comma, quote or newline puts the cell in quotes;
    // blanks alone do not, as the last pair shows. A leading =, +, -, @, tab or carriage return
    // also gets an apostrophe, because spreadsheets may read such a cell as a formula. So "+1" is
    // quoted although plain CSV would not need it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"R2(Gi0/1);\nR3(Gi0/2)", "\"R2(Gi0/1);\nR3(Gi0/2)\""},
        {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\t=1+2", "\"'\t=1+2\""},
        {"\rnote", "\"'\rnote\""},
        {"10.1.1.1 255.255.255.0", "10.1.1.1 255.255.255.0"},
    };
    for (const auto& [text, cell] : cases)
        EXPECT_EQ(CsvFile::Cell(text), cell) << text;
    // Quoting is decided cell by cell, and the row brings its own \r\n, so a caller must not add
    // another.
    EXPECT_EQ(CsvFile::Line({"a", "b,c"}), "a,\"b,c\"\r\n");
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own that holds sources, staging folder and archive alike.
class ConfigArchiveTest : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path Configs() {
        // Two folders allow two files whose names lead to the same entry name. Creating a folder
        // that already exists is not an error.
        fs::create_directories(temp.path / "a");
        fs::create_directories(temp.path / "b");
        return temp.path;
    }
};

TEST_F(ConfigArchiveTest, SameBaseNamesAreKeptApartAndEachFileKeepsItsLinesWithSecretsMasked) {
    const fs::path root = Configs();
    WriteFile(root / "a" / "edge.cfg", "hostname edge-a\r\nsnmp-server community T0pSecret RO\r\nend\r\n");
    // Differs from a/edge.cfg in folder, extension and line ends, yet both come down to the base
    // name "edge" and must not overwrite each other.
    WriteFile(root / "b" / "edge.config", "hostname edge-b\nenable secret 5 $1$zz\nend\n");
    WriteFile(root / "core.config", "hostname core\n");
    // An empty string reports that no folder could be made, so it is checked before the path goes
    // to stat.
    const std::string staging = ConfigArchive::MakeStagingFolder(temp.path.string());
    ASSERT_FALSE(staging.empty());
    struct stat st {};
    ASSERT_EQ(::stat(staging.c_str(), &st), 0);
    // The mask 0777 drops the file type bits. What is left must be 0700, so that other users of
    // the machine cannot read the configurations while they are staged.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Taken before Build and compared afterwards: the working directory belongs to the whole
    // process, so a change left behind would break relative paths elsewhere.
    const fs::path cwd = fs::current_path();

    const fs::path archive = temp.path / "out.zip";
    // Five devices are given but three files exist. The empty path and the missing file are passed
    // over without failing the build, and the result counts the files added.
    const int added = ConfigArchive::Build({{"edge-a", (root / "a" / "edge.cfg").string()},
                                            {"edge-b", (root / "b" / "edge.config").string()},
                                            {"none", ""},
                                            {"gone", (root / "missing.config").string()},
                                            {"core", (root / "core.config").string()}},
                                           staging, archive.string());
    EXPECT_EQ(added, 3);
    const auto entries = ReadZip(archive);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("edge.txt"), "hostname edge-a\r\nsnmp-server community ********\r\nend\r\n");
    // The suffix follows the order of the list: edge-a came first and got "edge.txt", so edge-b
    // becomes "edge_2.txt".
    EXPECT_EQ(entries.at("edge_2.txt"), "hostname edge-b\nenable secret ********\nend\n");
    EXPECT_EQ(entries.at("core.txt"), "hostname core\n");
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(fs::current_path(), cwd);
}

TEST_F(ConfigArchiveTest, TheStagingFolderGoesWhenNothingIsStagedAndWhenTheArchiveCannotBeWritten) {
    const fs::path root = Configs();
    WriteFile(root / "r1.config", "hostname r1\n");

    std::string staging = ConfigArchive::MakeStagingFolder(temp.path.string());
    // Nothing to pack gives 0, not the -1 of a failed write. No empty archive is left behind, and
    // the staging folder is removed on this way out too.
    EXPECT_EQ(ConfigArchive::Build({{"r9", (root / "r9.config").string()}}, staging,
                                   (temp.path / "none.zip").string()),
              0);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(temp.path / "none.zip"));

    // An archive whose folder is a file.
    WriteFile(temp.path / "plain", "x");
    // Build removes the staging folder it was given, so a second build needs a new one.
    staging = ConfigArchive::MakeStagingFolder(temp.path.string());
    // Counted once the staging folder exists: a, b, r1.config, plain and the staging folder make
    // 5, so 4 must remain. A partly written archive left in this folder would upset the sum.
    const size_t before = CountEntries(temp.path);
    EXPECT_EQ(ConfigArchive::Build({{"r1", (root / "r1.config").string()}}, staging,
                                   (temp.path / "plain" / "out.zip").string()),
              -1);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(CountEntries(temp.path), before - 1); // only the staging folder went
}

TEST(ConfigArchiveNames, EntryNamesAreUniqueWithoutRegardToCase) {
    // The caller owns the set and passes it to each call. EntryName both checks it and adds the
    // name it gives out, so the calls below depend on their order.
    std::set<std::string> taken;
    EXPECT_EQ(ConfigArchive::EntryName("/x/R1.config", taken), "R1.txt");
    // "r1.txt" equals "R1.txt" when case is ignored, and unpacking both on a file system that
    // ignores case would lose one. The name keeps its own spelling and gets "_2".
    EXPECT_EQ(ConfigArchive::EntryName("/y/r1.cfg", taken), "r1_2.txt");
    EXPECT_EQ(ConfigArchive::EntryName("/z/r1.txt", taken), "r1_3.txt");
    // "R1_2.txt" clashes with the "r1_2.txt" made up two calls earlier, so generated names count
    // as taken too. The suffix goes after the file's own base name, giving "R1_2_2.txt".
    EXPECT_EQ(ConfigArchive::EntryName("/z/R1_2.config", taken), "R1_2_2.txt");
}
