// Live services (stand-in): the network-server connections and the status
// callback through which they report. Live access is not available on this
// platform, so no network server is ever connected.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <functional>
#include <string>

using StatusCallback = void (*)(const char* server, int code);

namespace QV_SMService {
// What the service hands its asynchronous results to.
class ASMSubscriber {
public:
    virtual ~ASMSubscriber() = default;
    // May come from the service's thread.
    virtual void OnStringResult(int code, const char* text) = 0;
};
} // namespace QV_SMService

class CQVServiceOther {
public:
    static void Init(StatusCallback callback) {
        OUTSIDE_RECORD("CQVServiceOther::Init");
        Callback() = callback;
    }
    static bool ConnectedAP(const std::string& server) { return false; }
    // Connects to a network server on request: live access is missing here,
    // which the engineer is told once.
    static bool ConnectedAP(const std::string& server, int port) {
        OUTSIDE_RECORD("CQVServiceOther::ConnectedAP " + server + ":" + std::to_string(port));
        return outside::TellNotAvailable("Live access to network servers");
    }
    static void AsynGetAPMsg(QV_SMService::ASMSubscriber*, const std::string& server) {
        OUTSIDE_RECORD("CQVServiceOther::AsynGetAPMsg " + server);
    }
    static void RemoveSubscriber(QV_SMService::ASMSubscriber*) {
        OUTSIDE_RECORD("CQVServiceOther::RemoveSubscriber");
    }
    static void Cleanup() { OUTSIDE_RECORD("CQVServiceOther::Cleanup"); }
    // Forgets every network server that dropped (none connect here).
    static void RemoveAllDisConnectAP() { OUTSIDE_RECORD("CQVServiceOther::RemoveAllDisConnectAP"); }
    static StatusCallback& Callback() {
        static StatusCallback cb = nullptr;
        return cb;
    }
};

class SMService {
public:
    static void Cleanup() { OUTSIDE_RECORD("SMService::Cleanup"); }
};
