// The framing of one RPC request, read from bytes as they arrive: the
// operation number (uint32), then three strings, each a uint32 byte count
// followed by that many bytes (no zero bytes inside). Numbers are big-endian.
// The reader holds at most one string's bytes and never reads past the end of
// the request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace callserver {

class RpcFrameReader {
public:
    enum class State { NeedMore, Complete, Malformed };

    explicit RpcFrameReader(std::uint32_t maxStringBytes);

    // Takes bytes of the request; returns how many it used (fewer than n only
    // once the request is complete or malformed).
    std::size_t Feed(const char* data, std::size_t n);
    State GetState() const { return m_state; }
    // The first fault of a malformed request.
    const std::string& Fault() const { return m_fault; }
    std::uint32_t Operation() const { return m_operation; }
    // The strings read so far; all empty once the request is refused.
    const std::array<std::string, 3>& Strings() const { return m_strings; }

private:
    void EndField();
    void Refuse(std::string fault);

    std::uint32_t m_maxString;
    State m_state = State::NeedMore;
    std::string m_fault;
    std::uint32_t m_operation = 0;
    std::array<std::string, 3> m_strings;
    // Field 0 is the operation; then a count and a text for each string.
    int m_field = 0;
    unsigned char m_number[4] = {};
    std::size_t m_have = 0;   // bytes of the number read so far
    std::uint32_t m_want = 0; // bytes of the text still to come
};

} // namespace callserver
