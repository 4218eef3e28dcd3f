// Configuration text as a network document may carry it: every secret a
// configuration line can hold (an SNMP community, an enable secret or
// password, a login's password, a shared key) replaced by the mask the
// program shows for secrets elsewhere. The lines keep their own line ends.
#pragma once

#include <string>
#include <string_view>

namespace netdoc {

class ConfigSecretMask {
public:
    static constexpr const char* kMask = "********";

    // The text with the value after each secret keyword of a line masked
    // ("snmp-server community ********", "enable secret ********").
    static std::string Apply(std::string_view text);
    // One line without its line end.
    static std::string ApplyToLine(std::string_view line);
};

} // namespace netdoc
