// Host names as file names: a device's files are named after it, so a host
// name is made into one safe file-name component first.
#pragma once

#include <string>
#include <string_view>

class CHostName {
public:
    // One file-name component: separators, reserved and control characters become
    // "_", no ".." survives, and the result is never empty, "." or hidden.
    static std::string TransformHostName(std::string_view hostName);
    // A host name a user may give a device: 1..255 characters of letters, digits
    // and "-_.:/()", no spaces.
    static bool IsValid(std::string_view hostName);
};
