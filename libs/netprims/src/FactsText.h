// Small text helpers of the parsers of what devices say of themselves (show
// version, show interfaces, the brief interface table, show vlan): values
// after a colon, words without their trailing commas, one spelling of states.
#pragma once

#include "TextLines.h"

#include <string>
#include <string_view>

namespace factstext {

inline bool StartsWithDigit(std::string_view w) {
    return !w.empty() && w[0] >= '0' && w[0] <= '9';
}

inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "Serial number:       JPE12345678" gives "JPE12345678".
inline std::string_view AfterColon(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : textlines::trim(line.substr(colon + 1));
}

// "1500," and "up;" without what ends them in a sentence.
inline std::string_view Bare(std::string_view w) {
    while (!w.empty() && (w.back() == ',' || w.back() == ';'))
        w.remove_suffix(1);
    return w;
}

// The text after key up to the first comma or parenthesis, trimmed:
// "up" of "... line protocol is up (connected)".
inline std::string_view ClauseAfter(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(at + key.size());
    rest = rest.substr(0, rest.find_first_of(",("));
    return textlines::trim(rest);
}

// One spelling of an interface's administrative and link state whatever the
// platform prints: "administratively down" for "admin down" (EOS) and
// "Shutdown" (IOS-XR), lower case otherwise.
inline std::string InterfaceState(std::string_view printed) {
    std::string s = Lower(printed);
    if (s == "admin down" || s == "shutdown" || s == "admin-down")
        return "administratively down";
    return s;
}

} // namespace factstext
