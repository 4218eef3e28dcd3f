// A note for one device on a map page, as a request from another program
// asks for it: the device is put on the page when missing, the note is
// written in free room around it, and the polling station that watches the
// device is put in free room around it too, linked to the device. Plain map
// work, without a window.
#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

class GlobalDevstock;

namespace canvas {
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

// The note's text: the device's address on a line of its own (when known),
// then the note.
std::string DeviceMemoText(const DeviceMemo& memo);

// Where the device of a memo goes on a page without it, as the top-left
// corner of its symbol: (kDeviceMemoFirstX, kDeviceMemoFirstY) on a page that shows nothing, else in
// free room around the page's last object.
QPoint DeviceMemoSpot(const canvas::CNetMap& map, FreeSpot& spots);

// Adds what the memo needs to the page and returns the additions as one
// bundle of done commands (null when the memo names no device). A device
// or polling station the page shows already is used where it is; new ones
// get the workspace's symbol type when the workspace knows them. No note
// is written for an empty note text. Nothing added covers anything the page
// showed before or another addition.
std::unique_ptr<canvas::CXCmdMultiple> AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo,
                                                     const DeviceMemo& memo, FreeSpot& spots);

// The first symbol of an empty page, clear of the zoom box in the page's
// top-left corner.
constexpr int kDeviceMemoFirstX = 160;
constexpr int kDeviceMemoFirstY = 120;
// The note's size and the room the polling station is given.
constexpr int kDeviceMemoNoteWidth = 180;
constexpr int kDeviceMemoNoteHeight = 60;
constexpr int kPollingStationRoom = 80;

} // namespace maps
