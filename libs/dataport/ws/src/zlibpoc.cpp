// Raw deflate and inflate for the "qvz1" body encoding. The request side is
// driven through zlibpoc exactly as the transport feeds it; the reply side is
// a plain one-shot inflate because replies arrive whole.
#include "dataport/ws/zlibpoc.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace dataport::ws {

struct zlibdef::Stream {
    z_stream z{};
};

zlibdef::zlibdef(int level) : m_level(level) {}

zlibdef::~zlibdef() {
    End();
}

// Ends any earlier stream first, so one object can be used for several bodies in turn. A
// successful start also replaces the last result, which Produce would otherwise take as a finished
// stream.
bool zlibdef::Start() {
    End();
    m_stream = new Stream;
    // Window bits -15: no zlib header and no Adler-32 trailer.
    m_lastResult = deflateInit2(&m_stream->z, m_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (m_lastResult != Z_OK) {
        delete m_stream;
        m_stream = nullptr;
        return false;
    }
    m_started = true;
    m_inputEnded = false;
    return true;
}

// Null data or zero length marks the end of input. Other data is not copied, so it must stay alive
// until Produce has drained it; feeding again before that would overwrite the pending input.
void zlibdef::Feed(const char* data, std::size_t offset, std::size_t length) {
    if (!m_stream)
        return;
    if (data == nullptr || length == 0) {
        m_inputEnded = true;
        return;
    }
    m_stream->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + offset));
    m_stream->z.avail_in = static_cast<uInt>(length);
}

// Call this until it returns 0. Before the end of input, 0 means that deflate wants more data;
// after it, that the stream is finished or failed, which LastResult tells apart. Each call
// overwrites the output buffer.
std::size_t zlibdef::Produce() {
    if (!m_stream)
        return 0;
    if (m_lastResult == Z_STREAM_END)
        return 0;
    m_stream->z.next_out = reinterpret_cast<Bytef*>(m_out);
    m_stream->z.avail_out = static_cast<uInt>(kBufferSize);
    m_lastResult = deflate(&m_stream->z, m_inputEnded ? Z_FINISH : Z_NO_FLUSH);
    if (m_lastResult == Z_STREAM_ERROR)
        return 0;
    return kBufferSize - m_stream->z.avail_out;
}

void zlibdef::End() {
    if (m_stream) {
        deflateEnd(&m_stream->z);
        delete m_stream;
        m_stream = nullptr;
    }
    m_started = false;
}

std::optional<std::string> Qvz1Encode(std::string_view text) {
    zlibdef def(Z_DEFAULT_COMPRESSION);
    if (!def.Start())
        return std::nullopt;
    std::string out;
    def.Feed(text.data(), 0, text.size());
    for (std::size_t n; (n = def.Produce()) != 0;)
        out.append(def.Output(), n);
    // Without this end mark deflate would keep back buffered data and never write the final block,
    // so the result would not reach Z_STREAM_END.
    def.Feed(nullptr, 0, 0);
    for (std::size_t n; (n = def.Produce()) != 0;)
        out.append(def.Output(), n);
    const bool complete = def.LastResult() == Z_STREAM_END;
    def.End();
    if (!complete)
        return std::nullopt;
    return out;
}

std::optional<std::string> Qvz1Decode(std::string_view body, std::size_t maxBytes, Qvz1Fault* fault) {
    auto fail = [fault](Qvz1Fault why) -> std::optional<std::string> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (fault)
        *fault = Qvz1Fault::None;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return fail(Qvz1Fault::Damaged);
    std::string out;
    char buf[16384];
    const auto* next = reinterpret_cast<const Bytef*>(body.data());
    std::size_t left = body.size();
    int rc = Z_OK;
    bool tooLarge = false;
    while (rc == Z_OK) {
        // avail_in is 32 bits wide; a longer body is fed in pieces.
        if (z.avail_in == 0 && left > 0) {
            const std::size_t piece = std::min<std::size_t>(left, 1u << 30);
            z.next_in = const_cast<Bytef*>(next);
            z.avail_in = static_cast<uInt>(piece);
            next += piece;
            left -= piece;
        }
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END) {
            const std::size_t produced = sizeof buf - z.avail_out;
            // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 20000, a
            // first chunk of 16384 leaves 3616, and a second chunk of 4000 is refused before it is
            // appended.
            if (produced > maxBytes - out.size()) {
                tooLarge = true;
                break;
            }
            out.append(buf, produced);
        }
        // A full output buffer may mean that more output is pending, so the loop goes on in that
        // case. Breaking here leaves rc at Z_OK, which is reported as Damaged below.
        if (rc == Z_OK && z.avail_in == 0 && left == 0 && z.avail_out != 0)
            break; // input exhausted before the end of the stream
    }
    inflateEnd(&z);
    if (tooLarge)
        return fail(Qvz1Fault::TooLarge);
    if (rc != Z_STREAM_END)
        return fail(Qvz1Fault::Damaged);
    return out;
}

} // namespace dataport::ws
