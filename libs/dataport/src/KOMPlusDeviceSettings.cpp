// The per-device settings of the store, keyed by host name.
#include "KOMPlusInternal.h"

using namespace dataport::komplus;

// Reads and writes device settings through the generic table operations, with the host name as the
// row key. A lookup goes from host name to row id, where 0 means no row, and from the id to the
// record; saving uses the same lookup to choose between update and add.
bool KOMPlus::GetDeviceSetting(const std::string& hostName, DeviceSetting& out) {
    if (!m_db) {
        return false;
    }
    const int id = table(*this).findId(kDeviceSettingRow, hostName);
    return id && table(*this).get(kDeviceSettingRow, id, out);
}
bool KOMPlus::SetDeviceSetting(const DeviceSetting& setting) {
    if (!m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    DeviceSetting copy = setting;
    if (table(*this).findId(kDeviceSettingRow, setting.hostName)) {
        // Id 0 makes update search for the row by host name itself, inside its own transaction.
        return table(*this).update(kDeviceSettingRow, 0, setting.hostName, copy);
    }
    return table(*this).add(kDeviceSettingRow, copy);
}
bool KOMPlus::GetDriverIDByHostName(const std::string& hostName, std::string& driverId) {
    driverId.clear();
    DeviceSetting s;
    if (!GetDeviceSetting(hostName, s)) {
        return false;
    }
    driverId = s.driverId;
    // A stored device with an empty driver id gives false as well.
    return !driverId.empty();
}
bool KOMPlus::LoadAllDeviceSetting(std::vector<DeviceSetting>& out) {
    return table(*this).list(kDeviceSettingRow, out);
}
