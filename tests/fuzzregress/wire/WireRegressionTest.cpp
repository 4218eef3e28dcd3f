// Every input kept under fuzz/regressions/{qvz1,soap,rpcframe}, fed to its
// reader: each is refused cleanly with a reason, or loads cleanly.
#include "Regressions.h"
#include "WireInputs.h"

#include "dataport/ws/zlibpoc.h"
#include "outside/callserver/RpcFrame.h"
#include "outside/callserver/RpcServer.h"

#include <gtest/gtest.h>

namespace {

TEST(WireRegressions, Qvz1BodiesInflateWithinTheLimitOrAreRefused) {
    const auto files = fuzzregress::RegressionFiles("qvz1");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string body = fuzzregress::ReadAll(file);
        // Starts as None, so a refusal that forgets to give its reason is caught below.
        dataport::ws::Qvz1Fault fault = dataport::ws::Qvz1Fault::None;
        const auto text = dataport::ws::Qvz1Decode(body, wirefuzz::kRegressionInflateLimit, &fault);
        if (text)
            EXPECT_LE(text->size(), wirefuzz::kRegressionInflateLimit) << file;
        else
            EXPECT_NE(fault, dataport::ws::Qvz1Fault::None) << file;
    }
}

TEST(WireRegressions, SoapRepliesAreTakenOrRefusedWithAText) {
    // Must come before the first reply is fed; it sets the runtime up with the same inflate limit
    // that the qvz1 test uses.
    wirefuzz::InstallRuntime(wirefuzz::kRegressionInflateLimit);
    const auto files = fuzzregress::RegressionFiles("soap");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzregress::ReadAll(file);
        const auto outcome =
            wirefuzz::FeedSoapReply(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Asked of every kept reply, whatever its outcome, so a file added to this folder must be
        // one that leaves a text.
        EXPECT_FALSE(outcome.errorText.empty()) << file;
        // A damaged reply keeps the code's own text; one beyond the limits
        // says where it came from.
        if (outcome.clientError == dataport::ws::SOAPCLIENT_PARSE_ERROR &&
            outcome.errorText != "Failed in parsing response")
            EXPECT_NE(outcome.errorText.find("http://127.0.0.1:9/fuzz"), std::string::npos)
                << file << ": " << outcome.errorText;
    }
}

TEST(WireRegressions, RpcRequestsAreReadOrRefusedWithAFault) {
    const auto files = fuzzregress::RegressionFiles("rpcframe");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzregress::ReadAll(file);
        // Stops the test before the subtraction below: for an empty file size() - 1 would wrap
        // round to a huge length.
        ASSERT_FALSE(bytes.empty()) << file;
        callserver::RpcFrameReader reader(callserver::RpcServer::kMaxStringBytes);
        // The reader gets the input without its first byte, so a kept file of 5 bytes feeds it 4.
        reader.Feed(bytes.data() + 1, bytes.size() - 1);
        // Only a malformed request owes a fault text; the other states are accepted as they are.
        if (reader.GetState() == callserver::RpcFrameReader::State::Malformed)
            EXPECT_FALSE(reader.Fault().empty()) << file;
        // Checked in every state, so strings gathered before a fault was met must keep to the
        // limit too.
        for (const std::string& s : reader.Strings())
            EXPECT_LE(s.size(), callserver::RpcServer::kMaxStringBytes) << file;
    }
}

} // namespace
