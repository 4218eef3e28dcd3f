// Interface naming: the short forms the show tables print (Gi1/0/1) and the
// full names the configuration uses (GigabitEthernet1/0/1), with nominal bandwidths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class InterfaceTypeCfg {
public:
    static InterfaceTypeCfg& Instance();
    static void Cleanup() {}
    void OnClose() {}

    // "Gi1/0/1" -> "GigabitEthernet1/0/1"; a full or unknown name comes back unchanged.
    std::string getFullIfNameFromBkn(std::string_view name) const;
    // "GigabitEthernet1/0/1" -> "Gi1/0/1".
    std::string getShortIfName(std::string_view name) const;
    // Nominal bandwidth in kbit/s by interface type; 0 when the type is unknown.
    int64_t getBandwidth(std::string_view name) const;
    bool isSerial(std::string_view name) const;
    // Names compare equal whether written short or full, without regard to case.
    bool sameInterface(std::string_view a, std::string_view b) const;
};
