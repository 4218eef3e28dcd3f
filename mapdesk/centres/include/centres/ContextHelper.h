// The context operations behind the device and address menus: the one place
// where a command chosen on a device is carried out (by the program itself or
// by the outside module that owns the feature), and the context-helper centre
// through which the outside modules reach these operations.
#pragma once

#include "outside/modhub/QVContextHelper.h"

#include <cstdint>
#include <string>

class CMenu;
class CView;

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

// No object of this class is made; it only groups the static operations.
class CContextHelper {
public:
    virtual ~CContextHelper() = default;

    // Carries out command id on the device (host name, or an address for a
    // few commands) of the given type; extra goes to the operations that take
    // one. An id the program does not know does nothing.
    static void ExecuteDeviceCommand(unsigned id, const std::string& device, int type, std::intptr_t extra);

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
    static void OpenCliWindow(const std::string& device, int type, const std::string& address);
    static void OpenCliToAddress(const std::string& address);

    // The device's stored configuration file; sub type 0 is first taken from
    // the workspace.
    static void ViewDeviceConfigFile(const std::string& device, int subType, std::intptr_t extra, int viewer);
};

// The context-helper centre: one process-wide object, registered with the
// module registry while the main frame is created.
class QVContextHelperImp : public QVContextHelper {
public:
    static QVContextHelperImp* GetInstance();
    // Hands the registry the factory; from then on QVContextHelper::Instance
    // answers this object.
    static void Register(void* moduleInstance);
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

private:
    QVContextHelperImp() = default;
    void* m_moduleInstance = nullptr;
};

} // namespace centres

using centres::CContextHelper;
using centres::QVContextHelperImp;
