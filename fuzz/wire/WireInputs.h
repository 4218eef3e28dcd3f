// The input forms shared by the wire fuzz targets and their regression test.
//
// A "soap" input is one reply as the transport delivers it: the first byte
// says how (bits 0-1: status 200, 500, 202 or 404; bit 2: the body is
// "qvz1"), the rest is the body.
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"
#include "dataport/ws/SoapRuntime.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace wirefuzz {

// Limits high enough for real replies and the kept regression inputs; the
// fuzz target takes less so that every run is quick.
constexpr std::size_t kRegressionInflateLimit = std::size_t(4) << 20;
constexpr std::size_t kFuzzInflateLimit = std::size_t(256) << 10;
constexpr int kFuzzDepth = 64;

// The transport's environment without the program around it.
inline void InstallRuntime(std::size_t inflateLimit) {
    auto& rt = dataport::ws::SoapRuntime::Instance();
    rt.isLoginOffline = [] { return false; };
    rt.failedFolder = [] { return std::string("/nonexistent-failed-folder/"); };
    rt.tlsOptions = [] { return dataport::ws::TlsOptions{}; };
    rt.proxyOptions = [] { return dataport::ws::ProxyOptions{0, {}, 0, {}, {}}; };
    rt.replyLimits = [inflateLimit] { return dataport::ws::ReplyLimits{inflateLimit, kFuzzDepth}; };
}

// A client that calls nowhere: its replies come from TakeReply.
class OfflineClient : public dataport::ws::CQVSoapSocketClientT {
public:
    OfflineClient() : CQVSoapSocketClientT("http://127.0.0.1:9/fuzz", "urn:fuzz") {}
};

struct SoapOutcome {
    dataport::ws::HRESULT taken = 0;
    dataport::ws::HRESULT read = 0;
    int clientError = 0;
    std::string errorText;
};

inline SoapOutcome FeedSoapReply(const std::uint8_t* data, std::size_t size) {
    SoapOutcome outcome;
    if (size == 0)
        return outcome;
    static const int kStatus[] = {200, 500, 202, 404};
    dataport::ws::TransportReply reply;
    reply.status = kStatus[data[0] & 3];
    reply.completed = reply.status / 100 == 2;
    reply.encoding = (data[0] & 4) ? "qvz1" : "";
    reply.body = reinterpret_cast<const char*>(data + 1);
    reply.length = size - 1;
    reply.transportError = "fuzz";
    OfflineClient client;
    outcome.taken = client.TakeReply(reply);
    if (outcome.taken == dataport::ws::kS_OK) {
        dataport::ws::SoapNode node;
        outcome.read = client.ReadReply("HW2", node);
    }
    outcome.clientError = client.GetClientError();
    outcome.errorText = client.GetErrorText();
    return outcome;
}

} // namespace wirefuzz
