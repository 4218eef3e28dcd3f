// Numbers the map model shares with the map commands and the files: object
// base kinds and types, map types, edit-control modes and page states. They
// are written into page files, so they never change.
#pragma once

#include <cstdint>

namespace canvas {

// Base kinds of map components (CDrawObject::GetBaseType).
enum BaseKind : std::uint16_t {
    kBaseShape = 3,
    kBaseDevice = 6,
    kBasePath = 7,
    kBaseMonitor = 8,
    kBaseLinkObject = 9, // links, and the link objects of groups and sites
    kBaseText = 10,
    kBasePropagation = 16,
};

// Object types (CDrawObject::GetType). Device symbols carry their device type.
enum ObjectType : std::uint16_t {
    kTypeText = 52,
    kTypeLabel = 55,
    kTypeLinkObject = 57,
    kTypeLink = 59,
    kTypePathLink = 62, // one branch of a calculated path, drawn over the devices it crosses
    kTypeMapNote = 65,
    kTypeRichText = 70,
    kTypeNoteHyperlink = 73, // a rich-text note that carries a hyperlink
    kTypeDeviceGroup = 66,
    kTypeSite = 74,
    // Device types, as the device-type registry numbers them.
    kTypeRouter = 1000,
    kTypeL3Switch = 1001,
    kTypeFirewall = 1002,
    kTypeEndSystem = 1004,
    kTypeLan = 1007,
    kTypeWan = 1008,
    kTypeLanSwitch = 1009,
    kTypeWanCloud = 1010,
    kTypeUnknownDevice = 1021,
    kTypeSwitch = 1022,
    kTypeSwitchPort = 1023,
    kTypeMplsCloud = 1024,
    kTypeIpPhone = 1027,
    kTypeCallManager = 1028,
    kTypeLoadBalancer = 1030,
    kTypeInternetWan = 1037,
    kTypeWap = 1047,
    kTypeWlc = 1048,
    // The path object: the box that names a calculated path and lists its branches.
    kTypePathlet = 2001,
};

// Segments and clouds (LANs, WANs, WAN clouds, kind 1026 and the Internet):
// symbols that stand for no device of their own, carry no configuration and
// keep their size.
constexpr bool IsSegmentOrCloudType(int type) {
    return type == kTypeLan || type == kTypeWan || type == kTypeWanCloud || type == 1026 ||
           type == kTypeInternetWan;
}

// Shapes the engineer draws (simple shapes of base kind 3); the code is the
// shape's object type and the drawing sub type of the edit control.
enum ShapeType : std::uint16_t {
    kShapeRectangle = 1,
    kShapeEllipse = 3,
    kShapeLine = 5,
    kShapeRoundRect = 71,
    kShapeCloud = 72,
    // Strokes: the points of a drag, kept as they were drawn (free hand),
    // straightened between its turns (polyline) or smoothed (curve).
    kShapeFreehand = 8,
    kShapePolyline = 9,
    kShapeCurve = 67,
};

// Drawing sub types whose drag lays a text box over the dragged area rather
// than a simple shape: a text frame (a text object, 52), a map note (65) and
// a rich-text box (70).
constexpr std::uint16_t kDrawTextFrame = 13;

// State bits of a device symbol chosen as the active path's source or
// destination (CDrawObject::GetState); they are saved with the page.
constexpr std::uint32_t kStatePathSource = 4;
constexpr std::uint32_t kStatePathDestination = 8;

// Map types (CNetMap::GetNetMapType).
enum MapType : int { kMapL3 = 1, kMapL2 = 2 };

// Edit-control modes (CBaseEditControl::GetType).
enum EditMode : std::uint16_t { kEditPlacing = 0, kEditSelect = 1, kEditReadOnly = 2 };

// Page states (Document::GetStatus): a page that was never written has state
// 0 and always needs the save dialog; a complete page on disk has state 5.
enum PageStatus : int { kStatusNew = 0, kStatusComplete = 5 };

constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 5.0;

} // namespace canvas
