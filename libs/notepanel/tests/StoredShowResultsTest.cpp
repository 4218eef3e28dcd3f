// Stored show-command output of a data folder: a device's tables and its
// commands' files are found under the names the workspace stores them by
// (a host name with a "/" included), a command finds the table it prints,
// and the results window lists and shows them.
#include "notepanel/StoredShowResults.h"
#include "notepanel/ShowResultsWindow.h"

#include "corelib/CHostName.h"
#include "testsupport/GuiTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using notepanel::ShowResultsWindow;
using notepanel::StoredShowResults;

namespace {

class StoredShowResultsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        folder = fs::path(HomeFolder()) / "Data";
        Write(folder / "R1.route.txt", "R1#show ip route\nC 10.0.0.0/24 is directly connected\n");
        Write(folder / "R1.config", "hostname R1\n");
        Write(folder / "R1.show" / "show version.txt", "IOS XE 17.9\n");
        Write(folder / "R1.show" / "show clock.txt", "12:00:00\n");
        // A name with a separator is stored under its file-name form.
        const std::string odd = CHostName::TransformHostName("core/1");
        Write(folder / (odd + ".arp.txt"), "arp\n");
        Write(folder / (odd + ".show") / "show users.txt", "none\n");
    }
    void TearDown() override {
        delete ShowResultsWindow::Current();
        GuiTest::TearDown();
    }
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path folder;
};

std::vector<std::string> Titles(const std::vector<notepanel::StoredOutput>& outputs) {
    std::vector<std::string> out;
    for (const auto& o : outputs)
        out.push_back(o.title);
    return out;
}

} // namespace

TEST_F(StoredShowResultsTest, ADevicesTablesAndCommandsAreFoundByTheirStoredNames) {
    EXPECT_EQ(StoredShowResults::DevicesIn(folder.string()), (std::vector<std::string>{"R1", "core/1"}));
    EXPECT_EQ(Titles(StoredShowResults::OfDevice(folder.string(), "R1")),
              (std::vector<std::string>{"Configuration", "Route table", "show clock", "show version"}));
    EXPECT_EQ(Titles(StoredShowResults::OfDevice(folder.string(), "core/1")),
              (std::vector<std::string>{"ARP table", "show users"}));
    EXPECT_TRUE(StoredShowResults::OfDevice(folder.string(), "R2").empty());
    // A command finds the table it prints, else its own file.
    EXPECT_EQ(StoredShowResults::OfCommand(folder.string(), "R1", "sh ip ro").title, "Route table");
    EXPECT_EQ(StoredShowResults::OfCommand(folder.string(), "R1", "show version").path,
              (folder / "R1.show" / "show version.txt").string());
    EXPECT_TRUE(StoredShowResults::OfCommand(folder.string(), "R1", "show inventory").path.empty());
}

TEST_F(StoredShowResultsTest, TheWindowListsTheDevicesAndShowsTheChosenOutput) {
    ShowResultsWindow::Request request;
    request.folders = {{"Workspace", folder.string()}};
    request.devices = {"R1", "R2"};
    request.device = "R1";
    request.command = "show version";
    ShowResultsWindow* window = ShowResultsWindow::Open(request);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Entries(),
              (std::vector<std::string>{"R1", "R1: show version", "R1: Configuration", "R1: Route table",
                                        "R1: show clock", "R2",
                                        std::string("R2: ") + ShowResultsWindow::kNoOutput}));
    EXPECT_EQ(window->ShownEntry(), "R1: show version");
    EXPECT_EQ(window->ShownText(), "IOS XE 17.9\n");
    ASSERT_TRUE(window->Select("R1: Route table"));
    EXPECT_EQ(window->ShownText(), "R1#show ip route\nC 10.0.0.0/24 is directly connected\n");

    // A second request fills the same window: no device lists none, all
    // devices every device the folder holds.
    ShowResultsWindow::Request none;
    none.folders = {{"Workspace", folder.string()}};
    EXPECT_EQ(ShowResultsWindow::Open(none), window);
    EXPECT_TRUE(window->Entries().empty());
    ShowResultsWindow::Request all = none;
    all.allDevices = true;
    EXPECT_EQ(ShowResultsWindow::Open(all), window);
    const std::vector<std::string> entries = window->Entries();
    EXPECT_EQ(entries.front(), "R1");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "core/1: show users"), entries.end());
}
