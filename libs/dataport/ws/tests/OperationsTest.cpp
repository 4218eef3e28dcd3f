// The web-service operations as the peer sees them: element names, arrays,
// records, and the access point's client value and success memory.
#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsbg.h"
#include "dataport/ws/qvwsgen.h"
#include "dataport/ws/qvwslivedata.h"
#include "dataport/ws/qvwsuser.h"
#include "dataport_ws_peer/SoapPeer.h"

#include <gtest/gtest.h>

using namespace dataport::ws;
using wstest::PeerReply;
using wstest::PeerRequest;

namespace {

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override { m_ap.SetServerIp(m_peer.HostPort()); }
    wstest::SoapPeer m_peer;
    qvwsap m_ap;
};

TEST_F(OperationsTest, Login6SendsTheRecordAndTheAccessPointTakesTheSessionValue) {
    auto c = m_ap.CreateQVWsUser();
    EXPECT_TRUE(c->GetOfflineCheck());
    qvwsuser::LoginInfo info{"old", "host-1", "admin", "secret", "Type_ZU"};
    bool ok = false;
    qvwsuser::LoginRetInfo ret;
    ASSERT_EQ(c->Login6(info, &ok, &ret), kS_OK) << c->GetErrorText();
    EXPECT_TRUE(ok);
    EXPECT_EQ(ret.nUserID, 7);
    EXPECT_EQ(ret.nSessionTimeout, 30);
    EXPECT_EQ(ret.sNewSessionID, "S1");
    EXPECT_EQ(ret.sSVNVersion, "9.1");
    const PeerRequest r = m_peer.Requests("Login6").at(0);
    EXPECT_EQ(r.path, qvwsuser::kServicePath);
    for (auto [field, value] : {std::pair{"sOldSessionId", "old"},
                                {"sMachineName", "host-1"},
                                {"sUserName", "admin"},
                                {"sPwd", "secret"},
                                {"sClientType", "Type_ZU"}})
        EXPECT_EQ(r.Field(field), value) << field;
    EXPECT_EQ(m_ap.GetCVal(), "CS1");
    EXPECT_TRUE(m_ap.TestRequestSuccess());
    EXPECT_FALSE(m_ap.TestRequestSuccess()); // consumed

    auto next = m_ap.CreateQVWsUser();
    bool alive = false;
    ASSERT_EQ(next->KeepAlive(&alive), kS_OK);
    EXPECT_EQ(m_peer.Requests("KeepAlive").at(0).Header("QVC"), "CS1");
    EXPECT_TRUE(alive);
}

TEST_F(OperationsTest, NullOutArgumentsAreRefusedBeforeAnyTraffic) {
    auto c = m_ap.CreateQVWsUser();
    qvwsuser::LoginRetInfo ret;
    EXPECT_EQ(c->Login6({}, nullptr, &ret), kE_POINTER);
    EXPECT_EQ(c->KeepAlive(nullptr), kE_POINTER);
    EXPECT_EQ(m_peer.Requests().size(), 0u);
}

TEST_F(OperationsTest, GeneralServiceRowsAndArrays) {
    m_peer.On("", [](const PeerRequest& r) {
        PeerReply reply;
        reply.body = wstest::Response(r.operation, "<" + r.operation + "Result>" +
                                                       (r.operation == "AddNd" ? "12" : "true") + "</" +
                                                       r.operation + "Result>");
        return reply;
    });
    auto c = m_ap.CreateQVWsGen();
    qvwsgen::ap_nd row{5, "core-.*", 1, "10.0.0.0/8", 1002, "drv"};
    int id = 0;
    ASSERT_EQ(c->AddNd(row, &id), kS_OK);
    EXPECT_EQ(id, 12);
    bool ok = false;
    ASSERT_EQ(c->DeleteNd({row, {6, "", 0, "", 1004, ""}}, &ok), kS_OK);
    EXPECT_TRUE(ok);
    const std::string del = m_peer.Requests("DeleteNd").at(0).body;
    EXPECT_NE(
        del.find("<entites><ap_nd><id>5</id><isregularexpression>1</isregularexpression><devicetype>1002"
                 "</devicetype></ap_nd><ap_nd><id>6</id>"),
        std::string::npos)
        << del;
    EXPECT_EQ(del.find("hostnameexpression"), std::string::npos);
    EXPECT_NE(m_peer.Requests("AddNd").at(0).body.find("<hostnameexpression>core-.*</hostnameexpression>"),
              std::string::npos);

    ASSERT_EQ(c->UpsertDrivers({std::string("\x01\x02\xff", 3)}, &ok), kS_OK);
    EXPECT_EQ(m_peer.Requests("UpsertDrivers").at(0).Field("base64Binary"), "AQL/");
}

TEST_F(OperationsTest, BenchmarkLogPagesAreRead) {
    m_peer.On("GetDeviceBenchmarkDetailLog", [](const PeerRequest& r) {
        EXPECT_EQ(r.Field("nBeginIndex"), "10");
        EXPECT_EQ(r.Field("nMaxEntry"), "2");
        PeerReply reply;
        reply.body = wstest::Response(
            "GetDeviceBenchmarkDetailLog",
            "<GetDeviceBenchmarkDetailLogResult>true</GetDeviceBenchmarkDetailLogResult><logResult>"
            "<Device_Benchmark_LogResult><devicename>r1</"
            "devicename><BLogItem><BenchmarkLogItem><Item>Config</Item>"
            "<Result>Failed</Result></BenchmarkLogItem></BLogItem></Device_Benchmark_LogResult>"
            "<Device_Benchmark_LogResult><devicename>r2</devicename><BLogItem/></Device_Benchmark_LogResult>"
            "</logResult><nEndIndex>12</nEndIndex>");
        return reply;
    });
    auto c = m_ap.CreateQVWsBg();
    bool ok = false;
    std::vector<qvwsbg::Device_Benchmark_LogResult> rows;
    int end = 0;
    ASSERT_EQ(c->GetDeviceBenchmarkDetailLog(10, 2, &ok, &rows, &end), kS_OK) << c->GetErrorText();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].devicename, "r1");
    ASSERT_EQ(rows[0].BLogItem.size(), 1u);
    EXPECT_EQ(rows[0].BLogItem[0].Result, "Failed");
    EXPECT_TRUE(rows[1].BLogItem.empty());
    EXPECT_EQ(end, 12);
}

TEST_F(OperationsTest, OperationUnknownToAnOlderServerGivesTheUpgradeHint) {
    auto c = m_ap.CreateQVWsLiveData();
    bool ok = false;
    EXPECT_EQ(c->SetConfigFile("cfg", "r1", "hostname r1", &ok), kE_FAIL);
    EXPECT_EQ(c->GetErrorText().rfind("Quorvane server did not recognize the request", 0), 0u);
}

} // namespace
