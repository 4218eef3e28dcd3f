// Local workspaces end to end: the sample is copied into the user folder,
// opened through the root, and its devices, links, groups, sites, data
// folders, settings store and paths are reached the way the program does.
#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "benchbase/WorkspaceUse.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/DeviceSetting.h"
#include "pathpanel/PathCalculator.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {
// Builds the path from the MAPDESK_SYSTEM_DIR environment variable, which must be set before these
// tests run: getenv returns null for an unset variable, and a path cannot be built from null.
fs::path sampleFolder() {
    return fs::path(std::getenv("MAPDESK_SYSTEM_DIR")) / "samples" / "workspace";
}

// Looks for one link of the given kind between the two devices, whichever of them was stored as
// the first end. Interfaces are not compared, so one match is enough when several links join the
// same pair.
bool hasLink(const GlobalDevstock& topo, LinkEntry::Kind kind, const char* d1, const char* d2) {
    const auto& links = topo.GetLinks();
    return std::any_of(links.begin(), links.end(), [&](const LinkEntry& l) {
        return l.kind == kind &&
               ((l.device1 == d1 && l.device2 == d2) || (l.device1 == d2 && l.device2 == d1));
    });
}

// The root is a singleton shared by all tests here, so a workspace left open would leak into the
// next one. TearDown also runs when a failed ASSERT leaves the test body early.
class Workspaces : public testing::Test {
protected:
    void TearDown() override { QVRootImpl::Instance()->CloseCurrentBaseline(); }
};
} // namespace

TEST_F(Workspaces, TheSampleOpensThroughTheLayers) {
    QVRootImpl* root = QVRootImpl::Instance();
    QVGuid2 id;
    // The import fills in id, which both later OpenBaseline calls need. Working on a copy matters
    // because the test adds a data folder and a login to the open workspace.
    ASSERT_TRUE(root->ImportBaseline(sampleFolder(), "Sample copy", id))
        << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(root->OpenBaseline(id)) << QVLastError::Instance()->GetLastErrorText();

    CBaseline* ws = CBaseline::Instance();
    ASSERT_NE(ws, nullptr);
    // The name passed to the import wins over the sample's own, which is "Sample Network".
    EXPECT_EQ(ws->GetName(), "Sample copy");
    EXPECT_EQ(QVRoot::Instance()->GetCurrentWorkspace(), ws);
    ASSERT_NE(GetCurrBaselineFileSystem(), nullptr);

    // Devices and links.
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    ASSERT_NE(topo, nullptr);
    EXPECT_EQ(topo, QVRoot::Instance()->GetCurrentNetwork()->GetGNI());
    // 34 devices and the LAN of the firewall's inside subnet, which both HQ cores share with it.
    EXPECT_EQ(topo->DeviceCount(), 35u);
    EXPECT_EQ(topo->GetDeviceMainType("10.1.253.0/29"), 1007);
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L3, "HQ-FW1", "10.1.253.0/29"));
    EXPECT_FALSE(hasLink(*topo, LinkEntry::Kind::L3, "HQ-FW1", "HQ-CORE1")) << "no mesh on a shared segment";
    EXPECT_EQ(topo->GetDeviceType("HQ-FW1"), 2002);
    EXPECT_EQ(topo->GetDeviceMainType("HQ-CORE1"), 1001);
    EXPECT_EQ(topo->GetEndHosts().size(), 8u);
    EXPECT_EQ(topo->FindDeviceByIp("10.2.100.10").name, "BR-SRV1");
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L3, "HQ-CORE1", "HQ-DIST1"));
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L3, "HQ-WAN-R1", "WAN-PE1"));
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L2, "HQ-ACC1", "HQ-DIST1")); // from CDP
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L2, "BR-ACC1", "BR-PC1"));   // from the MAC table
    EXPECT_TRUE(hasLink(*topo, LinkEntry::Kind::L2, "HQ-DMZ-SW1", "HQ-FW1"));
    EXPECT_EQ(topo->FindSwitchPort("HQ-ACC1", "Gi1/0/1").getVlansString(), "10");

    // Groups and sites.
    NetmodelStore store(*ws->GetDB());
    // The store reads from the open workspace's database, so its loads all come before the close
    // further down.
    SiteManager sites;
    ASSERT_TRUE(store.LoadSites(sites));
    ASSERT_NE(sites.FindSite("Branch"), nullptr);
    EXPECT_EQ(sites.GetSiteByDevice("BR-PC1")->GetName(), "Branch");
    EXPECT_EQ(sites.GetChildSites(sites.GetRootSite()).size(), 3u);
    std::vector<LinkGroup> groups;
    ASSERT_TRUE(store.LoadLinkGroups(groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].GetName(), "WAN Links");
    EXPECT_GE(groups[0].GetLinkEntries().size(), 5u);

    // Data folders and the three paths over them.
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->FindConfigFile("HQ-CORE1", true).empty());
    EXPECT_TRUE(folder->FindConfigFile("NO-SUCH-DEVICE", true).empty());
    std::vector<DeviceList> lists;
    ASSERT_TRUE(store.LoadDeviceLists(lists));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].Contains("br-wan-r2"));
    EXPECT_EQ(lists[1].GetName(), "Branch Routing");
    QVDataFolder* added = nullptr;
    // On success the new folder is handed back through added and exists on disk. The checks on
    // added come before the two refused calls, because those receive the same variable as their
    // output.
    EXPECT_TRUE(QVDataFolderManager::Instance()->AddLocalFolder("Before change", added));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(fs::is_directory(added->GetPath()));
    EXPECT_EQ(QVDataFolderManager::Instance()->GetDataFolderByPath(added->GetPath()), added);
    EXPECT_FALSE(QVDataFolderManager::Instance()->AddLocalFolder("Before change", added)); // used
    EXPECT_FALSE(QVDataFolderManager::Instance()->AddLocalFolder("../outside", added));    // not a plain name
    // Configuration, baseline, live, the sample's "Last Week" and the one added.
    EXPECT_EQ(QVDataFolderManager::Instance()->GetAllDataFolders().size(), 5u);
    // Routes come from the configuration folder and links from the topology. Both belong to the
    // open workspace, so the calculator is used only while it stays open.
    DataFolderRouteSource routes(*folder);
    PathCalculator calc(*topo, routes);
    struct Case {
        const char *src, *dst, *last;
        size_t hops;
    } paths[] = {{"10.1.10.21", "10.2.10.31", "BR-PC1", 11},
                 {"10.2.100.10", "10.1.100.10", "HQ-SRV1", 11},
                 {"10.2.30.32", "172.16.1.10", "HQ-WEB1", 11}};
    for (const auto& c : paths) {
        const RoutingPath p = calc.CalculatePath(IpAddress(c.src), IpAddress(c.dst));
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the addresses
        // in the message tell which row failed.
        EXPECT_TRUE(p.isComplete()) << c.src << " -> " << c.dst << ": " << p.reason();
        EXPECT_EQ(p.hopCount(), c.hops) << c.src << " -> " << c.dst;
        EXPECT_EQ(p.getDestination(), c.last);
    }

    // The settings store follows the open workspace.
    EXPECT_TRUE(KOMPlus::Instance()->IsAttached());
    // The second field is the alias, by which the entry is recognised after the workspace is
    // reopened.
    KOMP_TelnetInfo login{0, "lab", "netops", "secret", 0};
    EXPECT_TRUE(KOMPlus::Instance()->AddTelnetInfo(login));
    InterfaceSetting is;
    EXPECT_TRUE(InterfaceSetting::getInterfaceProperty(nullptr, "HQ-CORE1", "Te1/0/24", is, true));
    EXPECT_EQ(is.ip.textFormByMaskLen(), "10.1.253.2/29");

    // ws, topo and folder came from the workspace being closed, so the checks after this ask the
    // accessors again instead of using those pointers.
    ASSERT_TRUE(root->CloseCurrentBaseline());
    EXPECT_EQ(CBaseline::Instance(), nullptr);
    EXPECT_EQ(GetCurrentGlobalDevstock(false), nullptr);
    EXPECT_FALSE(KOMPlus::Instance()->IsAttached());
    EXPECT_EQ(QVDataFolderManager::Instance()->GetConfigDataFolder(), nullptr);

    // Reopened, the copy still holds what was stored; the bundled sample is untouched.
    ASSERT_TRUE(root->OpenBaseline(id));
    std::vector<KOMP_TelnetInfo> logins;
    KOMPlus::Instance()->GetTelnetInfos(logins);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].alias, "lab");
    // Opens the bundled folder itself, not a copy, so nothing may be stored from here on. The copy
    // is still open at this point and gets replaced without an explicit close.
    ASSERT_TRUE(root->OpenBaselineFolder(sampleFolder()));
    // logins still holds the copy's entry, so it ends up empty only if the call replaces the
    // vector's contents rather than appending to them.
    KOMPlus::Instance()->GetTelnetInfos(logins);
    EXPECT_TRUE(logins.empty());
}

TEST_F(Workspaces, CreateListAndRefuseDuplicates) {
    QVRootImpl* root = QVRootImpl::Instance();
    const QVGuid2 id = QVGuid2::GenerateGuid();
    // Creating a workspace also opens it, under the id the caller supplies. No test deletes it, so
    // a second run over the same user folder would find the name taken and stop here.
    ASSERT_TRUE(root->CreateBaseline(id, "Empty lab", "for tests"));
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), id);
    EXPECT_EQ(GetCurrentGlobalDevstock(false)->DeviceCount(), 0u);
    EXPECT_TRUE(root->IsExistBaseline("EMPTY LAB"));
    // A fresh id leaves the name as the only clash, and it differs from "Empty lab" in case alone:
    // names are compared without regard to case.
    EXPECT_FALSE(root->CreateBaseline(QVGuid2::GenerateGuid(), "empty lab", ""));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("already exists"), std::string::npos);
    const auto list = root->GetBaselineList();
    // Searches for its own id instead of checking the list's size, since workspaces made by other
    // tests may be listed too.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const BaselineInfo& b) { return b.guid == id; }));
    EXPECT_EQ(root->GetProjectList(id).size(), 1u);
}

TEST_F(Workspaces, AFolderWithoutAWorkspaceIsRefusedAndTheOpenOneStays) {
    QVRootImpl* root = QVRootImpl::Instance();
    ASSERT_TRUE(root->OpenBaselineFolder(sampleFolder()));
    // The process id keeps test processes that run at the same time from sharing, and removing,
    // one another's folder.
    const fs::path empty = fs::temp_directory_path() / ("no-ws-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    // The folder has to be found unusable before the open workspace is closed; otherwise the
    // instance check below would find null.
    EXPECT_FALSE(root->OpenBaselineFolder(empty));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("holds no workspace"), std::string::npos);
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetName(), "Sample Network");
    fs::remove_all(empty);
}

TEST_F(Workspaces, TheSampleIsOpenedFromTheUsersOwnCopy) {
    QVRootImpl* root = QVRootImpl::Instance();
    ASSERT_TRUE(root->OpenSampleWorkspace()) << QVLastError::Instance()->GetLastErrorText();
    // Kept as a path by value, because the second opening may replace the workspace object it was
    // read from.
    const fs::path first = CBaseline::Instance()->GetFolder();
    EXPECT_NE(first, QVRootImpl::SampleWorkspaceFolder());
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), 35u); // with its one LAN
    ASSERT_TRUE(root->OpenSampleWorkspace());                       // the same copy the second time
    EXPECT_EQ(CBaseline::Instance()->GetFolder(), first);
}

// While long work (here an import's worker on another thread, and a second
// holder on this one) holds the data, the root says it may not be released
// and no close, forced or by opening another workspace, takes it away.
TEST_F(Workspaces, DataHeldByLongWorkIsNotReleasedUntilTheLastHolderEnds) {
    QVRootImpl* root = QVRootImpl::Instance();
    ASSERT_TRUE(root->OpenBaselineFolder(sampleFolder()));
    CBaseline* open = CBaseline::Instance();
    // With no holder both questions are answered yes, which shows that the refusals below come
    // from the holders alone.
    EXPECT_TRUE(root->IsKomCanBeClean(QVGuid2(-1), true));
    EXPECT_TRUE(root->IsVadCanBeClean(QVGuid2(-1), true));
    EXPECT_EQ(WorkspaceUse::What(), "");

    // held reports that the worker's hold exists and release lets it end, so the order of events
    // never depends on timing.
    std::promise<void> held, release;
    // The lambda uses both promises by reference, so the thread must be joined before they go out
    // of scope. Keep ASSERT out of the stretch up to the join: it would return with the thread
    // still joinable, and destroying such a thread ends the program.
    std::thread worker([&] {
        // Taken before held is signalled and kept until the lambda returns, so the hold covers the
        // whole wait.
        WorkspaceUse use("the import");
        held.set_value();
        release.get_future().wait();
    });
    // Makes sure the import is registered before the drawing, on which the check for the oldest
    // holder relies.
    held.get_future().wait();
    // The optional lets this hold end at a chosen moment, through reset, rather than at the end of
    // the scope.
    auto second = std::make_optional<WorkspaceUse>("the drawing");
    EXPECT_FALSE(root->IsKomCanBeClean(QVGuid2(-1), true));
    EXPECT_FALSE(root->IsVadCanBeClean(QVGuid2(-1), false));
    EXPECT_EQ(WorkspaceUse::What(), "the import") << "the oldest holder is named";
    EXPECT_FALSE(root->CloseCurrentBaseline(false, true));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("in use by the import"), std::string::npos)
        << QVLastError::Instance()->GetLastErrorText();
    EXPECT_FALSE(root->OpenSampleWorkspace()) << "opening another closes the open one first";
    EXPECT_EQ(CBaseline::Instance(), open);

    release.set_value();
    // Setting release only allows the worker to finish; after the join its hold is surely gone.
    // The holders go from two to one here and to none at the reset, and only then are both
    // questions answered yes again.
    worker.join();
    EXPECT_FALSE(root->IsKomCanBeClean()) << "one holder is left";
    EXPECT_EQ(WorkspaceUse::What(), "the drawing");
    second.reset();
    EXPECT_TRUE(root->IsKomCanBeClean());
    EXPECT_TRUE(root->IsVadCanBeClean());
    EXPECT_TRUE(root->CloseCurrentBaseline());
    EXPECT_EQ(CBaseline::Instance(), nullptr);
}

// Removing a device or changing another's type keeps the layer-2 tables of
// every device that stays, in memory and in the workspace's file.
TEST_F(Workspaces, DeviceChangesKeepTheOtherDevicesLayer2Tables) {
    QVRootImpl* root = QVRootImpl::Instance();
    QVGuid2 id;
    ASSERT_TRUE(root->ImportBaseline(sampleFolder(), "Sample tables", id))
        << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(root->OpenBaseline(id)) << QVLastError::Instance()->GetLastErrorText();
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    ASSERT_NE(manager, nullptr);
    // Fetches the topology anew on each call, so no pointer is kept across a device change or the
    // reload. A device without tables counts as 0, the same as one with an empty MAC table.
    const auto macEntries = [](const char* device) {
        const DeviceLayer2Tables* t = GetCurrentGlobalDevstock(false)->GetLayer2Tables().Find(device);
        return t ? t->mac.size() : 0u;
    };
    const std::size_t acc1 = macEntries("HQ-ACC1");
    // With a count of 0 the later comparisons would hold even if the tables had been lost.
    ASSERT_GT(acc1, 0u);

    std::string error;
    ASSERT_TRUE(manager->RemoveDevices({"HQ-PC2"}, error)) << error;
    EXPECT_EQ(macEntries("HQ-ACC1"), acc1);
    ASSERT_TRUE(manager->ChangeDeviceType({"HQ-ACC2", "", 2001}, error)) << error;
    EXPECT_EQ(macEntries("HQ-ACC1"), acc1);
    EXPECT_GT(macEntries("HQ-ACC2"), 0u) << "the retyped device keeps its own";
    // What the file holds, read again.
    ASSERT_TRUE(CBaseline::Instance()->ReloadTopology());
    // The reload has replaced what was in memory, so an equal count shows that the tables were
    // also written to the file.
    EXPECT_EQ(macEntries("HQ-ACC1"), acc1);
}
