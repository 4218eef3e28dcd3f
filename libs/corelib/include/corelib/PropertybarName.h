// Which device the main window's property pane shows, for the modules that
// act on "the device shown" (an empty name when none).
#pragma once

#include <string>

void SetPropertybarDeviceName(const std::string& name);
std::string GetPropertybarDeviceName();
