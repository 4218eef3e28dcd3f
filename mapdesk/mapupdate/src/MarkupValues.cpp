/*
 * Reads booleans, and reads and writes doubles, as the text kept in the XML files, using
 * from_chars and to_chars so that the locale never changes the decimal point. A number counts only
 * when the whole text is used up, so "12x" is refused.
 */
#include "MarkupValues.h"

#include <charconv>

namespace mapupdate {

bool ReadBool(const std::string& text) {
    if (text == "true")
        return true;
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && p == end && v != 0;
}

std::string WriteDouble(double value) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

bool ReadDouble(const std::string& text, double& value) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end)
        return false;
    value = v;
    return true;
}

} // namespace mapupdate
