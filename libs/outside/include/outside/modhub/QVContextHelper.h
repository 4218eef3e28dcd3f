// The context helper: how the outside modules (device manager, layer-2 map,
// live access, path and monitoring panes) build and run the context commands
// of devices and addresses without knowing the program. The program registers
// the one implementation while its main frame is created; before that, and in
// a process without it, Instance answers null.
#pragma once

#include "corelib/QVGuid2.h"
#include "modhub/CModhubBase.h"

#include <cstdint>
#include <string>

class CMenu;
class CView;
class PathEntity;

// A command chosen on a plain address (Telnet/SSH, Ping, Traceroute).
struct ContextCommandRequest {
    unsigned commandId = 0;
    const char* deviceName = nullptr;
    int deviceType = 0;
    std::string address;
};

class QVContextHelper : public CModhubBase {
    MODHUB_CENTRE(QVContextHelper, "QVContextHelper", "")
public:
    virtual bool IsAvailable() = 0;
    // The device's context menu appended to menu: the long form, or the short
    // one (settings, command line, ping and traceroute) for shared menus.
    virtual int BuildDeviceMenu(CMenu* menu, int deviceType, const std::string& device) = 0;
    virtual int BuildSharedDeviceMenu(CMenu* menu, int deviceType, const std::string& device) = 0;
    // "Telnet/SSH CLI...", "Ping...", "Traceroute..." of an address.
    virtual int AppendAddressCommands(CMenu* menu) = 0;
    // "Ping...", "Traceroute...", "Telnet..." of a device.
    virtual int AppendDeviceLiveCommands(CMenu* menu) = 0;
    virtual void RunAddressCommand(ContextCommandRequest request) = 0;
    virtual void RunObjectCommand(unsigned commandId, const QVGuid2& object) = 0;
    virtual int PingDevice(const std::string& device, int deviceType) = 0;
    virtual int PingAddress(const std::string& address, int deviceType) = 0;
    virtual int TraceRouteDevice(const std::string& device, int deviceType) = 0;
    virtual int TraceRouteAddress(const std::string& address, int deviceType) = 0;
    virtual void OpenCliWindow(const std::string& device, int deviceType, std::string address) = 0;
    // Carries out a command chosen on one device.
    virtual void ExecuteDeviceCommand(unsigned commandId, const std::string& device, int deviceType,
                                      std::intptr_t extra) = 0;
    // The device menu for a device shown in a map view (view may be null).
    virtual int BuildDeviceMenuForView(CMenu* menu, int deviceType, CView* view, bool shared,
                                       const std::string& device) = 0;
    // Draws a calculated path on the map view that shows it (with the flag,
    // the active map view when none does); false for a null path.
    virtual bool ShowPathOnMap(const PathEntity* path, bool flag) = 0;
};
