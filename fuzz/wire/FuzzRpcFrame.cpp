// The RPC receiver's request framing, fed bytes as a socket would deliver
// them (no socket): in the pieces the first byte chooses, the result must be
// the same as for the whole, and within the bounds.
// Seeds: fuzz/wire/seeds/rpcframe (requests as libs/outside/tests and
// mapdesk/shell/tests send them) and fuzz/regressions/rpcframe.
#include "outside/callserver/RpcFrame.h"
#include "outside/callserver/RpcServer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using callserver::RpcFrameReader;
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 16 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t n = size - 1;

    RpcFrameReader whole(callserver::RpcServer::kMaxStringBytes);
    const std::size_t usedWhole = whole.Feed(bytes, n);
    if (usedWhole > n || (usedWhole < n && whole.GetState() == RpcFrameReader::State::NeedMore))
        std::abort();

    RpcFrameReader pieces(callserver::RpcServer::kMaxStringBytes);
    std::size_t used = 0;
    while (used < n && pieces.GetState() == RpcFrameReader::State::NeedMore) {
        const std::size_t take = std::min(piece, n - used);
        const std::size_t got = pieces.Feed(bytes + used, take);
        if (got > take)
            std::abort();
        used += got;
    }
    if (pieces.GetState() != whole.GetState() || pieces.Strings() != whole.Strings() ||
        pieces.Fault() != whole.Fault())
        std::abort();
    if (whole.GetState() == RpcFrameReader::State::Complete) {
        if (used != usedWhole || whole.Operation() != 0)
            std::abort();
        for (const std::string& s : whole.Strings())
            if (s.size() > callserver::RpcServer::kMaxStringBytes || s.find('\0') != std::string::npos)
                std::abort();
    }
    if (whole.GetState() == RpcFrameReader::State::Malformed && whole.Fault().empty())
        std::abort();
    return 0;
}
