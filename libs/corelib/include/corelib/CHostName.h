// Host names as file names: a device's files are named after it, so a host
// name is made into one safe file-name component first.
#pragma once

#include <string>
#include <string_view>

class CHostName {
public:
    // One file-name component, different for different names. A name with
    // no separator, reserved or control character, "%", leading dot or ".."
    // is its own file name; in any other name each such character (the dot
    // that would lead or follow a dot) becomes "%" and its two upper-case
    // hex digits ("core/1" -> "core%2F1"), and the empty name becomes "%".
    // The result is never empty, "." or hidden and holds no "..".
    static std::string TransformHostName(std::string_view hostName);
    // The host name whose file-name component is `fileName` (the inverse of
    // TransformHostName); a plain name reads as itself.
    static std::string HostNameOfFile(std::string_view fileName);
    // The older component form, which may give two names one result:
    // separators, reserved and control characters become "_", no ".."
    // survives, and the result is never empty, "." or hidden. For names
    // whose files are already told apart by what holds them and whose
    // stored files must keep their names (the interfaces in a map page's
    // side files, "Gi0/1" as "Gi0_1").
    static std::string UnderscoredFileComponent(std::string_view name);
    // A host name a user may give a device: 1..255 characters of letters, digits
    // and "-_.:/()", no spaces.
    static bool IsValid(std::string_view hostName);
};
