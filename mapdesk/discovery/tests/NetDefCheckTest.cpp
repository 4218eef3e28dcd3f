// The network definition check: which devices the rows retype, in which
// order rows decide, pacing and cancel.
#include "discovery/NetDefCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace discovery::netdef;

namespace {

// Runs CheckNDTable on hand-built rows and devices and compares the returned changes with a
// complete expected list, so their order and fields count as well as their number. The hooks are
// lambdas that record what the check shows, asks or waits for, which makes progress, pacing,
// cancel and the parse decision testable without a user interface or real waiting. The last test
// leaves the table aside and gives ConfigFileParses real files in a temporary directory.
NDTableRow Rule(const std::string& host, bool regex, const std::string& ranges, int type,
                const std::string& driver = {}) {
    NDTableRow r;
    r.hostnameExpression = host;
    r.isRegularExpression = regex;
    r.ipRanges = ranges;
    r.deviceType = type;
    r.driverId = driver;
    return r;
}

// Sets hasConfigFile and leaves known at its default, so a test that needs an excluded device
// clears one of these flags itself.
NDCheckDevice Device(const std::string& host, int type, std::vector<std::string> addresses = {},
                     const std::string& driver = {}) {
    NDCheckDevice d;
    d.hostName = host;
    d.hasConfigFile = true;
    d.subType = type;
    d.addresses = std::move(addresses);
    d.driverId = driver;
    return d;
}

} // namespace

TEST(NetDefCheckTest, TheFirstMatchingRowDecidesEachDevice) {
    // The name fits both BR- patterns below and the third row sets no ranges, so without the
    // cleared flag a row would propose a change. The same holds for BR-ACC4 and its missing file.
    NDCheckDevice unknown = Device("BR-ACC3", 1009);
    unknown.known = false;
    NDCheckDevice noFile = Device("BR-ACC4", 1009);
    noFile.hasConfigFile = false;
    const std::vector<NDCheckDevice> devices = {
        Device("BR-ACC1", 1009, {"10.2.10.2"}),
        Device("BR-ACC2", 1009, {"172.16.0.1", "10.2.20.2"}, "{old}"),
        Device("BR-CORE1", 2001, {"10.2.0.1"}),
        Device("HQ-ACC1", 1009, {"10.1.10.2"}),
        unknown,
        noFile,
    };
    // Order matters here. BR-CORE1 stops at the second row, which gives it the type it already
    // has; if the check went on, the third row would turn it into 1000.
    const std::vector<NDTableRow> rows = {
        Rule("BR-ACC.*", true, "10.2.10.0/24; 10.2.20.0/24", 2001, "{new}"), // the two branch switches
        Rule("BR-CORE1", false, "", 2001),                                   // already so: nothing
        Rule("BR-.*", true, "", 1000),               // never reached for the devices above
        Rule("hq-acc1", false, "10.9.0.0/16", 2001), // its address is outside
    };
    std::vector<std::string> shown;
    NDCheckHooks hooks;
    hooks.progress = [&](int n, const std::string& text) { shown.push_back(std::to_string(n) + " " + text); };
    const std::vector<NDDeviceChange> changes = CheckNDTable(rows, devices, NDPacing{}, hooks);
    EXPECT_EQ(changes, (std::vector<NDDeviceChange>{{"BR-ACC1", "", 1009, "{new}", 2001},
                                                    {"BR-ACC2", "{old}", 1009, "{new}", 2001}}));
    ASSERT_EQ(shown.size(), devices.size()) << "every device is counted and shown";
    // Numbers start at 1, so index 4 holds device 5, the one with known cleared: a skipped device
    // still takes a number.
    EXPECT_EQ(shown[4], "5 Checking device BR-ACC3 ...");
}

TEST(NetDefCheckTest, ARowWithoutDriverKeepsTheDevicesDriver) {
    const auto changes =
        CheckNDTable({Rule("", false, "10.2.0.0/16", 2001)}, {Device("BR-ACC1", 1009, {"10.2.10.2"}, "{d}")},
                     NDPacing{}, NDCheckHooks{});
    EXPECT_EQ(changes, (std::vector<NDDeviceChange>{{"BR-ACC1", "{d}", 1009, "{d}", 2001}}));
}

TEST(NetDefCheckTest, ACancelDropsEveryProposalAndPacingSleepsPerBatch) {
    std::vector<NDCheckDevice> devices;
    for (int i = 1; i <= 12; ++i)
        devices.push_back(Device("SW" + std::to_string(i), 1009));
    const std::vector<NDTableRow> rows = {Rule("SW.*", true, "", 2001)};

    std::vector<int> sleptBefore;
    int shown = 0;
    NDCheckHooks hooks;
    hooks.progress = [&](int n, const std::string&) { shown = n; };
    // The sleep comes before the progress call of the same device, so shown still holds the
    // previous number: 4 shown means the pause is before device 5.
    hooks.sleep = [&](int ms) {
        EXPECT_EQ(ms, 7);
        sleptBefore.push_back(shown + 1);
    };
    EXPECT_EQ(CheckNDTable(rows, devices, NDPacing{5, 7}, hooks).size(), 12u);
    // With a batch of 5, twelve devices give pauses at 5 and 10; the next would be at 15, past the
    // end.
    EXPECT_EQ(sleptBefore, (std::vector<int>{5, 10}));

    int asked = 0;
    // The first ten questions let the check go on and the eleventh cancels it. shown still holds
    // 12 from the run above, so the last expectation needs this run to report progress and stop
    // early.
    hooks.cancelled = [&] { return ++asked > 10; };
    EXPECT_TRUE(CheckNDTable(rows, devices, NDPacing{5, 7}, hooks).empty()) << "found ones are dropped too";
    EXPECT_LT(shown, 12) << "the check stops at the cancel";
}

// A row whose driver and type the device's configuration does not parse with
// is passed over, and so is every later row with the same pair; the first
// row whose pair parses decides the device.
TEST(NetDefCheckTest, APairTheFileDoesNotParseWithIsNotTriedAgain) {
    NDCheckDevice device = Device("BR-ACC1", 1009, {"10.2.10.2"}, "{d}");
    device.configFile = "/ws/BR-ACC1.config";
    const std::vector<NDTableRow> rows = {
        Rule("BR-ACC1", false, "", 2001, "{bad}"),
        Rule("BR-.*", true, "", 2001, "{bad}"),     // the same pair: not parsed again
        Rule("BR-ACC.*", true, "", 2002, "{bad}"),  // another type: tried
        Rule("BR-ACC.*", true, "", 2003, "{good}"), // decides
        Rule(".*", true, "", 2004, "{good}"),       // never reached
    };
    std::vector<std::string> tried;
    NDCheckHooks hooks;
    // The answer depends on the driver alone, but the type is recorded too, because a failed pair
    // is remembered by both.
    hooks.parses = [&](const std::string& file, const std::string& driver, int type) {
        tried.push_back(file + " " + driver + " " + std::to_string(type));
        return driver == "{good}";
    };
    EXPECT_EQ(CheckNDTable(rows, {device}, NDPacing{}, hooks),
              (std::vector<NDDeviceChange>{{"BR-ACC1", "{d}", 1009, "{good}", 2003}}));
    // Five rows match by name but only three parses happen: the second row repeats a failed pair,
    // and the fourth decides before the fifth is looked at.
    EXPECT_EQ(tried,
              (std::vector<std::string>{"/ws/BR-ACC1.config {bad} 2001", "/ws/BR-ACC1.config {bad} 2002",
                                        "/ws/BR-ACC1.config {good} 2003"}));

    // The failed pairs are the device's own: the next device tries them again.
    NDCheckDevice other = device;
    // Only the name differs, so both devices share one configuration file. Three tries for each
    // give 6; failures remembered per file would give fewer.
    other.hostName = "BR-ACC2";
    tried.clear();
    EXPECT_EQ(CheckNDTable(rows, {device, other}, NDPacing{}, hooks).size(), 2u);
    EXPECT_EQ(tried.size(), 6u);

    // When no row's pair parses, the device gets no proposal.
    hooks.parses = [](const std::string&, const std::string&, int) { return false; };
    EXPECT_TRUE(CheckNDTable(rows, {device}, NDPacing{}, hooks).empty());
}

TEST(NetDefCheckTest, AConfigFileParsesWhenItNamesAHostOrAnOperatingSystem) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("netdefcheck-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text; // nullptr: no such file
        bool parses;
    };
    const Case cases[] = {
        {"router.config", "hostname BR-ACC1\n!\ninterface Vlan10\n ip address 10.2.10.2 255.255.255.0\n",
         true},
        {"nameless.config", "version 15.2\n!\ninterface GigabitEthernet0/1\n shutdown\n", true},
        {"notes.txt", "Please call the branch before Monday.\n", false},
        {"empty.config", "", false},
        {"missing.config", nullptr, false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / c.name;
        // An empty text still creates a file, while nullptr creates none, which keeps the empty
        // and missing cases apart. The stream is a temporary, so it is closed and its text written
        // out before the file is parsed.
        if (c.text)
            std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(ConfigFileParses(file.string()), c.parses) << c.name;
    }
    std::filesystem::remove_all(dir);
}
