// The configuration files of the open workspace as the documentation
// actions read them.
#pragma once

#include <string>

class TopoDevice;

namespace netdoc {

// The device's configuration file in the workspace's configuration folder;
// empty without a workspace or a file name.
std::string BaselineConfigPath(const TopoDevice& device);
// The whole file; false (and text empty) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

} // namespace netdoc
