// Raw deflate and inflate for the "qvz1" body encoding. The request side is
// driven through zlibpoc exactly as the transport feeds it; the reply side is
// a plain one-shot inflate because replies arrive whole.
#include "dataport/ws/zlibpoc.h"

#include <zlib.h>

#include <cstring>

namespace dataport::ws {

struct zlibdef::Stream {
    z_stream z{};
};

zlibdef::zlibdef(int level) : m_level(level) {}

zlibdef::~zlibdef() {
    End();
}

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
    def.Feed(nullptr, 0, 0);
    for (std::size_t n; (n = def.Produce()) != 0;)
        out.append(def.Output(), n);
    const bool complete = def.LastResult() == Z_STREAM_END;
    def.End();
    if (!complete)
        return std::nullopt;
    return out;
}

std::optional<std::string> Qvz1Decode(std::string_view body) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return std::nullopt;
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(buf, sizeof buf - z.avail_out);
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break; // input exhausted before the end of the stream
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace dataport::ws
