// The records that the main window's private messages carry, each a tagged
// FramePayload (corelib/FrameMessages.h). Who frees a record is the
// message's rule: the frame frees what it is given to keep (0x49B with 0,
// 0x49C, 0x4A0, 0x4AD, 2693, 0x813E, 0x457, 0x684 with 11, 0x434); the
// records of 0x48D, 0x471, 0xC81, 0xC82, 0xC85 and 0x4AB stay the sender's,
// lent for the time of a sent message (LentFramePayload).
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

// 0x476 and 0x285A: the sender's number, lent; 0x476 writes its answer back.
using IntPayload = ValuePayload<0x494E5420, int>; // "INT "

// 0x4A0: the IP SLA operation whose labels the maps show; the frame deletes
// it after the GUI centre has shown them.
struct IpSlaPayload : FramePayload {
    static constexpr uint32_t kTag = 0x49505341; // "IPSA"
    explicit IpSlaPayload(std::unique_ptr<IpSla::IpSlaObject> o);
    ~IpSlaPayload() override;
    std::unique_ptr<IpSla::IpSlaObject> sla;
};

} // namespace shell
