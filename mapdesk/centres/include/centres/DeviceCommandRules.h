// Which device commands make sense for which device types. Commands are
// translated to the device-type registry's action numbers; the few commands
// without an action number are decided by the kind of device.
#pragma once

namespace centres {

// The registry's action number for a command id, or -1 when it has none.
int GetDeviceActionForCommand(unsigned commandId);

// Stores the command's action (or -1) in action; true when the device type
// supports the command.
bool IsCommandValidForDeviceType(int deviceType, unsigned commandId, int& action);

} // namespace centres

using centres::GetDeviceActionForCommand;
using centres::IsCommandValidForDeviceType;
