// How the commands show the generic device sheet: add a device (of a type,
// or an unclassified one) or modify a generic device of the workspace.
#pragma once

#include "devicedata/GenericDeviceIds.h"

#include <string>
#include <vector>

class CWnd;

namespace devicedata::generic {

struct GenericDeviceSheetSetup {
    std::string caption;
    bool withApply = false;     // the main frame's sheet keeps Apply
    std::string deviceToModify; // modify mode when not empty
    int deviceType = kUnclassifiedType;
    std::vector<int> deviceTypes; // the types the driver list offers; empty: those of the device type
    std::string address;          // a management address to start with
};

// Whether the workspace's device was described by hand (it has a generic
// driver), so that its generic device page may change it.
bool IsGenericDevice(const std::string& host);

// Runs the modal sheet; true when a commit was made.
bool ShowGenericDeviceSheet(const GenericDeviceSheetSetup& setup, CWnd* parent);

} // namespace devicedata::generic
