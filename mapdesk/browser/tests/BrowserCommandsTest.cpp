// The commands of both trees on the sample workspace, chosen from their
// menus as the engineer chooses them: the device's properties, a group's
// devices onto an open design map as one undo step, deleting a device group
// only on Yes (with its devices only when asked), the rights each command
// checks itself, and commands given on an item they do not apply to.
#include "CommandFixture.h"

#include "browser/DeviceTreeMenus.h"
#include "browser/GroupTreeMenus.h"
#include "devicepanel/DevicepanelCenterImpl.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/MapTemplates.h"
#include "modhub/CModhubBase.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"

using namespace browsertest;

// Commands reach the browser in two ways here: the Choose helpers go through the real context
// menu, while Run, used by many tests, sends a command directly, even one that the item's menu
// would not offer.
class BrowserCommandsTest : public BrowserTest {
protected:
    // Right-clicks the device item and chooses the command from its menu.
    void ChooseOnDevice(HTREEITEM item, int id) {
        // The answer is prepared before the menu opens, because tracking a menu does not return
        // until something is chosen. Events are pumped afterwards so that queued work is done
        // before the test looks at the result.
        testsupport::ModalAnswerers answers;
        answers.ChooseMenuItem(id);
        LRESULT result = 0;
        browser::DeviceTreeMenus(*browser).ShowItemMenu(item, nullptr, &result);
        testsupport::PumpEvents();
    }
    // The caller owns the answerers, so it can prepare answers for dialogs the command opens and
    // afterwards count what was shown. The item is selected first because ShowGroupTreeMenu acts
    // on the selection.
    void ChooseOnGroup(HTREEITEM item, int id, testsupport::ModalAnswerers& answers) {
        browser->SelectGroupItem(item);
        answers.ChooseMenuItem(id);
        LRESULT result = 0;
        browser::GroupTreeMenus(*browser).ShowGroupTreeMenu(nullptr, &result);
        testsupport::PumpEvents();
    }
    // Looked up afresh on each call, since item handles do not outlast a rebuild of the tree. Once
    // the group is deleted this gives nullptr, which the deletion tests rely on.
    HTREEITEM LocalGroup() { return GroupItem(browser->GroupAnchors().deviceLocal, kLocalGroup); }
    // Reads the stored groups and not the tree. A missing group and an empty one both give an
    // empty list, so tests assert that it is not empty before they loop over it.
    std::vector<std::string> LocalGroupDevices() {
        for (const DeviceList& l : StoredDeviceGroups())
            if (l.GetName() == kLocalGroup) {
                std::vector<std::string> names;
                for (const DeviceEntry& e : l.GetDeviceList())
                    names.push_back(e.name);
                return names;
            }
        return {};
    }
    // Deletes the local group from its menu, answering the prompt.
    void DeleteLocalGroup(const std::function<void(win32::ModalContext&)>& answer) {
        // The prompt opens from inside the menu command, so its answer has to be registered before
        // the menu is shown. The answerers end with this call, and each deletion starts with a new
        // set.
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgDeletePrompt", answer);
        ChooseOnGroup(LocalGroup(), browser::ID_DEVICE_GROUP_DELETE, answers);
    }
};

TEST_F(BrowserCommandsTest, PropertiesShowTheDeviceInThePropertyPane) {
    AllowAll();
    ChooseOnDevice(Device("HQ-CORE1"), 33584);
    EXPECT_EQ(properties.GetCurrentName(), "HQ-CORE1");
    EXPECT_EQ(properties.GetPageKind(), propertypane::kPageDevice);
    // Given on an interface (whose menu does not offer it) the command
    // shows the interface's device.
    deviceTree.SelectItem(Interface("HQ-WAN-R1", "Loopback0"));
    // Sent directly because the interface's menu lacks the entry; the expected name is that of the
    // parent device, not "Loopback0".
    EXPECT_TRUE(Run(33584));
    EXPECT_EQ(properties.GetCurrentName(), "HQ-WAN-R1");
}

TEST_F(BrowserCommandsTest, MapAllDevicesDrawsTheGroupOnTheOpenDesignMapAsOneUndoStep) {
    AllowAll();
    maps::RegisterMapTemplates(*app);
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(1, 0, 0);
    ASSERT_NE(view, nullptr);
    // The command finds its target map through the main window's active view, so the new map has
    // to be put there by hand.
    main->activeView = view;
    const std::vector<std::string> group = LocalGroupDevices();
    // With an empty group both device loops below would pass without checking anything.
    ASSERT_FALSE(group.empty());
    // The count is taken after the map was made, so that steps already on the stack do not matter.
    // The group may hold several devices, yet the count must grow by exactly one.
    const std::size_t undoBefore = view->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();

    testsupport::ModalAnswerers answers;
    ChooseOnGroup(LocalGroup(), browser::ID_GROUP_MAP_ALL_DEVICES, answers);
    for (const std::string& host : group)
        EXPECT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice(host), nullptr) << host;
    EXPECT_EQ(view->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), undoBefore + 1);
    // One single undo has to take all the group's devices off the map again; had they been added
    // one by one, some would still be found.
    ASSERT_TRUE(view->GetMapEditCtrl()->Undo());
    for (const std::string& host : group)
        EXPECT_EQ(view->GetNetMap()->GetMapCompFinder().FindDevice(host), nullptr) << host;
    // The menu itself is recorded as seen, so a count of one means that no question or notice
    // followed it.
    EXPECT_TRUE(answers.Seen().size() == 1) << "only the menu was shown";

    // The view is taken from the main window before its document closes, so that no pointer to a
    // destroyed view stays behind. The map openers are cleared last, after the pending events have
    // run.
    main->activeView = nullptr;
    app->CloseAllDocuments(TRUE);
    testsupport::PumpEvents();
    ChartroomCenter::Instance()->SetMapOpeners(nullptr, nullptr);
}

// The map requests carry the group itself, lent for the call; a System
// group has no shared map of its own.
TEST_F(BrowserCommandsTest, MapRequestsNameTheirGroup) {
    AllowAll();
    const auto& anchors = browser->GroupAnchors();
    // The link groups are looked for under the Local folder where there is one, otherwise directly
    // under the link-group root.
    HTREEITEM links = anchors.linkLocal ? anchors.linkLocal : anchors.linkGroupRoot;
    struct Row {
        HTREEITEM item;
        UINT command;
        MainWindow::Request expected;
    };
    // The local group and the HQ site each appear twice: the general map request and the type's
    // own map command must end in the same message with the same arguments. The group is compared
    // by its name.
    const std::vector<Row> rows = {
        {LocalGroup(), browser::ID_DEVICE_GROUP_TOPOLOGY_MAP, {0x680, 0x10001, kLocalGroup}},
        {LocalGroup(), browser::ID_GROUP_MAP_REQUEST, {0x680, 0x10001, kLocalGroup}},
        {GroupItem(anchors.sitesRoot, "HQ"), browser::ID_GROUP_MAP_REQUEST, {0x685, 0x10000, "HQ"}},
        {GroupItem(anchors.sitesRoot, "HQ"), browser::ID_SITE_MAP, {0x685, 0x10000, "HQ"}},
        {GroupItem(links, kLinkGroup), browser::ID_LINK_GROUP_MAP, {0x686, 0x10000, kLinkGroup}},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so that comparing the whole list proves one request and no second
        // one.
        main->requests.clear();
        browser->SelectGroupItem(row.item);
        EXPECT_TRUE(Run(row.command));
        EXPECT_EQ(main->requests, std::vector<MainWindow::Request>{row.expected}) << row.command;
    }
    main->requests.clear();
    browser->SelectGroupItem(GroupItem(anchors.deviceSystem, kSystemGroup));
    // Declared outside the block because the answerers write into it, and it has to be readable
    // after they are gone.
    std::vector<std::string> texts;
    {
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(texts);
        Run(browser::ID_GROUP_MAP_REQUEST);
    }
    EXPECT_EQ(texts, std::vector<std::string>{browser::GroupTreeMenus::kNoSharedMapOfSystemGroup});
    // The earlier requests were cleared before the System group was chosen, so an empty list shows
    // that this command stopped after its notice.
    EXPECT_TRUE(main->requests.empty());
}

// No, Escape and the close box change nothing; Yes with the box clear
// deletes the group and keeps its devices.
TEST_F(BrowserCommandsTest, ADeviceGroupIsDeletedOnlyOnYes) {
    AllowAll();
    const std::vector<std::string> devices = LocalGroupDevices();
    ASSERT_FALSE(devices.empty());
    // The group must survive each refusal, as the second pass needs it in the tree again to open
    // its menu.
    for (int answer : {IDNO, IDCANCEL}) {
        DeleteLocalGroup([answer](win32::ModalContext& prompt) {
            // The box is ticked even though the answer is no: a deletion that ignored the answer
            // would then take the devices as well, and the check on the workspace would notice.
            prompt.SetCheck(7043, 1);
            if (answer == IDNO)
                prompt.Press(IDNO);
            else
                prompt.End(IDCANCEL);
        });
        EXPECT_TRUE(HasStoredDeviceGroup(kLocalGroup)) << answer;
        EXPECT_NE(LocalGroup(), nullptr) << answer;
        EXPECT_TRUE(InWorkspace(devices.front())) << answer;
    }
    // Filled by reference while the prompt is open, since the text of the dialog cannot be read
    // once it has closed.
    std::string question;
    DeleteLocalGroup([&](win32::ModalContext& prompt) {
        question = prompt.ItemText(7044);
        prompt.Press(IDYES);
    });
    EXPECT_EQ(question, "Are you sure you want to delete this Device Group?");
    EXPECT_FALSE(HasStoredDeviceGroup(kLocalGroup));
    EXPECT_EQ(LocalGroup(), nullptr);
    // Here the box was left alone, so the whole list read before the deletion must still be in the
    // workspace.
    for (const std::string& host : devices)
        EXPECT_TRUE(InWorkspace(host)) << host;
}

TEST_F(BrowserCommandsTest, DeletingWithTheBoxTickedRemovesTheDevicesFromTheWorkspace) {
    AllowAll();
    const std::vector<std::string> devices = LocalGroupDevices();
    ASSERT_FALSE(devices.empty());
    DeleteLocalGroup([](win32::ModalContext& prompt) {
        prompt.SetCheck(7043, 1);
        prompt.Press(IDYES);
    });
    EXPECT_FALSE(HasStoredDeviceGroup(kLocalGroup));
    // The names were read before the deletion; afterwards the group is gone and could not supply
    // them. Both the workspace and the device tree have to have lost them.
    for (const std::string& host : devices) {
        EXPECT_FALSE(InWorkspace(host)) << host;
        EXPECT_EQ(Device(host), nullptr) << host;
    }
    // A device outside the group is checked as well, so that a removal reaching too far would be
    // seen.
    EXPECT_TRUE(InWorkspace("HQ-CORE1"));
}

TEST_F(BrowserCommandsTest, ALinkGroupIsDeletedOnYesWithItsDevicesKept) {
    AllowAll();
    HTREEITEM folder = browser->GroupAnchors().linkLocal ? browser->GroupAnchors().linkLocal
                                                         : browser->GroupAnchors().linkGroupRoot;
    browser->SelectGroupItem(GroupItem(folder, kLinkGroup));
    std::string question;
    {
        // These answerers must live until Run returns, since the prompt opens within it.
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgDeletePrompt", [&](win32::ModalContext& prompt) {
            question = prompt.ItemText(7044);
            prompt.Press(IDYES);
        });
        EXPECT_TRUE(Run(browser::ID_LINK_GROUP_DELETE));
    }
    EXPECT_EQ(question, "Are you sure you want to delete this Link Group?");
    // Read back from the workspace database, so the test sees what was saved and not what the
    // browser holds in memory.
    std::vector<LinkGroup> stored;
    NetmodelStore(*CBaseline::Instance()->GetDB()).LoadLinkGroups(stored);
    for (const LinkGroup& g : stored)
        EXPECT_NE(g.GetName(), kLinkGroup);
    EXPECT_EQ(GroupItem(folder, kLinkGroup), nullptr);
    // The loop above would also pass if all link groups were lost. That the template group is
    // still in the tree shows that one alone was removed.
    EXPECT_NE(GroupItem(folder, kTemplateLinkGroup), nullptr);
    EXPECT_TRUE(InWorkspace("HQ-WAN-R1"));
}

// "Add Device Configuration..." on a type folder adds the file's device to
// the workspace and the tree; without the level (and no password given) no
// file is even asked for.
TEST_F(BrowserCommandsTest, AddingAConfigurationFileAddsItsDevice) {
    const std::string file = testsupport::SystemFolder() + "/samples/import/EDGE-XE1.config";
    // No level is granted, so the command turns to the password dialog. Cancelling that dialog
    // leaves the right refused.
    AllowOnly({});
    deviceTree.SelectItem(browser->FindTypeFolder(1000));
    {
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgAdminPassword", [](win32::ModalContext& d) { d.End(IDCANCEL); });
        Run(browser::ID_ADD_DEVICE_CONFIG);
        // Everything shown is searched for a file dialog, since the password dialog is expected in
        // the list and an empty list cannot be demanded.
        for (const std::string& seen : answers.Seen())
            EXPECT_EQ(seen.find("CFileDialog"), std::string::npos) << seen;
    }
    EXPECT_FALSE(InWorkspace("EDGE-XE1"));

    AllowAll();
    testsupport::ModalAnswerers answers;
    answers.AnswerFileDialog(file);
    // The second half goes through the folder's menu with all rights, so it also shows that the
    // entry is offered there. The file dialog was given its answer beforehand.
    ChooseOnDevice(browser->FindTypeFolder(1000), browser::ID_ADD_DEVICE_CONFIG);
    EXPECT_TRUE(InWorkspace("EDGE-XE1"));
    EXPECT_NE(Device("EDGE-XE1"), nullptr);
}

// "Create Site..." on "Unassigned" makes a child site of the devices that
// no child site lists, once the engineer named it.
class NamingDevicepanel : public DevicepanelCenter {
public:
    // Names the site without opening a dialog; returning true counts as a confirmation.
    bool AskSiteName(std::string& name, CWnd*) override {
        name = "Transit LANs";
        return true;
    }
};

TEST_F(BrowserCommandsTest, ASiteIsMadeOfTheUnassignedDevices) {
    AllowAll();
    HTREEITEM unassigned = GroupItem(browser->GroupAnchors().sitesRoot, "Unassigned");
    ASSERT_NE(unassigned, nullptr);
    NamingDevicepanel panel;
    // The factory hands out the address of a local object, so it is reset after the command and
    // before panel goes out of scope. Otherwise a later lookup would reach a destroyed object.
    CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey, ModhubFactory([&] { return &panel; }));
    browser->SelectGroupItem(unassigned);
    EXPECT_TRUE(Run(browser::ID_SITE_FROM_UNASSIGNED));
    CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey, ModhubFactory());

    SiteManager sites;
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).LoadSites(sites));
    const Site* made = sites.FindSite("Transit LANs");
    ASSERT_NE(made, nullptr);
    // The sample has one device that no child site lists, a LAN named by its subnet, so the new
    // site must hold just that one.
    ASSERT_EQ(made->GetDeviceList().size(), 1u);
    EXPECT_EQ(made->GetDeviceList().front().name, "10.1.253.0/29");
    EXPECT_NE(GroupItem(browser->GroupAnchors().sitesRoot, "Transit LANs"), nullptr);
    // With its last device placed in a site, "Unassigned" has nothing left to stand for and must
    // vanish from the tree.
    EXPECT_EQ(GroupItem(browser->GroupAnchors().sitesRoot, "Unassigned"), nullptr);
}

// Each protected command checks its level itself, whatever its menu showed:
// sent without the right it says why and changes nothing.
TEST_F(BrowserCommandsTest, CommandsCheckTheirRightsThemselves) {
    struct Row {
        const char* what;
        std::function<void()> select;
        UINT command;
        const char* refusal;
        std::function<bool()> unchanged;
    };
    // Put into the tree by hand so that the cloud command has an item to work on. The rows capture
    // it by reference, which holds because they run within this function.
    HTREEITEM cloud = AddItem(browser->MplsFolder(), "MPLS-CORE", browser->DeviceImage(1024), 1024);
    const std::vector<Row> rows = {
        {"removing devices of a shared workspace without level 5",
         [&] {
             // The level is asked for just in a shared workspace, so the row switches that on
             // while selecting, and the loop switches it off again after the checks.
             QVEnvironment::Instance()->SetShareWorkspace(true);
             SelectDevices({Device("HQ-CORE1"), Device("HQ-CORE2")});
         },
         browser::ID_SELECTION_REMOVE_FROM_WORKSPACE, "Remove devices operation",
         [] { return InWorkspace("HQ-CORE1") && InWorkspace("HQ-CORE2"); }},
        {"adding devices to a site without level 20",
         [&] {
             SelectDevices({Device("HQ-CORE1"), Device("HQ-CORE2")});
         },
         browser::ID_SELECTION_ADD_TO_SITE, "Add devices to site operation",
         [] { return !outside::WasCalled("DevicepanelCenter::AddDevicesToSite 2"); }},
        {"removing an MPLS cloud without level 5", [&] { deviceTree.SelectItem(cloud); },
         browser::ID_REMOVE_MPLS_CLOUD, "Remove devices operation",
         [&] { return Device("HQ-CORE1") != nullptr; }},
        {"a new site without level 20",
         [&] { browser->SelectGroupItem(GroupItem(browser->GroupAnchors().sitesRoot, "HQ")); },
         browser::ID_SITE_NEW_CHILD, "Edit site operation",
         [] { return !outside::WasCalled("DevicepanelCenter::NewSite"); }},
        {"the site manager without level 20",
         [&] { browser->SelectGroupItem(browser->GroupAnchors().sitesRoot); }, browser::ID_SITE_PROPERTIES,
         "Edit site operation", [&] { return main->commands.empty(); }},
    };
    for (const Row& row : rows) {
        // Levels 8 and 19 are granted, but the rows need 5 or 20, so each command meets a refusal.
        // The rights are set before select, so the selection is made under them too.
        AllowOnly({8, 19});
        row.select();
        std::vector<std::string> texts;
        {
            testsupport::ModalAnswerers answers;
            answers.RecordMessageBoxes(texts);
            // A refused command still counts as handled, hence the true result; the refusal shows
            // in the message box instead.
            EXPECT_TRUE(Run(row.command)) << row.what;
        }
        // An assertion and not an expectation, because the next line reads the first text and
        // there has to be one.
        ASSERT_EQ(texts.size(), 1u) << row.what;
        EXPECT_NE(texts.front().find(row.refusal), std::string::npos) << row.what << ": " << texts.front();
        EXPECT_TRUE(row.unchanged()) << row.what;
        QVEnvironment::Instance()->SetShareWorkspace(false);
    }
}

// A command given on an item it does not apply to, or with nothing
// selected, does nothing: no question, no notice, no change.
TEST_F(BrowserCommandsTest, CommandsOnItemsTheyDoNotApplyToDoNothing) {
    AllowAll();
    struct Row {
        const char* what;
        std::function<void()> select;
        UINT command;
    };
    const std::vector<Row> rows = {
        {"delete on the Local folder", [&] { browser->SelectGroupItem(browser->GroupAnchors().deviceLocal); },
         browser::ID_DEVICE_GROUP_DELETE},
        {"delete on a System group",
         [&] { browser->SelectGroupItem(GroupItem(browser->GroupAnchors().deviceSystem, kSystemGroup)); },
         browser::ID_DEVICE_GROUP_DELETE},
        {"delete link group on a device group", [&] { browser->SelectGroupItem(LocalGroup()); },
         browser::ID_LINK_GROUP_DELETE},
        {"documenting a folder's groups on a group", [&] { browser->SelectGroupItem(LocalGroup()); },
         browser::ID_DOCUMENT_GROUP_FOLDER},
        {"properties on a type folder", [&] { deviceTree.SelectItem(browser->FindTypeFolder(1000)); }, 33584},
        {"ping on an interface without an address",
         [&] { deviceTree.SelectItem(Interface("BR-DIST1", "GigabitEthernet1/0/10")); },
         browser::ID_INTERFACE_PING},
        {"adding a configuration file on a device", [&] { deviceTree.SelectItem(Device("HQ-CORE1")); },
         browser::ID_ADD_DEVICE_CONFIG},
        {"an MPLS command on a router", [&] { deviceTree.SelectItem(Device("HQ-WAN-R1")); },
         browser::ID_MPLS_VIEW_ROUTING},
    };
    // Taken before all rows, so that one comparison at the end covers any group lost or added
    // along the way.
    const std::size_t groups = StoredDeviceGroups().size();
    for (const Row& row : rows) {
        row.select();
        // Created after the selection, so that what selecting might show is not counted against
        // the command. No answers are prepared, because nothing should ask.
        testsupport::ModalAnswerers answers;
        Run(row.command);
        testsupport::PumpEvents();
        // The text after the check is evaluated just on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(answers.Seen().empty()) << row.what << ": " << answers.Seen().front();
    }
    EXPECT_EQ(StoredDeviceGroups().size(), groups);
    // Covers the properties command on a type folder: the pane must not have taken up a name from
    // it.
    EXPECT_TRUE(properties.GetCurrentName().empty());
}

// A device item's data is a number (its type code, or in the whole
// workspace's list its topology number, which is negative), a cloud's -1:
// the commands read neither as an object or a type. The device goes by its
// name to the module, and a cloud the workspace does not know passes nothing on.
class RecordingCollaboration : public GuiCollaborationCenter {
public:
    // Notes the device name and the type passed on, then reports false. The test reads the list
    // afterwards, so a call that should not have happened would show up as an extra entry.
    bool RunDeviceCommand(unsigned command, const std::string& device, int type) override {
        runs.push_back({device, type});
        return false;
    }
    std::vector<std::pair<std::string, int>> runs;
};

TEST_F(BrowserCommandsTest, ItemDataIsNeverTakenForAnObjectOrAType) {
    AllowAll();
    RecordingCollaboration collaboration;
    // The factory gives out the address of the local object, so it is reset below before the
    // function ends.
    CModhubBase::SetFactoryFor(GuiCollaborationCenter::kModhubKey,
                               ModhubFactory([&] { return &collaboration; }));
    deviceTree.SelectItem(Device("HQ-CORE1"));
    EXPECT_TRUE(Run(34006));
    // Item data of -1 is no valid address, so a command that used it as a pointer would fail on
    // this item. The three ids are then run on it in turn.
    HTREEITEM wan = AddItem(browser->WanFolder(), "WAN-9", Own(kOwnWanCloud), static_cast<DWORD_PTR>(-1));
    deviceTree.SelectItem(wan);
    for (UINT id : {33369u, 33584u, 34006u}) {
        testsupport::ModalAnswerers answers;
        Run(id);
        testsupport::PumpEvents();
        EXPECT_TRUE(answers.Seen().empty()) << id << ": " << answers.Seen().front();
    }
    CModhubBase::SetFactoryFor(GuiCollaborationCenter::kModhubKey, ModhubFactory());
    // One entry in all: the command on HQ-CORE1 passed on the type 2001, and the same command on
    // the cloud added nothing.
    EXPECT_EQ(collaboration.runs, (std::vector<std::pair<std::string, int>>{{"HQ-CORE1", 2001}}));
    EXPECT_TRUE(properties.GetCurrentName().empty());
}

// A site the property pane shows follows devices that left the workspace.
TEST_F(BrowserCommandsTest, TheSiteInThePropertyPaneFollowsDevicesRemoved) {
    AllowAll();
    // The site's page comes from the device panel, as in the program.
    devicepanel::RegisterCentre();
    // Restores the factory from a destructor because a failed assertion returns from the test
    // early and would skip a plain line at the end.
    struct Restore {
        ~Restore() { CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey, ModhubFactory()); }
    } restore;
    HTREEITEM hq = GroupItem(browser->GroupAnchors().sitesRoot, "HQ");
    ASSERT_NE(hq, nullptr);
    browser->SelectGroupItem(hq);
    main->ShowWindow(SW_SHOW);
    properties.ShowWindow(SW_SHOW);
    testsupport::PumpEvents(2);
    browser->ShowSiteProperties(hq);
    ASSERT_EQ(properties.GetPageKind(), propertypane::kPageDataObject);
    // Searches the grid anew at each call, since the items may be built again when the site
    // changes. A missing item gives an empty string.
    const auto count = [this] {
        CXTPPropertyGridItem* site = properties.GetGrid().FindItem("Site");
        CXTPPropertyGridItem* devices = site ? site->FindItem("Devices") : nullptr;
        return devices ? devices->GetValue().str() : std::string();
    };
    const std::string before = count();
    // Besides guarding the test this protects the std::stoi below, which throws on empty text.
    ASSERT_FALSE(before.empty());
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    std::string error;
    ASSERT_TRUE(manager->RemoveDevices({"HQ-PC1"}, error)) << error;
    // One device was removed, so a count of "18" would have to become "17" with no further call to
    // show the site again.
    EXPECT_EQ(count(), std::to_string(std::stoi(before) - 1));
    CXTPPropertyGridItem* listed = properties.GetGrid().FindItem("Devices");
    // The list itself must exist; otherwise a vanished list would be taken for a device that left
    // it.
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->FindItem("HQ-PC1"), nullptr);
}
