// The context operations behind the device and address menus: the one place
// where a command chosen on a device is carried out (by the program itself or
// by the outside module that owns the feature), and the context-helper centre
// through which the outside modules reach these operations.
#pragma once

#include "outside/modhub/QVContextHelper.h"

#include <cstdint>
#include <string>
#include <vector>

class CMenu;
class CView;
class PathEntity;
class CWnd;
class QVFileSystem;

namespace centres {

// Ids of the address and live commands the helper appends and runs.
enum ContextCommandId : unsigned {
    ID_ADDRESS_CLI = 33091,
    ID_ADDRESS_PING = 33594,
    ID_ADDRESS_TRACEROUTE = 33593,
    ID_DEVICE_LIVE_PING = 33050,
    ID_DEVICE_LIVE_TRACEROUTE = 33057,
    ID_DEVICE_LIVE_TELNET = 33599,
    ID_OBJECT_VIEW_PANE = 32800,
};

// Device type of a plain address that is no device.
constexpr int kPlainAddressType = 1000;

// A device as the configuration-file imports name it.
struct DeviceNameAndType {
    std::string name;
    int type = -1;
};

// No object of this class is made; it only groups the static operations.
class CContextHelper {
public:
    virtual ~CContextHelper() = default;

    // Carries out command id on the device (host name, or an address for a
    // few commands) of the given type; extra goes to the operations that take
    // one. An id the program does not know does nothing.
    static void ExecuteDeviceCommand(unsigned id, const std::string& device, int type, std::intptr_t extra);

    // --- commands of the modules' device menus (ContextHelperDeviceCommands.cpp) ---
    // 33263 makes the device a layer-3 switch, 34090 shows its live
    // configuration of the current show-command data set, 34205 puts it on
    // the map; true when id is one of them.
    static bool RunOwnDeviceCommand(unsigned id, const std::string& device);
    static void MakeLayer3Switch(const std::string& device);
    static void ShowLiveConfigText(const std::string& device);
    static void PutDeviceOnMap(const std::string& device);
    static std::string NotInWorkspaceText(const std::string& device);
    static constexpr unsigned kCmdMakeLayer3Switch = 33263;
    static constexpr unsigned kCmdLiveConfigText = 34090;
    static constexpr unsigned kCmdPutOnMap = 34205;
    static constexpr int kLayer3SwitchType = 1001;
    static constexpr const char* kNoDataSetText =
        "No show-command data set is open, so there is no live configuration to show.";

    // The device's route table as the workspace stores it.
    static void ShowRouteTable(const std::string& device, int type);
    // Calculates the path between two devices and draws it on the view's
    // page; 1 when it was drawn. The two values after the view are kept for
    // the callers that pass them.
    static int CalculatePathBetween(const std::string& first, const std::string& second, CView* view,
                                    int value, int flag);

    // --- paths, route tables, MPLS clouds and map search (ContextHelperPaths.cpp) ---
    // Draws the path in a random strong colour on the map view the main
    // frame names for it (message 1061) and centres on its first device.
    // False only for a null path; true, with nothing drawn, without a main
    // window or a view.
    static bool ShowPathOnMap(const PathEntity* path, bool flag);
    static constexpr const char* kNoPathText = "The path does not exist";
    // The route tables (choice bit 1) and configurations (bit 2) of the
    // named devices in two data folders the engineer chooses.
    static void CompareRouteTables(CView* view, const std::vector<std::string>& names);
    static void ComputeMplsCloudRoutingTable(const std::string& cloud);
    static void ViewMplsCloudRoutingTable(const std::string& cloud);
    static void ShowLayer2Dataset(const std::string& device, int kind);
    static void ShowMapsForSearchResult(const std::vector<std::string>& names, CWnd* owner);

    static int AppendAddressCommands(CMenu* menu);
    static int AppendDeviceLiveCommands(CMenu* menu);
    static void RunAddressCommand(const ContextCommandRequest& request);
    static void RunObjectCommand(unsigned id, const QVGuid2& object);

    // Live access (its module is not on this platform: each says so once and
    // fails).
    static int PingDevice(const std::string& device, int type);
    static int PingAddress(const std::string& address, int type);
    static int TraceRouteDevice(const std::string& device, int type);
    static int TraceRouteAddress(const std::string& address, int type);
    // The live-access tools on a device, and live access from a router (an
    // empty name: the engineer picks one); not available here.
    static int RunLiveAccessTool(const std::string& device, int type);
    static int RunLiveAccessOnRouter(const std::string& device, int routerType);
    static void OpenCliWindow(const std::string& device, int type, const std::string& address);
    static void OpenCliToAddress(const std::string& address);
    // Live access to a device with two texts; not available here either.
    static int RunLiveAccessWithTexts(const std::string& device, int type, const std::string& first,
                                      const std::string& second);
    // The workspace module's check of devices that had no access settings,
    // named by the text; a changed workspace tree is refreshed.
    static void CheckUnknownDevicesByText(const std::string& text);
    // The same check for the devices of a discovery run, by its number.
    static void CheckUnknownDevicesById(std::intptr_t id);
    // A live-access task (device, type, two texts, a number, a last text)
    // owned by the main frame; not available here.
    static int RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                                 const std::string& second, int number, const std::string& last);
    // A command-line session that runs the command on the device or address
    // (the type is not used), and a text handed to the open command-line
    // window; not available here.
    static void OpenCliSession(const std::string& target, int type, const std::string& command);
    static int PassTextToCli(const std::string& text);
    // The main window's message that refreshes the workspace tree.
    static constexpr unsigned kMsgWorkspaceTreeChanged = 0x475;

    // The device's stored configuration file; sub type 0 is first taken from
    // the workspace.
    static void ViewDeviceConfigFile(const std::string& device, int subType, std::intptr_t extra, int viewer);

    // --- configuration files (ContextHelperConfigFiles.cpp) ---
    static constexpr const char* kNoHostInFile = "The hostname is not found in the configuration file '";
    static constexpr const char* kEmptyNewPath = "The new file path cannot be empty.";
    static constexpr const char* kInvalidNewPath = "The new file path is invalid.";
    static constexpr const char* kHostNotConfigured = "The hostname is not configured.";
    static constexpr const char* kHostDiffers = "The hostname is different from the old one.";
    static constexpr const char* kConfirmLiveUpdate =
        "Retrival of live configuration succeeded,do you want to update it now?";
    static constexpr const char* kLiveReplaceFailed = "The systme failed to replace the configuration file.";
    static constexpr const char* kDeltaExists =
        "The configuration file already exists, do you wish to overwrite it?";
    static constexpr const char* kDeltaCopyFailed = "The system failed to copy the configuration delta.";
    static constexpr const char* kOffline =
        "Failed to continue this operation because the mapdesk is currently in offline mode.";
    static constexpr const char* kConfirmRemove =
        "Are you sure you want to remove the selected device(s) from the map?";
    static constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*||";

    // Adds a device's file (source) as destination, which must lie in the
    // configuration data folder; the counters tell the caller how it went.
    static void AddConfigFile(const std::string& source, const std::string& displayName,
                              const std::string& destination, int type, int& added, int& failed);
    static bool ReplaceConfigFile(const std::string& oldHost, int type, const char* newPath);
    static bool ImportConfigFile(const std::string& device, int type);
    static void ImportConfigFilesFromFolder(const std::vector<DeviceNameAndType>& devices,
                                            std::string folder);
    static void ImportConfigDelta(const char* device, CWnd* owner);
    static bool AfterUpdateDeviceConfigFileByLive(const std::string& device, int type,
                                                  const std::string& livePath);
    static void ViewLiveConfigFile(const std::string& device, int subType);
    // The device's files of two data folders; a file path given preselects
    // its data folder as the first one.
    static void CompareDeviceConfigFiles(const std::string& device, int type, std::intptr_t value,
                                         const char* filePath);
    static int RetrieveLiveConfig(const std::string& device, int type);
    static bool RetrieveLiveConfigForUpdate(const std::string& device, int type);
    static QVFileSystem* GetWorkspaceFileSystem(const std::string& device, int type, std::intptr_t value);
    static bool RemoveDevices(const char* device, std::intptr_t unused, bool report);
    static void ChangeDeviceSubType(unsigned id, const std::string& device);

    // The "Change Device Type" entries (ids 90 to 98) that the device menu
    // lists, each with its sub type; an id never set reads as 0.
    static void SetChangeTypeEntry(unsigned id, int subType);
    static int GetChangeTypeEntry(unsigned id);
};

// The context-helper centre: one process-wide object, registered with the
// module registry while the main frame is created (its hand-over of the
// module mediators).
class QVContextHelperImp : public QVContextHelper {
public:
    // The main frame's creation gives the registry this as the factory; from
    // then on QVContextHelper::Instance answers this object.
    static QVContextHelperImp* GetInstance();
    void SetModuleInstance(void* instance) { m_moduleInstance = instance; }

    bool IsAvailable() override { return true; }
    int BuildDeviceMenu(CMenu* menu, int deviceType, const std::string& device) override;
    int BuildSharedDeviceMenu(CMenu* menu, int deviceType, const std::string& device) override;
    int AppendAddressCommands(CMenu* menu) override { return CContextHelper::AppendAddressCommands(menu); }
    int AppendDeviceLiveCommands(CMenu* menu) override {
        return CContextHelper::AppendDeviceLiveCommands(menu);
    }
    void RunAddressCommand(ContextCommandRequest request) override {
        CContextHelper::RunAddressCommand(request);
    }
    void RunObjectCommand(unsigned id, const QVGuid2& object) override {
        CContextHelper::RunObjectCommand(id, object);
    }
    int PingDevice(const std::string& device, int type) override {
        return CContextHelper::PingDevice(device, type);
    }
    int PingAddress(const std::string& address, int type) override {
        return CContextHelper::PingAddress(address, type);
    }
    int TraceRouteDevice(const std::string& device, int type) override {
        return CContextHelper::TraceRouteDevice(device, type);
    }
    int TraceRouteAddress(const std::string& address, int type) override {
        return CContextHelper::TraceRouteAddress(address, type);
    }
    void OpenCliWindow(const std::string& device, int type, std::string address) override {
        CContextHelper::OpenCliWindow(device, type, address);
    }
    void ExecuteDeviceCommand(unsigned id, const std::string& device, int type,
                              std::intptr_t extra) override {
        CContextHelper::ExecuteDeviceCommand(id, device, type, extra);
    }
    int BuildDeviceMenuForView(CMenu* menu, int deviceType, CView* view, bool shared,
                               const std::string& device) override;
    bool ShowPathOnMap(const PathEntity* path, bool flag) override {
        return CContextHelper::ShowPathOnMap(path, flag);
    }

private:
    QVContextHelperImp() = default;
    void* m_moduleInstance = nullptr;
};

} // namespace centres

using centres::CContextHelper;
using centres::QVContextHelperImp;
