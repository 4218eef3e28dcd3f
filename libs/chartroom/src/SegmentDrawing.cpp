// The segments a design map draws as links.
#include "chartroom/SegmentDrawing.h"

#include "netprims/IpAddress.h"

#include <optional>

namespace chartroom {

bool IsSegmentShownAsLink(const std::string& name) {
    const std::optional<NetAddress> subnet = NetAddress::parse(name);
    return subnet && name.find('/') != std::string::npos && subnet->maskLength() >= 30;
}

} // namespace chartroom
