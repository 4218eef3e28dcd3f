// A note for one device on a map page, as a request from another program
// asks for it: the device is put on the page when missing, the note (a map
// note) is written in free room around it, and the polling station that
// watches the device is put in free room around it too. Plain map work,
// without a window; the view draws the path from the station to the device.
#pragma once

#include "benchbase/PathletManager.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GlobalDevstock;

namespace canvas {
class CCompDevice;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

class FreeSpot;

struct DeviceMemo {
    std::string router;        // the polling station that watches the device; empty: none
    std::string device;        // the device the note is for
    std::uint32_t address = 0; // the device's IPv4 address in host order, or 0
    std::string note;
};

// The device as the request shows it: its name, then a blank and its dotted
// address when the address is known.
std::string DeviceMemoLabel(const DeviceMemo& memo);

// Where the device of a memo goes on a page without it, as the top-left
// corner of its symbol: (kDeviceMemoFirstX, kDeviceMemoFirstY) on a page
// that shows nothing, else in free room around the page's last object.
QPoint DeviceMemoSpot(const canvas::CNetMap& map, FreeSpot& spots);

// What a memo added to the page, as done commands: the device and the
// polling station are one bundle, the note a bundle of its own.
struct DeviceMemoSteps {
    std::unique_ptr<canvas::CXCmdMultiple> devices;
    std::unique_ptr<canvas::CXCmdMultiple> note; // null without a note
    canvas::CCompDevice* device = nullptr;
    canvas::CCompDevice* station = nullptr; // null when the memo names none
    // The page took no note: the device stays, the station is not added
    // and the devices' bundle is not to be kept as an undo step.
    bool noteFailed = false;
};

// Adds what the memo needs to the page (nothing when the memo names no
// device). A device or polling station the page shows already is used where
// it is; new ones get the workspace's symbol type, kTypeUnknownDevice when
// the workspace does not know them. No note is written for an empty note
// text; a note is a map note named after its device. Nothing added covers
// anything the page showed before or another addition.
DeviceMemoSteps AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo, const DeviceMemo& memo,
                              FreeSpot& spots);

// One end of the path to or from a workspace device: the interface that
// carries the preferred address (host order, 0 for none), else the one of
// its management address, else its first addressed interface, each with its
// mask; a management address without an interface is a host address. None
// when the workspace knows no address of the device.
std::optional<PathEndpoint> DeviceMemoPathEnd(const GlobalDevstock& topo, const std::string& device,
                                              std::uint32_t preferred);

// The path mode the "Network Management RT type" setting asks for.
constexpr int DeviceMemoPathMode(int rtType) {
    return rtType == 0 ? 1 : 3;
}

// The first symbol of an empty page, clear of the zoom box in the page's
// top-left corner.
constexpr int kDeviceMemoFirstX = 160;
constexpr int kDeviceMemoFirstY = 120;
// The note's size and the room the polling station is given.
constexpr int kDeviceMemoNoteWidth = 100;
constexpr int kDeviceMemoNoteHeight = 60;
constexpr int kPollingStationRoom = 80;

} // namespace maps
