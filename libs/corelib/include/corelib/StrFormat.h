// Small text helpers the modules share: "{0}"-style formatting and the
// case-insensitive comparisons that names of files, sections and devices need.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace corelib_detail {
std::string StrFormatImpl(std::string_view pattern, const std::vector<std::string>& args);

template <class T> std::string ToText(const T& v) {
    std::ostringstream os;
    os << v;
    return os.str();
}
inline std::string ToText(const std::string& v) {
    return v;
}
inline std::string ToText(const char* v) {
    return v ? v : "";
}
} // namespace corelib_detail

// Replaces "{0}", "{1}", ... by the arguments; "{{" and "}}" stand for braces;
// a placeholder without an argument is left as it is.
template <class... Args> std::string StrFormat(std::string_view pattern, const Args&... args) {
    return corelib_detail::StrFormatImpl(pattern, {corelib_detail::ToText(args)...});
}

namespace StlHelper {
std::string trim(const std::string& s, const char* chars = " \t\r\n");
std::string toLower(std::string s);
std::string toUpper(std::string s);
bool iequals(std::string_view a, std::string_view b);
bool istartsWith(std::string_view s, std::string_view prefix);
std::vector<std::string> split(const std::string& s, char sep, bool keepEmpty = true);
// Splits at every occurrence of a separator text; empty pieces are kept.
std::vector<std::string> splitString(const std::string& s, const std::string& sep);
// Replaces every occurrence of from (not empty) by to, left to right.
std::string replaceString(const std::string& s, const std::string& from, const std::string& to);
// The position of what in s without regard to case, or npos.
std::size_t findIgnoreCase(std::string_view s, std::string_view what);
// UTF-8 to wide characters, for callers that open files by wide name.
std::wstring AToW(const std::string& s);
// The two-character escape of a backslash, tab, line feed or carriage return
// (a backslash and "t" for a tab); null for every other character.
const char* backslashEscape(char c);
// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);
// Bytes as lower-case hexadecimal, two digits a byte.
std::string toHex(const unsigned char* data, std::size_t size);
// The bytes of a hexadecimal text of even length; false (out unspecified) when
// it holds anything but hexadecimal digits.
bool fromHex(std::string_view text, std::vector<unsigned char>& out);
} // namespace StlHelper
