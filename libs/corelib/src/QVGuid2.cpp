// Generation and text forms of 64-bit object identifiers. Layout of a
// generated id: host id (8 bits) | milliseconds since 2020-01-01 (40 bits) |
// counter (16 bits); the generator never returns a value it returned before.
#include "corelib/QVGuid2.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace {
std::atomic<int> g_hostId{0};
std::mutex g_genMutex;
std::uint64_t g_last = 0;

constexpr std::int64_t kEpochMs = 1577836800000LL; // 2020-01-01T00:00:00Z
constexpr std::uint64_t kTimeMask = (std::uint64_t(1) << 40) - 1;

// The whole text as an unsigned number in the base; false (value unchanged)
// for empty text, a sign, trailing characters or overflow.
bool ParseWhole(const std::string& text, int base, std::uint64_t& value) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    value = v;
    return true;
}
} // namespace

bool QVGuid2::SetHostID(int hostId) {
    if (hostId < 1 || hostId > 255)
        return false;
    g_hostId = hostId;
    return true;
}

int QVGuid2::GetHostID() {
    return g_hostId;
}

QVGuid2 QVGuid2::GenerateGuid() {
    using namespace std::chrono;
    std::int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() - kEpochMs;
    std::uint64_t host = static_cast<std::uint64_t>(g_hostId.load() & 0xFF);
    std::uint64_t value = (host << 56) | ((static_cast<std::uint64_t>(ms) & kTimeMask) << 16);
    std::lock_guard lock(g_genMutex);
    // Same millisecond, or the clock went back: count on from the last id of
    // this host so that ids stay unique and increasing.
    if ((g_last >> 56) == host && value <= g_last)
        value = g_last + 1;
    if (value == 0)
        value = 1;
    g_last = value;
    return QVGuid2(value);
}

std::string QVGuid2::ToString(int format) const {
    // The invalid id keeps its conventional text.
    if (m_value == ~std::uint64_t(0))
        return "-1";
    char buf[32];
    std::snprintf(buf, sizeof buf, format ? "%020llu" : "%llu", static_cast<unsigned long long>(m_value));
    return buf;
}

std::string QVGuid2::ToStringHex() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(m_value));
    return buf;
}

bool QVGuid2::FromString(const std::string& text) {
    if (text == "-1") {
        m_value = ~std::uint64_t(0);
        return true;
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return FromStringHex(text.substr(2));
    return ParseWhole(text, 10, m_value);
}

bool QVGuid2::FromStringHex(const std::string& text) {
    return ParseWhole(text, 16, m_value);
}
