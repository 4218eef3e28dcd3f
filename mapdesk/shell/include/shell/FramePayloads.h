// The records that the main window's private messages carry, each a tagged
// FramePayload (corelib/FrameMessages.h). Who frees a record is the
// message's rule: the frame frees what it is given to keep (0x49B with 0,
// 0x49C, 0x4A0, 0x4AD, 2693); the records of 0x48D stay the sender's.
#pragma once

#include "corelib/FrameMessages.h"

#include <memory>
#include <string>

namespace IpSla {
class IpSlaObject;
}

namespace shell {

// 0x48D: a live-data result to show. Type 0 a live configuration, 1 a route
// table, 2 a show-command result; -1 nothing.
struct LiveDataResult : FramePayload {
    static constexpr uint32_t kTag = 0x4C495645; // "LIVE"
    LiveDataResult() : FramePayload(kTag) {}
    std::string name;
    std::string host;
    std::string third;
    std::string fourth;
    int type = -1;
};

// 0x4A0: the IP SLA operation whose labels the maps show; the frame deletes
// it after the GUI centre has shown them.
struct IpSlaPayload : FramePayload {
    static constexpr uint32_t kTag = 0x49505341; // "IPSA"
    explicit IpSlaPayload(std::unique_ptr<IpSla::IpSlaObject> o);
    ~IpSlaPayload() override;
    std::unique_ptr<IpSla::IpSlaObject> sla;
};

// Reads the sender's record of a message whose record stays the sender's:
// null unless it is a payload of that kind.
template <class P> P* PeekFramePayload(uintptr_t raw) {
    auto* base = reinterpret_cast<FramePayload*>(raw);
    if (base == nullptr || !base->IsFramePayload() || base->Tag() != P::kTag)
        return nullptr;
    return dynamic_cast<P*>(base);
}

} // namespace shell
