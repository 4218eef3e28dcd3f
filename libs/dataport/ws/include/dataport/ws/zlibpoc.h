// The "qvz1" body encoding of web-service requests and replies: a raw deflate
// stream (RFC 1951, no zlib header or trailer) of the UTF-8 envelope text.
// zlibpoc is the streaming interface the transport drives; zlibdef deflates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dataport::ws {

// Streaming compressor: Start, Feed the input (a null pointer or a zero length
// marks the end), Produce until it returns 0, then End.
class zlibpoc {
public:
    virtual ~zlibpoc() = default;
    virtual bool Start() = 0;
    virtual void Feed(const char* data, std::size_t offset, std::size_t length) = 0;
    // Number of bytes now in the output buffer; 0 when nothing more comes.
    virtual std::size_t Produce() = 0;
    virtual void End() = 0;
    virtual const char* Output() const = 0;
};

// Raw deflate over zlib with one fixed 16384-byte output buffer.
class zlibdef : public zlibpoc {
public:
    static constexpr std::size_t kBufferSize = 16384;

    explicit zlibdef(int level);
    ~zlibdef() override;
    zlibdef(const zlibdef&) = delete;
    zlibdef& operator=(const zlibdef&) = delete;

    bool Start() override;
    void Feed(const char* data, std::size_t offset, std::size_t length) override;
    std::size_t Produce() override;
    void End() override;
    const char* Output() const override { return m_out; }
    int LastResult() const { return m_lastResult; }

private:
    struct Stream;
    Stream* m_stream = nullptr;
    int m_level;
    int m_lastResult = 0;
    bool m_inputEnded = false;
    bool m_started = false;
    char m_out[kBufferSize];
};

// The whole round: the text as a "qvz1" body, or nothing when zlib refuses.
std::optional<std::string> Qvz1Encode(std::string_view text);
// Largest inflated reply taken by default (the setting can change it).
constexpr std::size_t kQvz1DefaultLimit = std::size_t(256) << 20;

enum class Qvz1Fault { None, Damaged, TooLarge };

// Inflates a "qvz1" body; nothing when the bytes are not a complete raw
// deflate stream or when they inflate to more than maxBytes (inflation stops
// there, so a small hostile body never grows in memory). *fault, when given,
// says which.
std::optional<std::string> Qvz1Decode(std::string_view body, std::size_t maxBytes = kQvz1DefaultLimit,
                                      Qvz1Fault* fault = nullptr);

} // namespace dataport::ws
