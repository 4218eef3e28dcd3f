// The shared text helpers.
#include "corelib/StrFormat.h"

#include <algorithm>
#include <cctype>

namespace corelib_detail {
// Copies the pattern from left to right and makes three changes: a doubled brace becomes one,
// "{n}" becomes args[n], and every other brace stays as it stands. With the single argument "x",
// "{{0}} {0} {1}" gives "{0} x {1}", since args has no entry 1. Inserted text is not scanned
// again, so braces inside an argument are harmless.
std::string StrFormatImpl(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = pattern.find('}', i + 1);
            // "{}" must not get further: all_of is true for an empty range, and std::stoul would
            // throw on the empty string.
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // With at most five digits the number is 99999 or less, so std::stoul cannot throw
                // for range.
                if (std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
                    digits.size() < 6) {
                    std::size_t n = std::stoul(std::string(digits));
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}
} // namespace corelib_detail

namespace StlHelper {
std::string trim(const std::string& s, const char* chars) {
    std::size_t b = s.find_first_not_of(chars);
    if (b == std::string::npos)
        return {};
    // A character outside chars exists at b, so this search finds one too and e is never below b.
    std::size_t e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

std::string toLower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which bytes above 0x7F are where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string toUpper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool iequals(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool istartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

// There is one more part than there are separators: "a,,b" gives "a", "" and "b", or just "a" and
// "b" without keepEmpty. An empty string gives one empty part, or none without keepEmpty.
std::vector<std::string> split(const std::string& s, char sep, bool keepEmpty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t pos = s.find(sep, start);
        std::string part = s.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        if (keepEmpty || !part.empty())
            parts.push_back(std::move(part));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    return parts;
}
std::vector<std::string> splitString(const std::string& s, const std::string& sep) {
    if (sep.empty())
        return {s};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos; (pos = s.find(sep, start)) != std::string::npos; start = pos + sep.size())
        parts.push_back(s.substr(start, pos - start));
    parts.push_back(s.substr(start));
    return parts;
}

std::string replaceString(const std::string& s, const std::string& from, const std::string& to) {
    if (from.empty())
        return s;
    std::string out;
    std::size_t start = 0;
    // The search goes on in s behind the match, never in the output, so replacing "a" with "aa"
    // ends and doubles each "a" once.
    for (std::size_t pos; (pos = s.find(from, start)) != std::string::npos; start = pos + from.size())
        out.append(s, start, pos - start).append(to);
    out.append(s, start, std::string::npos);
    return out;
}

std::size_t findIgnoreCase(std::string_view s, std::string_view what) {
    if (what.empty())
        return 0;
    // The sum is compared instead of subtracting the sizes, which would wrap around when what is
    // longer than s.
    for (std::size_t i = 0; i + what.size() <= s.size(); ++i)
        if (iequals(s.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

std::wstring AToW(const std::string& s) {
    std::wstring out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length of the sequence; 0 marks a byte that
        // cannot start one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out += L'\uFFFD'; // not UTF-8: keep the place, lose the byte
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For 0xC3 0xA9 the length is 2, the mask
        // 0x1F leaves 3, and the loop adds six bits: 3 * 64 + 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += L'\uFFFD';
            // Just the lead byte is skipped, so a valid character that begins inside the broken
            // sequence is still read.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Callers must test for null, which means that the character has no escape here and can stand as
// it is.
const char* backslashEscape(char c) {
    switch (c) {
    case '\\':
        return "\\\\";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        return nullptr;
    }
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// An odd length is refused before out is touched. A bad digit is found on the way, and out then
// holds the bytes decoded up to there, so use it only after true.
bool fromHex(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 2)
        return false;
    out.clear();
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}
} // namespace StlHelper
