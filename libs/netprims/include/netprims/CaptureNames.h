// What the names of an engineer's saved files say: collection tools name a
// file by its device, by the command, or both in either order
// ("R1_show_ip_route.txt", "show_ip_route-R1.txt", "R1.route.txt"), and put
// files in a folder per device ("R1/show_version.txt") or per command
// ("show_ip_route/R1.txt"), often under a folder of their own ("configs/",
// "show/"). This reads a path inside the imported folder for its device and
// its table.
#pragma once

#include "netprims/DataFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace CaptureNames {

// What one file or folder name says.
struct NameParts {
    std::optional<DeviceTable> table; // the command or table the name gives
    bool namesCommand = false;        // it names a command, known or not ("show_ip_bgp")
    std::string device;               // the rest of the name, when it can be a host name
};

// One name, without its folder: "R1_show_ip_route.txt", "show_run-R2",
// "R1.config", "R1-confg", "show_ip_route", "configs".
NameParts ReadName(std::string_view name);

// A name that holds no device: "configs", "show", "outputs", "session"...
bool IsGenericName(std::string_view name);

// What a file's path inside the imported folder says.
struct PathParts {
    std::optional<DeviceTable> table;
    std::string device; // empty when neither the file nor a folder names one
};
PathParts ReadPath(const std::filesystem::path& relative);

} // namespace CaptureNames
