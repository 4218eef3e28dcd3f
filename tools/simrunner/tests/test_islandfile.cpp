// The island file as the dialog writes it and the simulator reads it.
#include "simrunner/IslandFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace simrunner;

namespace {
// "GONE" is absent on purpose: it plays the member the topology does not know.
const std::set<std::string> kKnown = {"R1", "R2", "R3", "S1", "S2"};
bool Known(const std::string& d) {
    return kKnown.count(d) > 0;
}
} // namespace

TEST(IslandFile, TwoIslandsNumberTheirDevicesFromZeroAndSkipUnknownOnes) {
    IslandFile file;
    file.baseline = "/ws";
    file.simulation = "/ws/DataSet/run/Data/SimulatedRT/";
    file.islands.push_back(IslandOf("Core", {"R1", "R2", "R3"}, Known));
    // A member the topology does not know counts in the size, writes no line.
    file.islands.push_back(IslandOf("Edge", {"S1", "GONE", "S2"}, Known));
    // The whole text is compared, so the order of the keys counts as well. Edge keeps size=3 with
    // two device lines, and S2, third in the list, becomes device1 because GONE uses up no number.
    EXPECT_EQ(IslandFileText(file), "[FileInfo]\n"
                                    "Baseline=/ws\n"
                                    "Simulation=/ws/DataSet/run/Data/SimulatedRT/\n"
                                    "IslandCount=2\n"
                                    "[Island0]\n"
                                    "name=Core\n"
                                    "size=3\n"
                                    "device0=R1\n"
                                    "device1=R2\n"
                                    "device2=R3\n"
                                    "[Island1]\n"
                                    "name=Edge\n"
                                    "size=3\n"
                                    "device0=S1\n"
                                    "device1=S2\n");
    IslandFile back;
    std::string error;
    // Reading the text back must give the same data. The parser's own message is printed if it
    // refuses.
    ASSERT_TRUE(ParseIslandFile(IslandFileText(file), back, error)) << error;
    EXPECT_EQ(back.baseline, file.baseline);
    EXPECT_EQ(back.simulation, file.simulation);
    // An ASSERT, since the lines below index the second island.
    ASSERT_EQ(back.islands.size(), 2u);
    // The size comes from its own line: counting the devices read would give 2.
    EXPECT_EQ(back.islands[1].size, 3);
    EXPECT_EQ(back.islands[1].devices, (std::vector<std::string>{"S1", "S2"}));
}

TEST(IslandFile, LongNamesKeepEveryLineWithinItsLimit) {
    IslandFile file;
    file.simulation = "/s/";
    Island island;
    island.name = std::string(120, 'n');
    island.size = 2;
    island.devices = {std::string(95, 'd'), "R1"};
    file.islands.push_back(island);
    const std::string text = IslandFileText(file);
    // "name=" and 94 letters make 99 characters. The line break in the searched text pins the cut,
    // as a longer name would have another letter there.
    EXPECT_NE(text.find("name=" + std::string(94, 'n') + "\n"), std::string::npos);
    // A cut device name would stand for another device: left out, and the
    // next one numbered from where it would have been.
    EXPECT_EQ(text.find(std::string(95, 'd')), std::string::npos);
    EXPECT_NE(text.find("device0=R1\n"), std::string::npos);
}

// Each text breaks one rule of the format, and why names it in the output when a check fails. The
// fourth promises two islands but holds only [Island0].
TEST(IslandFile, RefusesWhatIsNoIslandFile) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"Baseline=/ws\n", "no section"},
        {"[Other]\nx=1\n", "no [FileInfo]"},
        {"[FileInfo]\nSimulation=/s/\nIslandCount=x\n", "count not a number"},
        {"[FileInfo]\nSimulation=/s/\nIslandCount=2\n[Island0]\nname=a\nsize=0\n", "a section missing"},
        {"[FileInfo]\nIslandCount=0\n", "no simulation folder"},
        {"[FileInfo]\nSimulation=/s/\nIslandCount=1\n[Island0]\nname=a\n", "no size"},
    };
    for (const auto& c : cases) {
        IslandFile out;
        std::string error;
        EXPECT_FALSE(ParseIslandFile(c.text, out, error)) << c.why;
        // The simulator puts this text into its error line, so a refusal without a reason would
        // tell the user nothing.
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

// The name may hold separators, be ".." or be empty, and the path must still lie directly in
// UserData/Temp.
TEST(IslandFile, ItsNameIsOneComponentInsideTheUserFolder) {
    for (const std::string name : {"Sample", "../../etc/x", "a/b", "..", ""}) {
        const std::filesystem::path p = IslandFilePath("/home/u", name);
        // If the slash of "a/b" were kept, the parent would be UserData/Temp/a and this would
        // fail.
        EXPECT_EQ(p.parent_path(), std::filesystem::path("/home/u/UserData/Temp")) << name;
        EXPECT_TRUE(p.filename().string().ends_with("_DeviceData.ini")) << name;
        EXPECT_EQ(p.filename().string().find('/'), std::string::npos) << name;
        EXPECT_NE(p.filename().string().substr(0, 2), "..") << name;
    }
    // An ordinary name must come through unchanged, so replacing every name by a fixed one would
    // not pass.
    EXPECT_EQ(IslandFilePath("/home/u", "Sample").filename(), "Sample_DeviceData.ini");
}
