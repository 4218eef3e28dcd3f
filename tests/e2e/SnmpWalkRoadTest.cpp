// The SNMP walk tool as the engineer reaches it: a device's right click on
// the sample map, "Advanced Tools", "SNMP Walk...". It walks a real snmpd on
// the loopback (tests/support's SnmpAgent) and writes what it found; the
// community comes from the user settings and shows as stars; every walk's
// file holds that walk alone; a silent port or an unwritable file is told,
// and Cancel ends the tool at once, a walk under way included.
#include "ContextMenuRoad.h"

#include "devicedata/CSnmpWalkDlg.h"
#include "devicedata/SnmpWalkIds.h"
#include "iptools/Snmp.h"
#include "testsupport/SnmpAgent.h"

#include "corelib/CGlobalSet.h"

#include <QLineEdit>

#include <chrono>

using namespace contextmenuroad;
using devicedata::CSnmpWalkDlg;
namespace walk = devicedata::snmpwalk;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SnmpWalkRoadTest : public ContextMenuRoadTest {
protected:
    // Right click on a router of the sample map, "SNMP Walk...", and the
    // tool handed to `use` (which ends it).
    void OpenTool(const std::function<void(win32::ModalContext&, CSnmpWalkDlg&)>& use) {
        OpenMap m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
        bool opened = false;
        answers->AnswerDialog("CSnmpWalkDlg", [&](win32::ModalContext& modal) {
            opened = true;
            auto* dlg = static_cast<CSnmpWalkDlg*>(static_cast<CDialog*>(modal.Object()));
            EXPECT_EQ(modal.Caption(), walk::kTitle);
            use(modal, *dlg);
            if (!modal.Ended())
                modal.Press(IDCANCEL);
        });
        ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", mapcommands::ID_DEVICE_SNMP_WALK));
        EXPECT_TRUE(opened) << "SNMP Walk... opens the tool";
        EXPECT_FALSE(Told(0, "not available")) << "the walk is this program's own";
    }
    // Presses OK and waits for the walk to end; false when it did not start.
    static bool Walk(win32::ModalContext& modal, CSnmpWalkDlg& dlg, int timeoutMs = 10000) {
        if (!modal.Press(IDOK))
            return false;
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !dlg.IsWalking(); }, timeoutMs, "the walk ended"));
        testsupport::PumpEvents(5);
        return true;
    }
    static void Fill(win32::ModalContext& modal, const std::string& address, const std::string& mib,
                     const std::string& community, int versionButton, const std::string& file) {
        modal.SetItemText(walk::kAddressEditId, address);
        modal.SetItemText(walk::kMibEditId, mib);
        modal.SetItemText(walk::kCommunityEditId, community);
        modal.SetCheck(versionButton, 1);
        modal.SetItemText(walk::kOutputEditId, file);
    }
    static std::string CommunityShown(CSnmpWalkDlg& dlg) {
        auto* line = qobject_cast<QLineEdit*>(dlg.GetDlgItem(walk::kCommunityEditId)->GetWidget());
        return line ? line->displayText().toStdString() : "<no edit>";
    }
    static bool Has(const std::string& file, const std::string& oid, const std::string& value) {
        return file.find(oid + "\n" + value + "\n") != std::string::npos;
    }
};

TEST_F(SnmpWalkRoadTest, WalksTheLoopbackAgentAndWritesEachWalkAlone) {
    testsupport::SnmpAgent agent;
    MAPDESK_START_SNMP_AGENT(agent);
    // The agent's port and a community of the user's own, in the user settings.
    ASSERT_TRUE(CGlobalSet::GetConf().SetValue(iptools::kSettingsSection, walk::kPortKey, agent.port()));
    ASSERT_TRUE(CGlobalSet::GetConf().SetValue(iptools::kSettingsSection, iptools::kCommunityKey,
                                               std::string("fromSettings1")));
    const fs::path out = fs::path(HomeFolder()) / "walk.txt";
    OpenTool([&](win32::ModalContext& modal, CSnmpWalkDlg& dlg) {
        // Every field starts from its default.
        EXPECT_EQ(modal.ItemText(walk::kAddressEditId), "");
        EXPECT_EQ(modal.ItemText(walk::kMibEditId), "1.3.6.1.2.1");
        EXPECT_EQ(modal.ItemText(walk::kCommunityEditId), "fromSettings1");
        EXPECT_EQ(CommunityShown(dlg), std::string(13, '*')) << "one star per character";
        EXPECT_EQ(modal.Check(walk::kVersion1Id), 1);
        EXPECT_EQ(modal.Check(walk::kVersion2Id), 0);
        EXPECT_EQ(fs::path(modal.ItemText(walk::kOutputEditId)).filename(), walk::kDefaultFileName);

        // OK at once: the empty address is refused and nothing is walked.
        const std::size_t before = boxes.size();
        modal.Press(IDOK);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), walk::kInvalidAddress);
        EXPECT_FALSE(dlg.IsWalking());

        // "..." chooses the file.
        answers->AnswerFileDialog(out.string());
        ASSERT_TRUE(modal.Press(walk::kBrowseId));
        EXPECT_EQ(modal.ItemText(walk::kOutputEditId), out.string());

        // The whole MIB-2 over SNMPv2c: the agent's name and its interface
        // table, the loopback with its address and mask.
        Fill(modal, "127.0.0.1", "1.3.6.1.2.1", agent.options().community, walk::kVersion2Id, out.string());
        ASSERT_TRUE(Walk(modal, dlg));
        EXPECT_EQ(dlg.GetErrorText(), "");
        EXPECT_EQ(boxes.size(), before + 1) << (boxes.empty() ? "" : boxes.back());
        std::string file = ReadBytes(out);
        EXPECT_TRUE(Has(file, "1.3.6.1.2.1.1.5.0", agent.options().sysName)) << file.substr(0, 2000);
        EXPECT_NE(file.find("\nlo\n"), std::string::npos) << "ifDescr of the loopback";
        EXPECT_TRUE(Has(file, "1.3.6.1.2.1.4.20.1.1.127.0.0.1", "127.0.0.1"));
        EXPECT_TRUE(Has(file, "1.3.6.1.2.1.4.20.1.3.127.0.0.1", "255.0.0.0"));
        EXPECT_EQ(file.find(agent.options().community), std::string::npos) << "no community in the file";
        // One OID line and one value line per object, in the order of the OID
        // texts; a value that holds line breaks of its own (a process's
        // arguments on the agent's host) is written as the agent gave it.
        std::size_t breaks = 0;
        for (const auto& [oid, value] : dlg.GetResults())
            breaks += 2 + static_cast<std::size_t>(std::count(value.begin(), value.end(), '\n'));
        EXPECT_EQ(breaks, static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')));
        EXPECT_EQ(file.rfind(dlg.GetResults().begin()->first + "\n", 0), 0u);

        // The interfaces group alone over SNMPv1, into the same file: it is
        // replaced, and holds nothing of the first walk.
        Fill(modal, "127.0.0.1", "1.3.6.1.2.1.2", agent.options().community, walk::kVersion1Id, out.string());
        ASSERT_TRUE(Walk(modal, dlg));
        file = ReadBytes(out);
        EXPECT_NE(file.find("\nlo\n"), std::string::npos);
        EXPECT_EQ(file.find("1.3.6.1.2.1.1.5.0"), std::string::npos) << "the first walk's answers are gone";
        EXPECT_EQ(file.find("1.3.6.1.2.1.4.20"), std::string::npos);
        for (const auto& [oid, value] : dlg.GetResults())
            EXPECT_EQ(oid.rfind("1.3.6.1.2.1.2.", 0), 0u) << oid;

        // A file that cannot be written is told; the results stay shown.
        const std::string unwritable = (fs::path(HomeFolder()) / "no-such-folder" / "walk.txt").string();
        modal.SetItemText(walk::kOutputEditId, unwritable);
        ASSERT_TRUE(Walk(modal, dlg));
        ASSERT_EQ(boxes.size(), before + 2);
        EXPECT_EQ(boxes.back().rfind(walk::kWriteFailed, 0), 0u) << boxes.back();
        EXPECT_NE(boxes.back().find(unwritable), std::string::npos) << boxes.back();
        EXPECT_FALSE(fs::exists(unwritable));
        modal.Press(IDCANCEL);
    });
}

TEST_F(SnmpWalkRoadTest, ASilentPortIsToldQuicklyAndCancelNeverWaits) {
    // Nothing listens on the port: the walk times out (one retry, a second each).
    const int closed = testsupport::SnmpAgent::FreeUdpPort();
    ASSERT_GT(closed, 0);
    ASSERT_TRUE(CGlobalSet::GetConf().SetValue(iptools::kSettingsSection, walk::kPortKey, closed));
    const fs::path out = fs::path(HomeFolder()) / "kept.txt";
    {
        std::ofstream old(out);
        old << "an earlier walk\n";
    }
    OpenTool([&](win32::ModalContext& modal, CSnmpWalkDlg& dlg) {
        EXPECT_EQ(modal.ItemText(walk::kCommunityEditId), "orchid") << "the installation's default";
        Fill(modal, "127.0.0.1", "1.3.6.1.2.1.1", "silentCommunity", walk::kVersion2Id, out.string());
        const std::size_t before = boxes.size();
        const auto start = Clock::now();
        ASSERT_TRUE(modal.Press(IDOK));
        EXPECT_TRUE(dlg.IsWalking());
        EXPECT_FALSE(modal.Press(IDOK)) << "OK waits for the walk under way";
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg.IsWalking(); }, 8000, "the walk timed out"));
        testsupport::PumpEvents(5);
        EXPECT_LT(MsSince(start), 4000);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), std::string(walk::kWalkFailed) + "No answer from 127.0.0.1 port " +
                                    std::to_string(closed) + " (timed out).");
        EXPECT_EQ(boxes.back().find("silentCommunity"), std::string::npos);
        EXPECT_EQ(ReadBytes(out), "an earlier walk\n") << "a failed walk leaves the file alone";
        EXPECT_TRUE(dlg.GetResults().empty());

        // Cancel while a walk waits on the silent port ends the tool at once.
        ASSERT_TRUE(modal.Press(IDOK));
        ASSERT_TRUE(dlg.IsWalking());
        const auto cancelAt = Clock::now();
        ASSERT_TRUE(modal.Press(IDCANCEL));
        EXPECT_TRUE(modal.Ended());
        EXPECT_LT(MsSince(cancelAt), 500);
    });
    // The cancelled walk tells nobody when it ends.
    testsupport::PumpEvents(2500);
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [](const std::string& b) { return b.rfind(walk::kWalkFailed, 0) == 0; }),
              1);
}

} // namespace
