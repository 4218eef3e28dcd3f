// What a client makes of a hostile reply, handed over as the transport
// delivers it: bodies that inflate past the limit and replies nested past the
// depth limit are refused with a text that says so, a limit just met still
// loads, and a fault text is cut at its arrows as before.
#include "dataport/ws/CQVSoapSocketClientT.h"
#include "dataport/ws/SoapRuntime.h"
#include "dataport/ws/zlibpoc.h"

#include <gtest/gtest.h>

namespace {

using namespace dataport::ws;

class Client : public CQVSoapSocketClientT {
public:
    Client() : CQVSoapSocketClientT("http://127.0.0.1:9/ws", "urn:test") {}
};

std::string Envelope(const std::string& body) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
           "</soap:Body></soap:Envelope>";
}

std::string Nested(int depth) {
    std::string xml;
    for (int i = 1; i < depth; ++i)
        xml += "<a>";
    xml += "leaf";
    for (int i = 1; i < depth; ++i)
        xml += "</a>";
    return "<HW2Response>" + xml + "</HW2Response>";
}

class ReplyLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rt = SoapRuntime::Instance();
        rt.tlsOptions = [] { return TlsOptions{}; };
        rt.proxyOptions = [] { return ProxyOptions{0, {}, 0, {}, {}}; };
        rt.replyLimits = [this] { return limits; };
    }
    void TearDown() override { SoapRuntime::Instance() = SoapRuntime{}; }

    // Takes and reads one reply; the client keeps the outcome.
    HRESULT Call(Client& c, int status, const std::string& body, bool qvz1, SoapNode* node = nullptr) {
        TransportReply r;
        r.status = status;
        r.completed = status / 100 == 2;
        r.encoding = qvz1 ? "qvz1" : "";
        r.body = body.data();
        r.length = body.size();
        HRESULT hr = c.TakeReply(r);
        SoapNode scratch;
        if (hr == kS_OK)
            hr = c.ReadReply("HW2", node ? *node : scratch);
        return hr;
    }

    ReplyLimits limits{std::size_t(1) << 20, 32};
};

TEST(Qvz1Limit, InflationStopsAtTheLimit) {
    const std::string text(3 << 20, 'x');
    const auto packed = Qvz1Encode(text);
    ASSERT_TRUE(packed);
    Qvz1Fault fault = Qvz1Fault::None;
    EXPECT_FALSE(Qvz1Decode(*packed, text.size() - 1, &fault));
    EXPECT_EQ(fault, Qvz1Fault::TooLarge);
    EXPECT_EQ(Qvz1Decode(*packed, text.size(), &fault), text);
    EXPECT_EQ(fault, Qvz1Fault::None);
    EXPECT_FALSE(Qvz1Decode(packed->substr(0, 100), text.size(), &fault));
    EXPECT_EQ(fault, Qvz1Fault::Damaged);
}

TEST_F(ReplyLimitsTest, RepliesBeyondTheLimitsAreRefusedAndSaySo) {
    struct Case {
        const char* label;
        int status;
        std::string body;
        bool qvz1;
        int code;
        std::string says;
    };
    const std::string big = Envelope("<HW2Response><x>" + std::string(2 << 20, 'y') + "</x></HW2Response>");
    const Case cases[] = {
        {"inflates too far", 200, *Qvz1Encode(big), true, SOAPCLIENT_PARSE_ERROR,
         "Failed in parsing response from http://127.0.0.1:9/ws: the \"qvz1\" body inflates to more than 1 "
         "MB "
         "(setting Appliance/MaxReplyMB)."},
        {"fault inflates too far", 500, *Qvz1Encode(big), true, SOAPCLIENT_PARSEFAULT_ERROR,
         "Failed in parsing SOAP fault from http://127.0.0.1:9/ws: the \"qvz1\" body inflates to more than 1 "
         "MB"},
        {"nested too deep", 200, Envelope(Nested(33)), false, SOAPCLIENT_PARSE_ERROR,
         "Failed in parsing response from http://127.0.0.1:9/ws: the reply nests elements deeper than 32 "
         "levels "
         "(at <a>)."},
        {"40,000 deep", 200, *Qvz1Encode(Envelope(Nested(40000))), true, SOAPCLIENT_PARSE_ERROR,
         "Failed in parsing response from http://127.0.0.1:9/ws: the reply nests elements deeper than 32 "
         "levels"},
        {"damaged body keeps its text", 200, "\x01\x02garbage", true, SOAPCLIENT_PARSE_ERROR,
         "Failed in parsing response"},
        {"not an envelope keeps its text", 200, "<x/>", false, SOAPCLIENT_PARSE_ERROR,
         "Failed in parsing response"},
    };
    for (const Case& k : cases) {
        Client c;
        EXPECT_EQ(Call(c, k.status, k.body, k.qvz1), kE_FAIL) << k.label;
        EXPECT_EQ(c.GetClientError(), k.code) << k.label;
        EXPECT_EQ(c.GetErrorText().rfind(k.says, 0), 0u) << k.label << ": " << c.GetErrorText();
    }
}

TEST_F(ReplyLimitsTest, ARefusalDoesNotShowTheCredentialsOfTheAddress) {
    class WithUser : public CQVSoapSocketClientT {
    public:
        WithUser() : CQVSoapSocketClientT("https://ops:s3cret@10.0.0.5:8443/ws", "urn:test") {}
    } c;
    TransportReply r;
    r.status = 200;
    r.completed = true;
    const std::string body = Envelope(Nested(40));
    r.body = body.data();
    r.length = body.size();
    ASSERT_EQ(c.TakeReply(r), kS_OK);
    SoapNode node;
    EXPECT_EQ(c.ReadReply("HW2", node), kE_FAIL);
    EXPECT_EQ(c.GetErrorText().find("s3cret"), std::string::npos) << c.GetErrorText();
    EXPECT_NE(c.GetErrorText().find("https://10.0.0.5:8443/ws"), std::string::npos) << c.GetErrorText();
}

TEST_F(ReplyLimitsTest, RepliesJustWithinTheLimitsLoad) {
    Client c;
    SoapNode node;
    ASSERT_EQ(Call(c, 200, *Qvz1Encode(Envelope(Nested(32))), true, &node), kS_OK) << c.GetErrorText();
    const SoapNode* n = &node;
    int depth = 1;
    while (!n->children.empty()) {
        n = &n->children.front();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(n->text, "leaf");

    const std::string exact(limits.maxInflatedBytes, ' ');
    std::string body = Envelope("<HW2Response><r>1</r></HW2Response>");
    body += exact.substr(body.size());
    ASSERT_EQ(body.size(), limits.maxInflatedBytes);
    Client d;
    EXPECT_EQ(Call(d, 200, *Qvz1Encode(body), true, &node), kS_OK) << d.GetErrorText();
    EXPECT_EQ(node.Text("r"), "1");
}

TEST_F(ReplyLimitsTest, FaultTextIsCutAtItsArrows) {
    const std::pair<std::string, std::string> cases[] = {
        {"a --&gt; b --&gt; c", " c"},
        {"--&gt;starts with one", "-->starts with one"},
        {"a--&gt;--&gt;b", "-->b"},
        {"a--&gt;b&lt;--- stack --&gt; x", "b"},
        {"plain", "plain"},
        {"", "A SOAP Fault was returned by the server"},
        {"nothing after --&gt;", "A SOAP Fault was returned by the server"},
    };
    for (const auto& [faultstring, shown] : cases) {
        Client c;
        const std::string body = Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
                                          faultstring + "</faultstring></soap:Fault>");
        EXPECT_EQ(Call(c, 500, body, false), kE_FAIL);
        EXPECT_EQ(c.GetClientError(), SOAPCLIENT_SOAPFAULT);
        EXPECT_EQ(c.GetErrorText(), shown) << faultstring;
    }
    // Many arrows in a long text cost one pass.
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "a--&gt;";
    Client c;
    Call(c, 500, Envelope("<soap:Fault><faultstring>" + many + "end</faultstring></soap:Fault>"), false);
    EXPECT_EQ(c.GetErrorText(), "end");
}

} // namespace
