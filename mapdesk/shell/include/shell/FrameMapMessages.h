// The main window's map and device messages and the map-view request of
// the modules: their numbers and what they carry. Senders and the frame both
// take them from here.
#pragma once

#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"
#include "win32/Win32Types.h"

#include <string>

namespace shell {

enum : UINT {
    // wParam a request record (or 0), lParam the address of a view pointer
    // to fill; answered 0.
    WM_QV_MAP_VIEW_REQUEST = 0x424,
    // The same, insisting on a map of the map centre's current kind.
    WM_QV_MAP_VIEW_REQUEST_OF_KIND = 0x425,
    // Device fields: wParam the host name, lParam the new value, both texts
    // owned by the sender for the call.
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

// What 0x424 carries in wParam: the caller fills the request, the frame the
// id of the view it found.
struct MapViewRequest {
    bool activeView = false;  // take the active map view
    bool secondFirst = false; // try the second id first
    QVGuid2 first;
    QVGuid2 second;
    QVGuid2 found;
};

// The heap payload of 0x43D (MakeFramePayload), taken by the frame.
struct DevicePropertyRequest : FramePayload {
    static constexpr uint32_t kTag = 0x4D44503Du; // "MDP="
    explicit DevicePropertyRequest(std::string h = {}) : FramePayload(kTag), host(std::move(h)) {}
    std::string host;
};

} // namespace shell
