// Routing protocols from a device configuration: its routing sections.
#include "chartroom/MapHighlights.h"

#include "chartroom/ConfigBlocks.h"

#include <algorithm>

namespace chartroom {

// Parses a device configuration and gathers the protocol words of its router sections, in the
// order the parser lists them.
std::vector<std::string> RoutingProtocolsOfConfig(std::string_view config) {
    std::vector<std::string> found;
    const ConfigBlocks blocks = ConfigBlocks::Parse(config);
    for (const ConfigRouter& router : blocks.Routers()) {
        const std::string& word = router.protocol.protocol;
        // A second section with the same word, say two of ospf, finds the first in the list and
        // adds nothing.
        if (ConfigBlocks::IsRoutingProtocol(word) &&
            std::find(found.begin(), found.end(), word) == found.end())
            found.push_back(word);
    }
    return found;
}

} // namespace chartroom
