// Parsing and printing of IPv4 addresses, networks and MAC addresses.
#include "netprims/IpAddress.h"

#include "corelib/StrFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
// Parses and prints IPv4 addresses, address-with-mask pairs, networks and MAC addresses. IPv4 text
// goes through one strict dotted-quad reader into a 32-bit number with the first octet highest,
// and masks are numbers of the same layout, so network tests are plain bitwise ANDs. IpLocation
// keeps the host bits of its address, while NetAddress clears them on construction. The parse
// functions return an empty optional for text they can't read.
bool parseOctets(std::string_view text, uint32_t& value) {
    uint32_t result = 0;
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
            return false;
        }
        size_t end = pos;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        // Three digits at most, so the conversion below cannot overflow. Leading zeros are allowed
        // and read as decimal: "010" is 10.
        if (end - pos > 3) {
            return false;
        }
        unsigned octet = 0;
        std::from_chars(text.data() + pos, text.data() + end, octet);
        if (octet > 255) {
            return false;
        }
        result = (result << 8) | octet;
        pos = end;
        if (i < 3) {
            if (pos >= text.size() || text[pos] != '.') {
                return false;
            }
            ++pos;
        }
    }
    if (pos != text.size()) {
        return false;
    }
    // Stored only on success; on failure the caller's value is untouched.
    value = result;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool parseLen(std::string_view text, int& len) {
    int v = -1;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number from 0 to 32: "24x", an empty text and "33" all fail.
    if (ec != std::errc() || p != text.data() + text.size() || v < 0 || v > 32) {
        return false;
    }
    len = v;
    return true;
}
} // namespace

// Unreadable text leaves the default value and gives no sign of it; use parse where failure must
// be noticed.
IpAddress::IpAddress(std::string_view text) {
    uint32_t v = 0;
    if (parseOctets(trim(text), v)) {
        m_value = v;
    }
}

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    uint32_t v = 0;
    if (!parseOctets(trim(text), v)) {
        return std::nullopt;
    }
    return IpAddress(v);
}

bool IpAddress::isValidIpAddress(std::string_view text) {
    uint32_t v = 0;
    return parseOctets(text, v);
}

IpAddress IpAddress::getMask(int maskLen) {
    // Zero needs its own branch because shifting a 32-bit value by 32 is undefined. For 24 the
    // shift below is 8, giving 255.255.255.0.
    if (maskLen <= 0) {
        return IpAddress(0u);
    }
    if (maskLen >= 32) {
        return IpAddress(0xFFFFFFFFu);
    }
    return IpAddress(static_cast<uint32_t>(0xFFFFFFFFu << (32 - maskLen)));
}

// Classful default by first octet: 10.x gives /8, 172.x gives /16, 192.x gives /24, and 224
// upwards gives /32.
IpAddress IpAddress::classMask(const IpAddress& ip) {
    const uint32_t first = ip.toUint() >> 24;
    if (first < 128) {
        return getMask(8);
    }
    if (first < 192) {
        return getMask(16);
    }
    if (first < 224) {
        return getMask(24);
    }
    return getMask(32);
}

int IpAddress::maskLength(const IpAddress& mask) {
    const uint32_t m = mask.toUint();
    int len = 0;
    while (len < 32 && (m & (0x80000000u >> len))) {
        ++len;
    }
    return getMask(len).toUint() == m ? len : -1;
}

std::string IpAddress::textForm() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", m_value >> 24, (m_value >> 16) & 255, (m_value >> 8) & 255,
                  m_value & 255);
    return buf;
}

IpLocation::IpLocation(IpAddress ip, int maskLen)
    : m_ip(ip), m_len(maskLen < 0 ? 0 : (maskLen > 32 ? 32 : maskLen)) {}

std::optional<IpLocation> IpLocation::parse(std::string_view text) {
    text = trim(text);
    int len = 32;
    std::string_view addr = text;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        addr = text.substr(0, slash);
        if (!parseLen(text.substr(slash + 1), len)) {
            return std::nullopt;
        }
    } else if (auto space = text.find(' '); space != std::string_view::npos) {
        addr = text.substr(0, space);
        auto mask = IpAddress::parse(trim(text.substr(space + 1)));
        if (!mask || (len = IpAddress::maskLength(*mask)) < 0) {
            return std::nullopt;
        }
    }
    auto ip = IpAddress::parse(addr);
    if (!ip) {
        return std::nullopt;
    }
    return IpLocation(*ip, len);
}

IpAddress IpLocation::maskedAddress() const {
    return IpAddress(m_ip.toUint() & mask().toUint());
}

bool IpLocation::contains(const IpAddress& ip) const {
    return (ip.toUint() & mask().toUint()) == maskedAddress().toUint();
}

bool IpLocation::inSameNet(const IpLocation& other) const {
    return m_len == other.m_len && maskedAddress() == other.maskedAddress();
}

std::string IpLocation::textForm() const {
    return m_ip.textForm() + " " + mask().textForm();
}

std::string IpLocation::textFormByMaskLen() const {
    return m_ip.textForm() + "/" + std::to_string(m_len);
}

// A host address is shown without its "/32".
std::string IpLocation::textFormForUI() const {
    return m_len == 32 ? m_ip.textForm() : textFormByMaskLen();
}

NetAddress::NetAddress(IpAddress ip, int maskLen) {
    m_len = maskLen < 0 ? 0 : (maskLen > 32 ? 32 : maskLen);
    m_net = IpAddress(ip.toUint() & IpAddress::getMask(m_len).toUint());
}

std::optional<NetAddress> NetAddress::parse(std::string_view text) {
    auto loc = IpLocation::parse(text);
    if (!loc) {
        return std::nullopt;
    }
    return NetAddress(*loc);
}

bool NetAddress::contains(const IpAddress& ip) const {
    return (ip.toUint() & IpAddress::getMask(m_len).toUint()) == m_net.toUint();
}

std::string NetAddress::textForm() const {
    return m_net.textForm() + "/" + std::to_string(m_len);
}

std::optional<MacAddress> MacAddress::parse(std::string_view text) {
    text = trim(text);
    std::string digits;
    // The length selects the form: 14 for "001c.7300.0001", 17 for separated pairs, 12 for bare
    // digits. Testing it first also keeps the index reads in range.
    const bool cisco = text.size() == 14 && text[4] == '.' && text[9] == '.';
    const bool sep = text.size() == 17;
    if (!cisco && !sep && text.size() != 12) {
        return std::nullopt;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (cisco && (i == 4 || i == 9)) {
            continue;
        }
        // In "00:1c:73:00:00:01" the separators sit at positions 2, 5, 8, 11 and 14. Each is
        // checked alone, so colons and hyphens may be mixed.
        if (sep && i % 3 == 2) {
            if (c != ':' && c != '-') {
                return std::nullopt;
            }
            continue;
        }
        if (StlHelper::hexDigitValue(c) < 0) {
            return std::nullopt;
        }
        digits += c;
    }
    if (digits.size() != 12) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    StlHelper::fromHex(digits, bytes);
    MacAddress mac;
    // Twelve digits make the six bytes that TextForm prints.
    std::copy(bytes.begin(), bytes.end(), mac.m_bytes.begin());
    return mac;
}

bool MacAddress::isNull() const {
    for (auto b : m_bytes) {
        if (b) {
            return false;
        }
    }
    return true;
}

// Prints lower-case hex: "001c.7300.0001" in Cisco style, otherwise pairs joined by colons for
// Colon and by hyphens for other styles.
std::string MacAddress::TextForm(Style style) const {
    char buf[20];
    const auto& b = m_bytes;
    if (style == Style::Cisco) {
        std::snprintf(buf, sizeof buf, "%02x%02x.%02x%02x.%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    } else {
        const char s = style == Style::Colon ? ':' : '-';
        std::snprintf(buf, sizeof buf, "%02x%c%02x%c%02x%c%02x%c%02x%c%02x", b[0], s, b[1], s, b[2], s, b[3],
                      s, b[4], s, b[5]);
    }
    return buf;
}
