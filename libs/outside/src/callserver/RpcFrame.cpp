// The request framing of the RPC server as a byte-at-a-time state machine,
// so that the server can read many peers at once without blocking on any.
#include "outside/callserver/RpcFrame.h"

#include <algorithm>
#include <cstring>

namespace callserver {

RpcFrameReader::RpcFrameReader(std::uint32_t maxStringBytes) : m_maxString(maxStringBytes) {}

void RpcFrameReader::Refuse(std::string fault) {
    m_state = State::Malformed;
    m_fault = std::move(fault);
    // A refused request has no strings, however far it got.
    for (std::string& s : m_strings)
        std::string().swap(s);
}

void RpcFrameReader::EndField() {
    ++m_field;
    m_have = 0;
    if (m_field == 7)
        m_state = State::Complete;
}

std::size_t RpcFrameReader::Feed(const char* data, std::size_t n) {
    std::size_t used = 0;
    while (used < n && m_state == State::NeedMore) {
        const bool isText = m_field > 0 && m_field % 2 == 0;
        if (isText) {
            std::string& text = m_strings[static_cast<std::size_t>(m_field / 2 - 1)];
            const std::size_t take = std::min<std::size_t>(m_want, n - used);
            if (std::memchr(data + used, '\0', take) != nullptr) {
                Refuse("string " + std::to_string(m_field / 2) + " holds a zero byte");
                break;
            }
            text.append(data + used, take);
            used += take;
            m_want -= static_cast<std::uint32_t>(take);
            if (m_want == 0)
                EndField();
            continue;
        }
        m_number[m_have++] = static_cast<unsigned char>(data[used++]);
        if (m_have < 4)
            continue;
        const std::uint32_t v = (std::uint32_t(m_number[0]) << 24) | (std::uint32_t(m_number[1]) << 16) |
                                (std::uint32_t(m_number[2]) << 8) | std::uint32_t(m_number[3]);
        if (m_field == 0) {
            if (v != 0) {
                Refuse("operation " + std::to_string(v) + " is not known");
                break;
            }
            m_operation = v;
            EndField();
            continue;
        }
        const int index = (m_field + 1) / 2;
        if (v > m_maxString) {
            Refuse("string " + std::to_string(index) + " is " + std::to_string(v) +
                   " bytes long, more than " + std::to_string(m_maxString));
            break;
        }
        m_want = v;
        m_strings[static_cast<std::size_t>(index - 1)].reserve(v);
        EndField();
        // An empty string has no text field to wait for.
        if (v == 0)
            EndField();
    }
    return used;
}

} // namespace callserver
