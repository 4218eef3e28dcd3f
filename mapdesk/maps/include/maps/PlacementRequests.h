// The private messages by which other modules ask a map page to place
// things on it, beside the drop assistant's device (0x60C) and layout
// (0x60E) requests of maps/CDropAssistant.h. Each carries a lent registered
// payload (corelib/FrameMessages.h), never an address, and is sent
// synchronously: the record is read during the call only.
#pragma once

#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"

#include "mfc/AfxTypes.h"

#include <string>

namespace canvas {
class CCompDevice;
} // namespace canvas

namespace maps {

// A saved path dropped at a point of the page (map units): answered 1.
constexpr UINT kMsgPathDropRequest = 0x60D;
struct PathDropRequest {
    QVGuid2 id;       // the saved path
    std::string name; // its name
    int kind = 3;     // the drag item kind of a saved path
    int x = 0, y = 0;
};
using PathDropRequestPayload = ValuePayload<0x50445251, PathDropRequest>; // "PDRQ"

// A LAN for a subnet ("10.1.1.0/24"): answered 1 when a LAN was added.
constexpr UINT kMsgLanRequest = 0x857F;
struct LanRequest {
    std::string subnet;
};
using LanRequestPayload = ValuePayload<0x4C414E51, LanRequest>; // "LANQ"

// The links of a device of the page to its workspace neighbours on the
// page: answered 0.
constexpr UINT kMsgCheckNeighbor = 0x687;
using CheckNeighborPayload = ValuePayload<0x43484E42, canvas::CCompDevice*>; // "CHNB"

} // namespace maps
