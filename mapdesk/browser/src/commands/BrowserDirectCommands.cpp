// The device commands that other subsystems ask of the browser directly
// (the main frame's add-device commands, the map's monitor command); the
// device tree's command target carries them out.
#include "browser/DeviceTreeCommands.h"
#include "browser/ObjectBrowser.h"

void ObjectBrowser::AddDeviceOfType(int type) {
    m_deviceCommands->AddDeviceOfType(type);
}

void ObjectBrowser::MonitorDevice(const std::string& hostName, int type) {
    m_deviceCommands->MonitorDevice(hostName, type);
}
