// The "qvz1" body decoder: any bytes inflate within the limit or are refused,
// and what inflates deflates and inflates back to itself.
// Seeds: fuzz/wire/seeds/qvz1 (bodies made from the replies of the transport
// tests' peer, libs/dataport/ws/tests/peer) and fuzz/regressions/qvz1.
#include "dataport/ws/zlibpoc.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
// Small, so that a bomb stops early and every run is quick.
constexpr std::size_t kLimit = std::size_t(64) << 10;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dataport::ws;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Qvz1Fault fault = Qvz1Fault::None;
    auto text = Qvz1Decode(body, kLimit, &fault);
    if (!text) {
        if (fault == Qvz1Fault::None)
            std::abort();
        return 0;
    }
    if (text->size() > kLimit || fault != Qvz1Fault::None)
        std::abort();
    // The same stream with a limit just below its size is refused as too large.
    if (!text->empty()) {
        Qvz1Fault below = Qvz1Fault::None;
        if (Qvz1Decode(body, text->size() - 1, &below) || below != Qvz1Fault::TooLarge)
            std::abort();
    }
    auto again = Qvz1Encode(*text);
    if (!again)
        std::abort();
    auto back = Qvz1Decode(*again, kLimit);
    if (!back || *back != *text)
        std::abort();
    return 0;
}
