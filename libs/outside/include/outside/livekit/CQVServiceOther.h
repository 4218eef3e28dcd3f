// Live services (stand-in): the network-server connections and the status
// callback through which they report. Live access is not available on this
// platform, so no network server is ever connected.
#pragma once

#include "outside/CallLog.h"

#include <functional>
#include <string>

using StatusCallback = void (*)(const char* server, int code);

class CQVServiceOther {
public:
    static void Init(StatusCallback callback) {
        OUTSIDE_RECORD("CQVServiceOther::Init");
        Callback() = callback;
    }
    static bool ConnectedAP(const std::string& server) { return false; }
    static void Cleanup() { OUTSIDE_RECORD("CQVServiceOther::Cleanup"); }
    static StatusCallback& Callback() {
        static StatusCallback cb = nullptr;
        return cb;
    }
};

class SMService {
public:
    static void Cleanup() { OUTSIDE_RECORD("SMService::Cleanup"); }
};
