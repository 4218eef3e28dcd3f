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

TEST_F(OperationsTest, GeneralServiceArraysTravelAsSequencesOfTheArraysName) {
    auto c = m_ap.CreateQVWsGen();
    qvwsgen::ap_nd row{5, "core-.*", 1, "10.0.0.0/8", 1002, "drv"};
    int id = 0;
    ASSERT_EQ(c->AddNd(row, &id), kS_OK) << c->GetErrorText();
    EXPECT_EQ(id, 101);
    EXPECT_NE(m_peer.Requests("AddNd").at(0).body.find("<hostnameexpression>core-.*</hostnameexpression>"),
              std::string::npos);
    bool ok = false;
    ASSERT_EQ(c->DeleteNd({row, {6, "", 0, "", 1004, ""}}, &ok), kS_OK) << c->GetErrorText();
    EXPECT_TRUE(ok);
    const std::string del = m_peer.Requests("DeleteNd").at(0).body;
    // Only the keys are filled; the text fields travel empty.
    EXPECT_NE(del.find("<entites><id>5</id><hostnameexpression/><isregularexpression>1</isregularexpression>"
                       "<ipranges/><devicetype>1002</devicetype><driverid/></entites><entites><id>6</id>"),
              std::string::npos)
        << del;

    ASSERT_EQ(c->UpsertDrivers({std::string("\x01\x02\xff", 3), "ab"}, &ok), kS_OK) << c->GetErrorText();
    ASSERT_EQ(c->DeleteDrivers({"{A}", "{B}"}, &ok), kS_OK) << c->GetErrorText();
    const std::string up = m_peer.Requests("UpsertDrivers").at(0).body;
    EXPECT_NE(up.find("<streams>AQL/</streams><streams>YWI=</streams>"), std::string::npos) << up;
    const std::string drop = m_peer.Requests("DeleteDrivers").at(0).body;
    EXPECT_NE(drop.find("<sDriverIds>{A}</sDriverIds><sDriverIds>{B}</sDriverIds>"), std::string::npos)
        << drop;
    EXPECT_EQ(m_peer.ShapeErrors(), 0u);
}

TEST(PeerShapeCheck, WrappedArraysAndShortRowsAreRefused) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"<DeleteDrivers><sDriverIds>a</sDriverIds><sDriverIds>b</sDriverIds></DeleteDrivers>", true},
        {"<DeleteDrivers><sDriverIds><string>a</string></sDriverIds></DeleteDrivers>", false},
        {"<UpsertDrivers><streams><base64Binary>AQ==</base64Binary></streams></UpsertDrivers>", false},
        {"<DeleteNd><entites><ap_nd><id>1</id></ap_nd></entites></DeleteNd>", false},
        {"<DeleteNd><entites><id>1</id><isregularexpression>0</isregularexpression><devicetype>2</devicetype>"
         "</entites></DeleteNd>",
         false},
        {"<DeleteNd><entites><id>1</id><hostnameexpression/><isregularexpression>0</isregularexpression>"
         "<ipranges/><devicetype>2</devicetype><driverid/></entites></DeleteNd>",
         true},
    };
    for (const auto& [xml, fits] : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml));
        EXPECT_EQ(wstest::CheckShape(doc.document_element()).empty(), fits) << xml;
    }
}

TEST_F(OperationsTest, BenchmarkLogPagesAreReadFromRepeatedElements) {
    m_peer.SetBenchmarkLog(
        {{"r1", {{"Config", "Failed"}, {"Route", "OK"}}}, {"r2", {}}, {"r3", {{"Config", "OK"}}}});
    auto c = m_ap.CreateQVWsBg();
    bool ok = false;
    std::vector<qvwsbg::Device_Benchmark_LogResult> rows;
    int end = 0;
    ASSERT_EQ(c->GetDeviceBenchmarkDetailLog(0, 2, &ok, &rows, &end), kS_OK) << c->GetErrorText();
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].devicename, "r1");
    ASSERT_EQ(rows[0].BLogItem.size(), 2u);
    EXPECT_EQ(rows[0].BLogItem[0].Item, "Config");
    EXPECT_EQ(rows[0].BLogItem[0].Result, "Failed");
    EXPECT_EQ(rows[0].BLogItem[1].Result, "OK");
    EXPECT_TRUE(rows[1].BLogItem.empty());
    EXPECT_EQ(end, 2);
    ASSERT_EQ(c->GetDeviceBenchmarkDetailLog(end, 2, &ok, &rows, &end), kS_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].devicename, "r3");
    EXPECT_EQ(end, -1);
    const PeerRequest r = m_peer.Requests("GetDeviceBenchmarkDetailLog").at(1);
    EXPECT_EQ(r.Field("nBeginIndex"), "2");
    EXPECT_EQ(r.Field("nMaxEntry"), "2");
}

TEST_F(OperationsTest, OperationUnknownToAnOlderServerGivesTheUpgradeHint) {
    auto c = m_ap.CreateQVWsLiveData();
    bool ok = false;
    EXPECT_EQ(c->SetConfigFile("cfg", "r1", "hostname r1", &ok), kE_FAIL);
    EXPECT_EQ(c->GetErrorText().rfind("Quorvane server did not recognize the request", 0), 0u);
}

} // namespace
