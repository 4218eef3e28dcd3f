// The generic device commit on a copy of the sample workspace: a firewall
// added by hand comes into the topology with its interfaces, ports and
// access settings; a change rebuilds it; a commit that fails part-way
// leaves the workspace, its files and its settings as they were, and no
// commit leaves its temporary file behind.
#include "devicedata/GenericDeviceCommit.h"
#include "devicedata/GenericDeviceIds.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/AtomicFile.h"
#include "corelib/DeviceType.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace devicedata::generic;

namespace {

class GenericDeviceCommitTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
    }
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline(false, true, nullptr);
        GuiTest::TearDown();
    }
    // A complete draft for adding a device. The tests copy it and change single fields, so the
    // values here are also what the later checks of addresses, port and community expect.
    static GenericDeviceDraft Firewall() {
        GenericDeviceDraft d;
        d.hostName = "fw-byhand1";
        d.address = "10.99.0.1";
        d.port = "1161";
        d.snmpVersion = 2;
        // The blanks around the community are deliberate: the stored setting is expected to be
        // "lab-ro" without them.
        d.credential = " lab-ro ";
        d.driverType = DeviceType::firewall;
        d.driverId = GenericDriverId(DeviceType::firewall);
        d.interfaces = {{"outside", "198.51.100.2", "255.255.255.252", 100000},
                        {"inside", "10.99.0.1", "255.255.255.0", 1000000}};
        return d;
    }
    static AccessValues Access() {
        AccessValues a;
        a.snmpVersion = 2;
        a.applianceId = 0;
        return a;
    }
    static fs::path ConfigFile(const std::string& host) {
        return WorkspaceTopologyManager::ForCurrentWorkspace()->ConfigFileOf(host);
    }
    // The result of the read is not looked at. The test of failed commits takes an empty text to
    // mean that there was no file to put back.
    static std::string Read(const fs::path& p) {
        std::string text;
        ReadWholeFile(p, text);
        return text;
    }
};

} // namespace

TEST_F(GenericDeviceCommitTest, AFirewallAddedByHandComesWithItsInterfacesPortsAndAccessSettings) {
    GenericDeviceDraft d = Firewall();
    // The type and the driver id are changed together so that they agree; the draft then describes
    // a switch, which can carry the port below.
    d.driverType = DeviceType::lan_switch;
    d.driverId = GenericDriverId(DeviceType::lan_switch);
    // The values are text as typed. The checks below follow them through: "20" becomes access VLAN
    // 20, "full" the duplex, and "100" the line " speed 100" in the stored configuration.
    d.ports = {{"port1", "100", "full", "access", "20"}};
    const CommitOutcome outcome = GenericDeviceCommit::Run(d, Access());
    ASSERT_TRUE(outcome.committed) << outcome.refusal.text;

    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const TopoDevice added = topo->FindDevice("fw-byhand1");
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(added.getMainType(), DeviceType::lan_switch);
    EXPECT_EQ(added.getManageIP().textForm(), "10.99.0.1");
    std::vector<std::string> names;
    // A port without an address is listed as an interface too and is written here as "-". The list
    // therefore has three entries, the two addressed interfaces first and port1 after them.
    for (const TopoInterface& i : topo->GetInterfaces("fw-byhand1"))
        names.push_back(i.name + " " + (i.ip.isNull() ? "-" : i.ip.textForm()));
    EXPECT_EQ(names, (std::vector<std::string>{"outside 198.51.100.2 255.255.255.252",
                                               "inside 10.99.0.1 255.255.255.0", "port1 -"}));
    const std::vector<SwitchPort> ports = topo->GetSwitchPorts("fw-byhand1");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].accessVlan, 20);
    EXPECT_EQ(ports[0].duplex, "full");

    // The access settings are kept apart from the topology, so they are read back separately. The
    // port typed as "1161" must come out as the number 1161.
    DeviceSetting setting;
    ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting("fw-byhand1", setting));
    EXPECT_EQ(setting.manageIp.textForm(), "10.99.0.1");
    EXPECT_EQ(setting.snmpPort, 1161);
    EXPECT_EQ(setting.snmpVersion, 2);
    EXPECT_EQ(setting.snmpCommunity, "lab-ro");
    EXPECT_EQ(setting.driverId, GenericDriverId(DeviceType::lan_switch));

    // The workspace keeps the text it read, without the community; the
    // temporary file is gone.
    const std::string stored = Read(ConfigFile("fw-byhand1"));
    EXPECT_NE(stored.find("hostname fw-byhand1"), std::string::npos);
    EXPECT_NE(stored.find(" speed 100"), std::string::npos);
    // The community is in the access settings checked above but must not appear in the
    // configuration text. The search leaves out the blanks, so it would find either spelling.
    EXPECT_EQ(stored.find("lab-ro"), std::string::npos);
    EXPECT_FALSE(fs::exists(GenericDeviceCommit::TempConfigPath("fw-byhand1")));

    // A second add of the name is refused; a change rebuilds the device.
    EXPECT_EQ(GenericDeviceCommit::Run(Firewall(), Access()).refusal.text, kHostExists);
    GenericDeviceDraft change = d;
    change.modifyMode = true;
    change.interfaces = {{"outside", "198.51.100.6", "255.255.255.252", 100000}};
    change.ports.clear();
    ASSERT_TRUE(GenericDeviceCommit::Run(change, Access()).committed);
    names.clear();
    // The topology is fetched again instead of being read through topo, so the check does not
    // depend on the earlier pointer outlasting the rebuild.
    for (const TopoInterface& i : GetCurrentGlobalDevstock(false)->GetInterfaces("fw-byhand1"))
        names.push_back(i.name + " " + i.ip.textForm());
    EXPECT_EQ(names, (std::vector<std::string>{"outside 198.51.100.6 255.255.255.252"}));
}

TEST_F(GenericDeviceCommitTest, ACommitThatFailsPartWayLeavesTheWorkspaceAsItWas) {
    // Add: the device's file cannot be written (a folder stands in its
    // place). Modify: the same for an existing device's file.
    ASSERT_TRUE(GenericDeviceCommit::Run(Firewall(), Access()).committed);
    // The settings as the successful commit left them, taken before the failing runs so that the
    // modify case can be compared with them as a whole.
    DeviceSetting kept;
    ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting("fw-byhand1", kept));
    const struct {
        const char* what;
        bool modify;
        std::string host;
    } cases[] = {{"add", false, "fw-byhand2"}, {"modify", true, "fw-byhand1"}};
    for (const auto& c : cases) {
        GenericDeviceDraft d = Firewall();
        d.hostName = c.host;
        d.modifyMode = c.modify;
        // The address and the community differ from the committed ones, so a setting that was
        // written and not put back would show up in the comparison with kept.
        d.address = "10.99.0.77";
        d.credential = "changed";
        const fs::path target = ConfigFile(c.host);
        // The text has to be read before the file is removed, since it is what gets restored at
        // the end of the round. For fw-byhand2 there is no file yet and it stays empty.
        const std::string before = Read(target);
        fs::remove(target);
        // A file cannot take the place of a folder, so writing the configuration fails. The entry
        // inside matters as well: a folder that is not empty cannot be cleared away by a simple
        // delete.
        fs::create_directories(target / "blocker");
        const CommitOutcome outcome = GenericDeviceCommit::Run(d, Access());
        EXPECT_FALSE(outcome.committed) << c.what;
        EXPECT_EQ(outcome.refusal.caption, kCaptionQuorvane) << c.what;
        // The wording of the refusal is left open because it depends on where the commit failed;
        // it only has to say something.
        EXPECT_FALSE(outcome.refusal.text.empty()) << c.what;
        EXPECT_FALSE(fs::exists(GenericDeviceCommit::TempConfigPath(c.host))) << c.what;
        DeviceSetting setting;
        if (c.modify) {
            ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting(c.host, setting)) << c.what;
            EXPECT_EQ(setting, kept) << c.what;
            std::vector<std::string> addresses;
            // The mask is dropped here, so the entries are bare addresses, unlike the address and
            // mask pairs in the test above. Both interfaces of the first commit must still be
            // there, in their order.
            for (const TopoInterface& i : GetCurrentGlobalDevstock(false)->GetInterfaces(c.host))
                addresses.push_back(i.ip.unmaskedAddress().textForm());
            EXPECT_EQ(addresses, (std::vector<std::string>{"198.51.100.2", "10.99.0.1"})) << c.what;
        } else {
            // A failed add must leave no trace in either place, neither access settings nor a
            // device in the topology.
            EXPECT_FALSE(KOMPlus::Instance()->GetDeviceSetting(c.host, setting)) << c.what;
            EXPECT_FALSE(GetCurrentGlobalDevstock(false)->HasDevice(c.host)) << c.what;
        }
        // The obstacle must still be standing, which shows that the commit did not delete what it
        // found at the file's path.
        EXPECT_TRUE(fs::is_directory(target / "blocker")) << c.what;
        // The folder and its content have to go before the old text can be written back to the
        // same path. In the add case there was no text, so nothing is written.
        fs::remove_all(target);
        if (!before.empty())
            WriteFileAtomic(target, before);
    }
}
