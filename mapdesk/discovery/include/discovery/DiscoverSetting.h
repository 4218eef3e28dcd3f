// Discovery's own settings that the settings windows edit: the device types
// that discovery never scans. They are the user's settings, kept in the
// [Discovery] section of the user's canvas.ini, so they outlive the program
// run and do not depend on the open workspace.
#pragma once

#include <vector>

namespace discovery {

class CDiscoverSetting {
public:
    // The excluded device types in the order they were stored; codes that
    // are not numbers are left out.
    static std::vector<int> GetNotScanType();
    // Replaces the excluded device types; false when the file cannot be written.
    static bool SetNotScanType(const std::vector<int>& types);
};

} // namespace discovery
