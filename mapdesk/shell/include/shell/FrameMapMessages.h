// The main window's map and device messages and the map-view request of
// the modules: their numbers and what they carry. Senders and the frame both
// take them from here.
#pragma once

#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"
#include "devicedata/PropertyPaneIds.h"
#include "win32/Win32Types.h"

#include <string>

namespace shell {

enum : UINT {
    // wParam a lent MapViewRequest (or 0), lParam a lent MapViewAnswer that
    // the frame fills (or 0); answered 0.
    WM_QV_MAP_VIEW_REQUEST = 0x424,
    // The same, insisting on a map of the map centre's current kind.
    WM_QV_MAP_VIEW_REQUEST_OF_KIND = 0x425,
    // Device fields: wParam a lent DeviceFieldChange (the host and its new
    // value), lParam 0.
    WM_QV_CHANGE_DEVICE_NAME = 0x48A,
    WM_QV_CHANGE_DEVICE_TYPE = 0x4A8,
    WM_QV_CHANGE_DEVICE_SERIAL = 0x4A7,
    WM_QV_CHANGE_DEVICE_MANAGEMENT_IP = 0x4A5,
    WM_QV_CHANGE_DEVICE_OS_VERSION = 0x4A6,
    // wParam a heap DevicePropertyRequest, which the frame frees.
    WM_QV_SHOW_DEVICE_PROPERTY = 0x43D,
    // Passed on, without arguments, to the active map view.
    WM_QV_FORWARD_TO_MAP_VIEW = 0x43F,
};

// What 0x424 and 0x425 carry (propertypane/PropertyPaneIds.h, where the
// module centres find them too).
using propertypane::MapViewAnswer;
using propertypane::MapViewRequest;

// The lent record of the device-field messages: which device, and its new value.
struct DeviceFieldChange : FramePayload {
    static constexpr uint32_t kTag = 0x44464C44; // "DFLD"
    DeviceFieldChange(std::string h, std::string v)
        : FramePayload(kTag), host(std::move(h)), value(std::move(v)) {}
    std::string host;
    std::string value;
};

// The heap payload of 0x43D (MakeFramePayload), taken by the frame.
struct DevicePropertyRequest : FramePayload {
    static constexpr uint32_t kTag = 0x4D44503Du; // "MDP="
    explicit DevicePropertyRequest(std::string h = {}) : FramePayload(kTag), host(std::move(h)) {}
    std::string host;
};

} // namespace shell
