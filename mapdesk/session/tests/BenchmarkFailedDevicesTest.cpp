// The failed-devices list against the loopback server's benchmark log: paged
// to its end, only a first "Config" step that "Failed" counts, and the list
// file read back as it was written.
#include "session/BenchmarkFailedDevices.h"

#include "SessionFixture.h"
#include "dataport/ws/qvwsap.h"
#include "dataport_ws_peer/SoapPeer.h"

#include "corelib/QVFileSystem.h"

#include <gtest/gtest.h>

using session::BenchmarkFailedDevices;

namespace {

class FailedDevicesTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        dataport::ws::qvwsaps::Instance().getMainAp().SetServerIp(m_peer.HostPort());
    }
    void TearDown() override {
        dataport::ws::qvwsaps::Instance().getMainAp().SetServerIp("");
        SessionTest::TearDown();
    }
    wstest::SoapPeer m_peer;
};

TEST_F(FailedDevicesTest, TheLogIsPagedToItsEndAndOnlyFailedConfigurationsCount) {
    std::vector<wstest::PeerBenchmarkEntry> log;
    for (int i = 0; i < 1234; ++i)
        log.push_back({"ok-" + std::to_string(i), {{"Config", "OK"}}});
    log[3] = {"r1", {{"Config", "Failed"}, {"Route", "OK"}}};
    log[700] = {"r1", {{"Config", "Failed"}}};                  // twice, kept once
    log[701] = {"r2", {{"Config", "failed"}}};                  // another letter case
    log[702] = {"r3", {{"Route", "OK"}, {"Config", "Failed"}}}; // not the first step
    log[703] = {"", {{"Config", "Failed"}}};                    // no name
    log[1233] = {"r4", {{"Config", "Failed"}}};
    m_peer.SetBenchmarkLog(log);

    BenchmarkFailedDevices list(m_home / BenchmarkFailedDevices::kFileName);
    BenchmarkFailedDevices::DeviceSet devices{"stale"};
    list.QueryFromServer(devices);
    EXPECT_EQ(devices, (BenchmarkFailedDevices::DeviceSet{"r1", "r4"}));
    const auto pages = m_peer.Requests("GetDeviceBenchmarkDetailLog");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].Field("nBeginIndex"), "500");
    EXPECT_EQ(pages[2].Field("nBeginIndex"), "1000");
    EXPECT_EQ(pages[2].Field("nMaxEntry"), "500");

    BenchmarkFailedDevices::DeviceSet read;
    ASSERT_TRUE(list.LoadFromFile(read));
    EXPECT_EQ(read, devices);
    EXPECT_NE(coretest::ReadFile(list.File()).find("<BanchmarkFailedDevices>"), std::string::npos);
}

TEST_F(FailedDevicesTest, AFailedPageKeepsWhatWasFoundAndAnEmptyListStillLoads) {
    m_peer.On("GetDeviceBenchmarkDetailLog",
              [](const wstest::PeerRequest&) { return wstest::Fault("busy"); });
    BenchmarkFailedDevices list(m_home / BenchmarkFailedDevices::kFileName);
    BenchmarkFailedDevices::DeviceSet devices{"stale"};
    list.QueryFromServer(devices);
    EXPECT_TRUE(devices.empty());
    BenchmarkFailedDevices::DeviceSet read{"kept"};
    EXPECT_TRUE(list.LoadFromFile(read));
    EXPECT_TRUE(read.empty());

    BenchmarkFailedDevices missing(m_home / "none.xml");
    read = {"kept"};
    EXPECT_FALSE(missing.LoadFromFile(read));
    EXPECT_EQ(read, (BenchmarkFailedDevices::DeviceSet{"kept"}));
}

// The one list follows the workspace that is open when it is asked for: a
// workspace opened later reads its own file, and with none open nothing is
// read or written (no file lands in the working folder).
TEST_F(FailedDevicesTest, TheProcessListFollowsTheOpenWorkspace) {
    const auto first = m_home / "first";
    const auto second = m_home / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(first));
    ASSERT_TRUE(session::FailedDevicesList().SaveToFile({"r1"}));
    EXPECT_EQ(session::FailedDevicesList().File(), first / BenchmarkFailedDevices::kFileName);

    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(second));
    BenchmarkFailedDevices::DeviceSet read{"kept"};
    EXPECT_FALSE(session::FailedDevicesList().LoadFromFile(read));
    EXPECT_EQ(session::FailedDevicesList().File(), second / BenchmarkFailedDevices::kFileName);

    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
    EXPECT_TRUE(session::FailedDevicesList().File().empty());
    EXPECT_FALSE(session::FailedDevicesList().SaveToFile({"r2"}));
    EXPECT_FALSE(std::filesystem::exists(BenchmarkFailedDevices::kFileName));

    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(first));
    ASSERT_TRUE(session::FailedDevicesList().LoadFromFile(read));
    EXPECT_EQ(read, (BenchmarkFailedDevices::DeviceSet{"r1"}));
    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
}

} // namespace
