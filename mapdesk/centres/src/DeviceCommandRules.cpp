// The command -> device-action table that the map view and the map command
// targets consult before running or enabling a device command.
#include "centres/DeviceCommandRules.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"

#include <iterator>
#include <map>
#include <mutex>

namespace centres {
namespace {

// Decides whether a command may act on a given type of device. A constant table pairs command
// numbers with action numbers and is copied on first use into a map, where
// GetDeviceActionForCommand looks. IsCommandValidForDeviceType puts the action found to the device
// factory; a command without one falls back to two fixed lists, then to a single command valid for
// every type.
struct CommandAction {
    unsigned command;
    int action;
};

// 33881 appears twice with the same action; the map keeps one entry.
constexpr CommandAction kCommandActions[] = {
    {33878, 8},  {34182, 8},  {33837, 8},  {33051, 11}, {33881, 11}, {33881, 11}, {33716, 13}, {33913, 14},
    {33604, 15}, {33046, 16}, {394, 17},   {33052, 18}, {33058, 18}, {33054, 18}, {33055, 18}, {33871, 18},
    {33872, 21}, {33138, 24}, {33700, 24}, {33047, 24}, {33045, 24}, {3625, 24},  {33873, 24}, {33874, 24},
    {33875, 24}, {33876, 24}, {33152, 25}, {33369, 26}, {33982, 26}, {33443, 26}, {33444, 26}, {33533, 26},
    {33442, 26}, {33367, 28}, {33981, 28}, {33446, 28}, {33447, 28}, {33534, 28}, {6535, 28},  {33974, 28},
    {33975, 28}, {33973, 28}, {33445, 28}, {34052, 30}, {34054, 30}, {34055, 30}, {34056, 30}, {34051, 30},
    {34053, 30}, {34357, 51}, {34424, 52}, {1666, 55},
};
// Counts rows, the repeated one included, so the map holds 51 entries. Adding or removing a row
// means changing this number.
static_assert(std::size(kCommandActions) == 52);

const std::map<unsigned, int>& CommandActionMap() {
    static std::map<unsigned, int> map;
    static std::once_flag filled;
    // Threads arriving during the first call wait until the map is full. It is not changed
    // afterwards, so reading needs no lock.
    std::call_once(filled, [] {
        for (const CommandAction& entry : kCommandActions) {
            // emplace keeps the first entry of a repeated command; a later row with another action
            // would have no effect.
            map.emplace(entry.command, entry.action);
        }
    });
    return map;
}

bool IsRealDeviceCommand(unsigned id) {
    return id == 33048 || id == 33050 || id == 33057 || id == 33877 || id == 33879;
}

bool IsTopoDeviceCommand(unsigned id) {
    return id == 33059 || id == 33140 || id == 33141 || id == 34769;
}

} // namespace

int GetDeviceActionForCommand(unsigned commandId) {
    const auto& map = CommandActionMap();
    auto it = map.find(commandId);
    return it == map.end() ? -1 : it->second;
}

bool IsCommandValidForDeviceType(int deviceType, unsigned commandId, int& action) {
    // The caller's action is overwritten on every call and is -1 for fallback commands even when
    // the result is true: 33878 gives 8, 33048 gives -1.
    action = GetDeviceActionForCommand(commandId);
    if (action != -1) {
        return QVDeviceFactory::Instance()->IsValidAction(deviceType, action);
    }
    if (IsRealDeviceCommand(commandId)) {
        return DeviceType::IsRealDevice(deviceType);
    }
    if (IsTopoDeviceCommand(commandId)) {
        return DeviceType::IsTopoDevice(deviceType);
    }
    return commandId == 33957;
}

} // namespace centres
