// A note for one device on a map page, as a request from another program
// asks for it: the device the note starts from and the device itself are put
// on the page when missing, linked, and the note is written beside the
// device. Plain map work, without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class GlobalDevstock;

namespace canvas {
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

struct DeviceMemo {
    std::string router;        // the device the note starts from
    std::string device;        // the device the note is for
    std::uint32_t address = 0; // the device's IPv4 address in host order, or 0
    std::string note;
};

// The note's text: the device's address on a line of its own (when known),
// then the note.
std::string DeviceMemoText(const DeviceMemo& memo);

// Adds what the memo needs to the page and returns the additions as one
// bundle of done commands (null when the memo names no router or device).
// Devices the topology knows get their own symbol type.
std::unique_ptr<canvas::CXCmdMultiple> AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo,
                                                     const DeviceMemo& memo);

} // namespace maps
