// Data-folder file names and the device-type registry.
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "netprims/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Host names whose file names are escaped are listed as the host names
// themselves, and a device stored under the older "_" form is still found.
TEST(DataFolderFiles, EscapedNamesReadBackAndOlderNamesAreFound) {
    const fs::path dir = fs::temp_directory_path() / ("datafolder-esc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / (CHostName::TransformHostName("core/1") + ".config")) << "hostname core/1\n";
    std::ofstream(dir / "plain.config") << "hostname plain\n";
    std::ofstream(dir / "edge_2.config") << "hostname edge:2\n"; // written before names were escaped
    QVDataFolder folder(dir.string(), "Lab");
    const std::vector<std::string> listed = folder.ListDevices();
    EXPECT_EQ(listed, (std::vector<std::string>{"core/1", "edge_2", "plain"}));
    for (const std::string& host : listed)
        EXPECT_FALSE(folder.FindConfigFile(host).empty()) << host;
    EXPECT_EQ(folder.FindConfigFile("edge:2"), (dir / "edge_2.config").string());
    EXPECT_EQ(folder.FindConfigFile("edge:2", false), (dir / "edge%3A2.config").string())
        << "new files take the escaped form";
    // With a workspace open, an older file is the one device's whose name
    // folds onto it: listed as that device, found for it and for no other.
    struct Case {
        std::vector<std::string> workspace;
        std::vector<std::string> listed;
        std::vector<std::pair<std::string, bool>> finds; // host, finds edge_2.config
    };
    const std::vector<Case> cases = {
        // "edge:2" alone folds onto it.
        {{"edge:2", "plain", "core/1"}, {"core/1", "edge:2", "plain"}, {{"edge:2", true}, {"edge/2", false}}},
        // A device bears the older name itself: the file is its own.
        {{"edge:2", "edge_2"}, {"core/1", "edge_2", "plain"}, {{"edge:2", false}, {"edge_2", true}}},
        // Two names fold onto it: whose it is cannot be told.
        {{"edge:2", "edge/2"}, {"core/1", "edge_2", "plain"}, {{"edge:2", false}, {"edge/2", false}}},
        // Case counts: "EDGE_2" is another device.
        {{"edge:2", "EDGE_2"}, {"core/1", "edge:2", "plain"}, {{"edge:2", true}}},
    };
    for (const Case& c : cases) {
        QVDataFolder::SetWorkspaceHosts([&c] { return c.workspace; });
        EXPECT_EQ(folder.ListDevices(), c.listed) << c.workspace[1];
        for (const auto& [host, finds] : c.finds)
            EXPECT_EQ(folder.FindConfigFile(host), finds ? (dir / "edge_2.config").string() : std::string())
                << host << " with " << c.workspace[1];
    }
    // A device with files of both forms is listed once, by its own file.
    std::ofstream(dir / "edge%3A2.config") << "hostname edge:2\n";
    QVDataFolder::SetWorkspaceHosts([] { return std::vector<std::string>{"edge:2"}; });
    EXPECT_EQ(folder.ListDevices(), (std::vector<std::string>{"core/1", "edge:2", "plain"}));
    EXPECT_EQ(folder.FindConfigFile("edge:2"), (dir / "edge%3A2.config").string());
    fs::remove(dir / "edge%3A2.config");
    QVDataFolder::SetWorkspaceHosts(nullptr);
    for (const char* name : {"core/1", "", "%", "a..b", ".x", "50%", "x%4"})
        EXPECT_EQ(CHostName::HostNameOfFile(CHostName::TransformHostName(name)), name);
    fs::remove_all(dir);
}

TEST(DataFolderFiles, FindTheDeviceFilesAndKeepNamesInsideTheFolder) {
    const fs::path dir = fs::temp_directory_path() / ("datafolder-" + std::to_string(::getpid()));
    fs::create_directories(dir / "R1.show");
    std::ofstream(dir / "R1.config") << "hostname R1\n";
    std::ofstream(dir / "R1.route.txt") << "C 10.0.0.0/24 is directly connected, Gi0/0\n";
    std::ofstream(dir / "R1.show" / "show version.txt") << "IOS\n";
    QVDataFolder folder(dir.string(), "Lab");
    EXPECT_EQ(folder.FindConfigFile("R1"), (dir / "R1.config").string());
    EXPECT_EQ(folder.FindConfigFile("R2"), "");
    EXPECT_EQ(folder.FindConfigFile("R2", false), (dir / "R2.config").string());
    EXPECT_EQ(folder.FindConfigFile("../R1"), ""); // never a file outside the folder
    std::string text;
    EXPECT_TRUE(folder.ReadTable("R1", DeviceTable::Route, text));
    EXPECT_NE(text.find("10.0.0.0/24"), std::string::npos);
    EXPECT_FALSE(folder.ReadTable("R1", DeviceTable::Arp, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(folder.FindShowCommandResult("R1", "show version").empty());
    EXPECT_TRUE(folder.FindShowCommandResult("R1", "../../R1.config").empty());
    EXPECT_EQ(folder.ListDevices(), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(folder.GetDataFolderPath().back(), '/');

    std::string message;
    for (const char* bad : {"", "..", "a/b", "x:y", "."}) {
        EXPECT_FALSE(QVDataFolder::CheckIsValidName(bad, message)) << bad;
        EXPECT_FALSE(message.empty());
    }
    EXPECT_TRUE(QVDataFolder::CheckIsValidName("Before change 42", message));
    fs::remove_all(dir);
}

TEST(DeviceTypeRegistry, TypesMainTypesAndActions) {
    const QVDeviceFactory* f = QVDeviceFactory::Instance();
    EXPECT_EQ(f->GetMainType(DeviceType::ios_l3_switch), DeviceType::l3_switch);
    EXPECT_EQ(f->GetMainType(12345), 0);
    EXPECT_EQ(f->GetRegister(12345), nullptr);
    EXPECT_EQ(f->GetSubTypes(DeviceType::firewall), (std::vector<int>{1002, 2002}));
    EXPECT_EQ(f->GetDeviceTypeBySymbolID(f->GetRegister(1009)->GetSymbolID()), 1009);
    EXPECT_EQ(f->GetDeviceTypeByIndex(f->GetIndexOfDeviceSubType(2001)), 2001);
    EXPECT_TRUE(f->IsValidAction(2001, 18));
    EXPECT_TRUE(f->IsValidAction(1004, 24));
    EXPECT_FALSE(f->IsValidAction(1004, 18)); // no configuration on an end system
    EXPECT_FALSE(f->IsValidAction(1007, 24)); // nor anything on a LAN
    EXPECT_FALSE(f->IsValidAction(12345, 1));
    EXPECT_TRUE(DeviceType::IsRealDevice(2002));
    EXPECT_TRUE(DeviceType::IsNetworkDevice(1009));
    EXPECT_FALSE(DeviceType::IsNetworkDevice(1004));
    EXPECT_TRUE(DeviceType::IsWanOrLan(1024));
    EXPECT_TRUE(DeviceType::IsEndSystemDevice(1027));
    EXPECT_EQ(DeviceType::Int2Str(1001), "L3 Switch");
    const auto gateways = f->GetTypesCanAsGateWay(true);
    EXPECT_NE(std::find(gateways.begin(), gateways.end(), 2002), gateways.end());
    EXPECT_EQ(std::find(gateways.begin(), gateways.end(), 1009), gateways.end());
}
