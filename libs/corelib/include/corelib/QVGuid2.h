// 64-bit object identifiers. A generated id carries the host id in its top
// byte, a millisecond clock in the middle and a counter in its low bits, so
// ids made on different hosts never collide and ids of one host only grow.
// The values 0 and -1 (all bits set) are not valid ids.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QVGuid2 {
public:
    QVGuid2() = default;
    explicit QVGuid2(std::uint64_t value) : m_value(value) {}
    explicit QVGuid2(std::int64_t value) : m_value(static_cast<std::uint64_t>(value)) {}
    explicit QVGuid2(int value) : m_value(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))) {}

    static QVGuid2 GenerateGuid();
    // 1..255; other values are refused (false).
    static bool SetHostID(int hostId);
    // 0 until SetHostID is called.
    static int GetHostID();

    bool IsValid() const { return m_value != 0 && m_value != ~std::uint64_t(0); }
    std::uint64_t GetValue() const { return m_value; }
    explicit operator std::uint64_t() const { return m_value; }
    std::int64_t ToInt64() const { return static_cast<std::int64_t>(m_value); }

    // Decimal; a nonzero format pads to 20 digits.
    std::string ToString(int format = 0) const;
    // 16 hexadecimal digits, upper case.
    std::string ToStringHex() const;
    // Decimal, or hexadecimal with a "0x" prefix; -1 reads as the invalid id.
    // False (value unchanged) on anything else.
    bool FromString(const std::string& text);
    bool FromStringHex(const std::string& text);

    auto operator<=>(const QVGuid2&) const = default;

private:
    std::uint64_t m_value = 0;
};

template <> struct std::hash<QVGuid2> {
    std::size_t operator()(const QVGuid2& g) const noexcept {
        return std::hash<std::uint64_t>()(g.GetValue());
    }
};
