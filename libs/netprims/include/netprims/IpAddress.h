// IPv4 addresses, networks and MAC addresses as the workspace keeps them.
// Everything here is a small value type: parse, print, compare, mask.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One IPv4 address. The default value 0.0.0.0 is "no address" (isNull).
class IpAddress {
public:
    IpAddress() = default;
    explicit IpAddress(uint32_t value) : m_value(value) {}
    // Parses dotted text; an invalid text gives the null address.
    explicit IpAddress(std::string_view text);

    static std::optional<IpAddress> parse(std::string_view text);
    // True for a dotted quad of four decimal numbers 0..255, nothing more.
    static bool isValidIpAddress(std::string_view text);
    // The netmask with the given number of leading one bits (0..32).
    static IpAddress getMask(int maskLen);
    // The classful mask of an address (A /8, B /16, C /24, otherwise /32).
    static IpAddress classMask(const IpAddress& ip);
    // A mask in dotted form back to its length; -1 when the bits are not contiguous.
    static int maskLength(const IpAddress& mask);

    uint32_t toUint() const { return m_value; }
    bool isNull() const { return m_value == 0; }
    std::string textForm() const;

    auto operator<=>(const IpAddress&) const = default;

private:
    uint32_t m_value = 0;
};

// An address together with its mask length, as an interface carries it.
class IpLocation {
public:
    IpLocation() = default;
    IpLocation(IpAddress ip, int maskLen);
    // Accepts "a.b.c.d/len", "a.b.c.d m.m.m.m" and a bare address (mask 32).
    static std::optional<IpLocation> parse(std::string_view text);

    IpAddress unmaskedAddress() const { return m_ip; }
    IpAddress maskedAddress() const;
    IpAddress mask() const { return IpAddress::getMask(m_len); }
    int maskLength() const { return m_len; }
    bool has_ip_mask() const { return m_len >= 0 && m_len < 32; }
    bool isNull() const { return m_ip.isNull(); }
    bool contains(const IpAddress& ip) const;
    bool inSameNet(const IpLocation& other) const;

    std::string textForm() const;          // "10.1.1.1 255.255.255.0"
    std::string textFormByMaskLen() const; // "10.1.1.1/24"
    std::string textFormForUI() const;     // "10.1.1.1/24", or the address alone for a host

    auto operator<=>(const IpLocation&) const = default;

private:
    IpAddress m_ip;
    int m_len = 32;
};

// A network: the masked address of a subnet with its length (the key of a LAN).
class NetAddress {
public:
    NetAddress() = default;
    NetAddress(IpAddress ip, int maskLen);
    explicit NetAddress(const IpLocation& loc) : NetAddress(loc.unmaskedAddress(), loc.maskLength()) {}
    static std::optional<NetAddress> parse(std::string_view text);

    IpAddress network() const { return m_net; }
    int maskLength() const { return m_len; }
    bool contains(const IpAddress& ip) const;
    std::string textForm() const; // "10.1.1.0/24"

    auto operator<=>(const NetAddress&) const = default;

private:
    IpAddress m_net;
    int m_len = 32;
};

// A 48-bit MAC address.
class MacAddress {
public:
    enum class Style { Cisco, Colon, Dash };
    MacAddress() = default;
    // Accepts "0011.2233.4455", "00:11:22:33:44:55", "00-11-22-33-44-55" and 12 bare hex digits.
    static std::optional<MacAddress> parse(std::string_view text);
    bool isNull() const;
    std::string TextForm(Style style = Style::Cisco) const;
    auto operator<=>(const MacAddress&) const = default;

private:
    std::array<uint8_t, 6> m_bytes{};
};
