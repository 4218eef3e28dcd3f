// Device operations of the map apart from any window: an unknown device
// named by an address turned into the workspace device that owns the
// address.
#pragma once

#include <string>

class GlobalDevstock;
namespace canvas {
class CCompDevice;
class CMapEditCtrl;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

// The device operations' own commands; "Copy Device(s)" (34825) is the
// device menu's ID_DEVICE_COPY.
enum DeviceOperationId : unsigned {
    // Pastes the configuration clipboard's devices into another map.
    ID_DEVICE_PASTE = 34826,
    // The workspace reset, taken from the map.
    ID_MAP_RESET_WORKSPACE = 34188,
};

constexpr const char* kShareWorkspaceNoReset = "Share workspace can not be reset";

// The texts of importing a configuration file for a device of the map.
struct DeviceConfigImportTexts {
    static constexpr const char* kNotValid = "The imported configuration file is not valid.";
    static constexpr const char* kOnMapAlready =
        "Failed to import the specified configuration file, because a device \nwith the same "
        "hostname('{0}') exists on map already.";
    static constexpr const char* kReplaceQuestion =
        "The same hostname('{0}') of device exists in workspace, do you want to replace it?";
    static constexpr const char* kNotRead = "The configuration file \"{0}\" could not be read.";
};
// The blank map's menu item that pastes the configuration clipboard.
constexpr const char* kPasteDevicesText = "Paste Device(s)";

class UnknownDeviceResolution {
public:
    enum class Outcome {
        Resolved,
        // The chosen type has no register or no symbol: the map is left as
        // it was.
        NoRegister,
        // The page refused the device's symbol: the map is left as it was.
        NotPlaced,
    };

    // The one selected object when it is a device symbol that the workspace
    // does not know and whose name is a valid address; else null.
    static canvas::CCompDevice* ResolvableDevice(canvas::CMapEditCtrl& edit, const GlobalDevstock* topo);

    // The unknown device gives way to the device name of deviceType at its
    // centre (a device of that name already on the map is kept where it is);
    // the links and labels of the unknown device go over to it, except links
    // that would join the device to itself or repeat a link it has on the
    // map already. Every step is done and appended to bundle.
    static Outcome Resolve(canvas::CNetMap& map, canvas::CCompDevice& unknown, const std::string& name,
                           int deviceType, canvas::CXCmdMultiple& bundle);

    static constexpr const char* kNotPlacedText =
        "The map could not place {0}, so {1} stays on the map as it is.";
    static std::string NoRegisterText(const std::string& address, const std::string& name, int deviceType);
    // What the engineer is told when Resolve gave that failed outcome.
    static std::string FailureText(Outcome outcome, const std::string& address, const std::string& name,
                                   int deviceType);
};

} // namespace mapcommands
