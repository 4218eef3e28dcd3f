// The device menu builder that the context helper hands to outside modules,
// and the device command dispatcher's own decisions: which ids do nothing,
// which refuse with their own text, which reach a module this platform lacks.
#include "centres/ContextHelper.h"
#include "centres/ExternalTools.h"

#include "mapcommands/CDeviceTableDlg.h"
#include "mapcommands/DeviceContextMenu.h"
#include "testsupport/GuiTest.h"

#include "corelib/CConf.h"
#include "corelib/DeviceType.h"
#include "corelib/QVEnvironment.h"
#include "mfc/CMenu.h"
#include "outside/NotAvailable.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>
#include <vector>

using namespace mapcommands;

namespace {

// The menu as lines: "-" a separator, "caption>" a pop-up with its items
// indented.
std::vector<std::string> Lines(const CMenu& menu, const std::string& indent = "") {
    std::vector<std::string> out;
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            out.push_back(indent + "-");
        } else if ((item.flags & MF_POPUP) && item.popup) {
            // A pop-up gives its caption with > and then its own items two blanks deeper, as in
            // "Device Data>" followed by "  Route Table...".
            out.push_back(indent + item.text.str() + ">");
            for (const std::string& line : Lines(*item.popup, indent + "  "))
                out.push_back(line);
        } else {
            // An item flagged as a pop-up but without a menu also ends here, as a plain caption.
            out.push_back(indent + item.text.str());
        }
    }
    return out;
}

// Menu and dispatcher tests share this fixture. The share flag and the version live in the shared
// QVEnvironment instance, so what a test sets there would reach later tests; both are saved before
// the body and put back after it, while boxes gathers the texts of message boxes that come up in
// between.
class ContextHelperTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(boxes);
        outside::ResetNotAvailableNotices();
        savedShare = QVEnvironment::Instance()->IsShareWorkspace();
        savedVersion = QVEnvironment::Instance()->GetCurrentVersion();
    }
    void TearDown() override {
        QVEnvironment::Instance()->SetShareWorkspace(savedShare);
        QVEnvironment::Instance()->SetCurrentVersion(savedVersion);
        // answers writes into boxes, which is declared after it and would be destroyed first;
        // releasing it here ends the recording while the vector still exists.
        answers.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::vector<std::string> boxes;
    bool savedShare = false;
    CVersion savedVersion;
};

} // namespace

// Builds the menu for a few types in the full or the short form and compares the complete list of
// lines, so an extra, missing or moved entry fails the case. A type that is refused has to leave
// the menu empty as well as return 0.
TEST_F(ContextHelperTest, TheDeviceMenuOffersWhatTheTypeAllows) {
    QVContextHelper* helper = QVContextHelperImp::GetInstance();
    struct Case {
        const char* what;
        int type;
        bool shortForm;
        // Stands for zero or not zero only: the builders' exact number is not compared.
        int result;
        std::vector<std::string> lines;
    } cases[] = {
        {"a type without a register", 4242, false, 0, {}},
        {"a LAN, which is no device and has no settings", DeviceType::lan_segment, false, 0, {}},
        {"the short form stops after ping and traceroute",
         DeviceType::router,
         true,
         1,
         {"Device Settings...", "-", "Telnet/SSH CLI...\tCtrl+T", "Ping to...\tCtrl+G",
          "Traceroute to...\tCtrl+R", "-"}},
        {"an end system needs no log-in",
         DeviceType::end_system,
         false,
         1,
         {"Telnet/SSH CLI...\tCtrl+T", "Ping to...\tCtrl+G", "Traceroute to...\tCtrl+R", "-", "Device Data>",
          "  Route Table...", "-", "Advanced Tools>", "  Traceroute from\tF12", "  SNMP Walk...", "  -",
          "  Customize...", "-", "Properties..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case, because the builders add to the menu they are given.
        CMenu menu;
        menu.CreatePopupMenu();
        const int result = c.shortForm ? helper->BuildSharedDeviceMenu(&menu, c.type, "R1")
                                       : helper->BuildDeviceMenu(&menu, c.type, "R1");
        EXPECT_EQ(result != 0, c.result != 0);
        EXPECT_EQ(Lines(menu), c.lines);
    }
}

// Ten external tools at most, as commands 20 to 29 captioned by their keys.
TEST_F(ContextHelperTest, TheAdvancedToolsOfferTheFirstTenTools) {
    CConf tools(kToolsFile);
    // Eleven tools, "Tool A" to "Tool K", one more than the menu takes: Tool K has to be missing
    // from the ids below.
    for (int i = 0; i < 11; ++i)
        tools.SetValue(kToolsSection, "Tool " + std::string(1, static_cast<char>('A' + i)),
                       "tool" + std::to_string(i));
    CMenu menu;
    menu.CreatePopupMenu();
    ASSERT_NE(BuildDeviceContextMenu(&menu, DeviceType::router, nullptr, false, "R1"), 0);
    const CMenu* advanced = nullptr;
    for (const CMenu::Item& item : menu.Items())
        if (item.text == "Advanced Tools")
            advanced = item.popup;
    ASSERT_NE(advanced, nullptr);
    std::vector<UINT> ids;
    for (const CMenu::Item& item : advanced->Items())
        if (!(item.flags & MF_SEPARATOR))
            ids.push_back(static_cast<UINT>(item.id));
    // Three fixed commands, the ten tools in the order they were set, then the customizing entry.
    // Separators were skipped, so their places are not tested here.
    const std::vector<UINT> expected = {ID_DEVICE_PING_FROM,
                                        ID_DEVICE_TRACEROUTE_FROM,
                                        ID_DEVICE_SNMP_WALK,
                                        20,
                                        21,
                                        22,
                                        23,
                                        24,
                                        25,
                                        26,
                                        27,
                                        28,
                                        29,
                                        ID_DEVICE_TOOLS_CUSTOMIZE};
    EXPECT_EQ(ids, expected);
    CString caption;
    // The tenth tool has i = 9: its letter is 'A' + 9 = 'J' and its command 20 + 9 = 29.
    advanced->GetMenuString(29, caption, MF_BYCOMMAND);
    EXPECT_EQ(caption, "Tool J") << "command 29 is the tenth tool";
}

// A shared workspace names the settings so and adds the CLI settings; the
// copy model puts "Copy Device(s)" first and the removal before Properties.
TEST_F(ContextHelperTest, SharedWorkspaceAndCopyModelChangeTheEntries) {
    QVEnvironment::Instance()->SetShareWorkspace(true);
    // Only the run model is changed on this copy; it takes effect once the copy is set back.
    CVersion version = QVEnvironment::Instance()->GetCurrentVersion();
    version.SetRunModel(kRunModelCopyDevices);
    QVEnvironment::Instance()->SetCurrentVersion(version);
    CMenu menu;
    menu.CreatePopupMenu();
    ASSERT_NE(BuildDeviceContextMenu(&menu, DeviceType::router, nullptr, false, "R1"), 0);
    const std::vector<std::string> lines = Lines(menu);
    // Guards the indexes 0 to 3 below as well as size() - 3, which would wrap round for a list of
    // fewer than three lines.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Copy Device(s)");
    EXPECT_EQ(lines[1], "Shared Device Settings...");
    EXPECT_EQ(lines[2], "Telnet/SSH CLI Settings...");
    EXPECT_EQ(lines[3], "-");
    // Third from the end; the line between it and Properties is left unchecked.
    EXPECT_EQ(lines[lines.size() - 3], "Remove Configuration from Map");
    EXPECT_EQ(lines.back(), "Properties...");
}

TEST_F(ContextHelperTest, TheDispatcherRefusesDoesNothingOrSaysWhatIsMissing) {
    const std::string cli = outside::NotAvailableText("A command-line session to a device");
    // Ids 19 and 30 sit right beside the tool commands 20 to 29. For 33005 an empty device name
    // outweighs the type: LAN1 is refused as a LAN, but an empty name with the same type gets on
    // to the command-line session.
    struct Case {
        const char* what;
        unsigned id;
        std::string device;
        int type;
        std::string told; // "" for no message box
    } cases[] = {
        {"19 is no tool", 19, "R1", DeviceType::router, ""},
        {"30 is no tool", 30, "R1", DeviceType::router, ""},
        {"99 changes no type", 99, "R1", DeviceType::router, ""},
        {"an id without an entry", 1, "R1", DeviceType::router, ""},
        {"a virtual routing table only for MPLS clouds", 34148, "R1", DeviceType::router, ""},
        {"emulated editing of an access point is edited elsewhere", 33049, "AP1", 1047, ""},
        {"emulated editing of a firewall", 33049, "FW1", 1002,
         "Emulated config editing is not supported for firewall now."},
        {"emulated editing of a switch", 33049, "SW1", 1009,
         "Emulated config editing is not supported for L2 switch now."},
        {"emulated editing of an end system", 33049, "PC1", 1004,
         "Emulated config editing is not supported for this device now."},
        {"Telnet/SSH of a LAN", 33005, "LAN1", DeviceType::lan_segment,
         "The function Telnet/SSH is not supported for the device type."},
        {"an empty CLI window needs no device", 33005, "", DeviceType::lan_segment, cli},
        {"a tool that is not set up", 20, "R1", DeviceType::router, ""},
        {"ping", 33050, "R1", DeviceType::router, outside::NotAvailableText("Ping to a device")},
        {"the stored ARP table needs a workspace", 33369, "R1", DeviceType::router,
         mapcommands::kNoWorkspaceForTablesText},
        {"device groups are still to come", 33140, "R1", DeviceType::router,
         outside::NotYetText("Adding a device to a device group")},
        {"the NAT table needs the live device", 34357, "R1", DeviceType::router,
         outside::NotAvailableText("Reading NAT tables from devices")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outside::ResetNotAvailableNotices();
        // boxes keeps growing over the cases, so a case is judged by what it adds: nothing, or
        // exactly one text.
        const std::size_t from = boxes.size();
        CContextHelper::ExecuteDeviceCommand(c.id, c.device, c.type, 0);
        if (c.told.empty()) {
            EXPECT_EQ(boxes.size(), from);
        } else {
            ASSERT_EQ(boxes.size(), from + 1);
            EXPECT_NE(boxes.back().find(c.told), std::string::npos) << boxes.back();
        }
    }
}

// The address commands an outside module appends run through the helper;
// an id outside them does nothing.
TEST_F(ContextHelperTest, AddressCommandsRunThroughTheHelper) {
    QVContextHelper* helper = QVContextHelperImp::GetInstance();
    EXPECT_TRUE(helper->IsAvailable());
    CMenu menu;
    menu.CreatePopupMenu();
    helper->AppendAddressCommands(&menu);
    EXPECT_EQ(Lines(menu), (std::vector<std::string>{"Telnet/SSH CLI...", "Ping...", "Traceroute..."}));
    ContextCommandRequest request;
    request.address = "10.1.1.1";
    // 33000 is not among the appended commands; the empty boxes after it make the single box below
    // the ping's own.
    request.commandId = 33000;
    helper->RunAddressCommand(request);
    EXPECT_TRUE(boxes.empty());
    request.commandId = centres::ID_ADDRESS_PING;
    helper->RunAddressCommand(request);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.back().find(outside::NotAvailableText("Ping to an address")), std::string::npos);
}

// The external tools start with the device's texts put into their command
// line, as one argument list; a program that cannot be found is told.
TEST_F(ContextHelperTest, ExternalToolsStartWithTheDevicesTexts) {
    const struct {
        // The first double quote ends the program and starts the arguments; blanks around the
        // program are dropped. In the arguments a quoted stretch stays one item: in the /opt/mib
        // line the second and third quotes enclose what becomes "R1 with blanks", and -v follows
        // as an item of its own.
        const char* value;
        const char* program;
        std::vector<std::string> args;
    } lines[] = {
        {"/usr/bin/ssh\"-p $(TelnetPort) admin@$(ManagementIP)",
         "/usr/bin/ssh",
         {"-p", "23", "admin@10.0.0.1"}},
        {"  putty  ", "putty", {}},
        // "NULL" is no program: nothing runs, whatever the arguments say.
        {"NULL\"http://$(Hostname)/status", "", {}},
        {"/opt/mib\"\"$(Hostname) with blanks\" -v", "/opt/mib", {"R1 with blanks", "-v"}},
        {"", "", {}},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.value);
        const ExternalTools::CommandLine line = ExternalTools::Expand(l.value, "R1", "10.0.0.1", "23");
        EXPECT_EQ(line.program, l.program);
        EXPECT_EQ(line.args, l.args);
    }

    // Command 21 is the second tool: it runs for the menu's device.
    const std::string marker = HomeFolder() + "/ran-";
    CConf tools(kToolsFile);
    // Set first, so it is command 20; its program is meant not to exist, which the last check
    // needs.
    tools.SetValue(kToolsSection, "First", "/nonexistent/tool");
    // After the replacement touch gets the marker path ending in EDGE1, so the file that appears
    // shows both that the tool ran and that the device's name reached it.
    tools.SetValue(kToolsSection, "Touch", "/usr/bin/touch\"" + marker + "$(Hostname)");
    CContextHelper::ExecuteDeviceCommand(21, "EDGE1", DeviceType::router, 0);
    // The program runs beside the test, so events are pumped until its file is there or the wait
    // runs out.
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return QFileInfo::exists(QString::fromStdString(marker + "EDGE1")); },
                               3000, "the tool to run"));
    const std::size_t from = boxes.size();
    // Unlike a tool command with no entry, which does nothing, an entry whose program cannot be
    // found must tell the user.
    CContextHelper::ExecuteDeviceCommand(20, "EDGE1", DeviceType::router, 0);
    ASSERT_EQ(boxes.size(), from + 1);
    EXPECT_NE(boxes.back().find(ExternalTools::kMissingProgram), std::string::npos);
}
