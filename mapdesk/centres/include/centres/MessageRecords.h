// The program's records that numbered messages carry by pointer. Each begins
// with a tag naming its kind (corelib/TaggedRecords.h), which notes the
// record as live with the window layer for as long as it lives, so the
// receiver looks a message's value up before it touches anything: a plain
// number, a record gone or one of another kind is dropped. Such messages come
// only from inside the process; the sender owns the record and the receiver
// neither keeps nor frees it.
#pragma once

#include "corelib/TaggedRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class CMenu;
class PathEntity;

namespace centres {

// The tag machinery and the studio's record are shared with the modules the
// program loads.
using records::RecordFrom;
using records::RecordKind;
using records::RecordTag;
using records::RunLogEntityMessage;

struct DatasetRequestParam {
    static constexpr RecordKind kKind = RecordKind::DatasetRequest;
    RecordTag tag{kKind};
    std::string filePath;
    bool flag1 = false;
    bool flag2 = false;
    int number = 0;
    bool flag3 = false;
};

struct DeviceFileRequest {
    static constexpr RecordKind kKind = RecordKind::DeviceFileRequest;
    RecordTag tag{kKind};
    // 0 view in the design centre, 1 compare with the live file, 2 live update, 3 replace.
    int kind = 0;
    std::string deviceName;
    int deviceType = 0;
    std::string fileText;
};

struct DeviceMenuRequest {
    static constexpr RecordKind kKind = RecordKind::DeviceMenuRequest;
    RecordTag tag{kKind};
    std::string deviceName;
    int deviceType = 0;
    CMenu* menu = nullptr;
    unsigned commandId = 0;
};

struct PropertyPaneRequest {
    static constexpr RecordKind kKind = RecordKind::PropertyPaneRequest;
    RecordTag tag{kKind};
    std::string deviceName;
    int value = 0;
    std::string itemName;
};

struct NoteRequest {
    static constexpr RecordKind kKind = RecordKind::NoteRequest;
    RecordTag tag{kKind};
    std::string noteText;
    std::string deviceName;
    std::string caption;
    std::uint64_t mapObjectId = 0; // 0: none
};

// Messages 2564 to 2567.
struct MonitorIdRecord {
    static constexpr RecordKind kKind = RecordKind::MonitorId;
    RecordTag tag{kKind};
    std::uint64_t id = 0;
};

// Message 1123: devices and their types.
struct DeviceListRecord {
    static constexpr RecordKind kKind = RecordKind::DeviceList;
    RecordTag tag{kKind};
    std::vector<std::pair<std::string, int>> devices;
};

// Message 1146: the device's rectangle on the screen, asked of a map view.
// The dispatcher's result word cannot hold a rectangle, so the answer is
// written into the request.
struct DeviceRectRequest {
    static constexpr RecordKind kKind = RecordKind::DeviceRect;
    RecordTag tag{kKind};
    std::string deviceName;
    bool found = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Message 1061 (0x425) to the main frame: which open map view shows a path.
// It carries propertypane::MapViewRequest (with the path's id) and
// MapViewAnswer, lent registered records, never addresses.
constexpr unsigned kMsgPathViewQuery = 1061;

// Message 1093: a calculated path a module wants drawn on the map that shows
// it; wParam is the flag of the path view query.
struct PathToShowRecord {
    static constexpr RecordKind kKind = RecordKind::PathToShow;
    RecordTag tag{kKind};
    const PathEntity* path = nullptr;
};

} // namespace centres
