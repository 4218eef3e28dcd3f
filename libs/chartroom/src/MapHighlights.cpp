// Routing protocols from a device configuration: the "router <protocol>"
// sections at the start of a line.
#include "chartroom/MapHighlights.h"

#include <algorithm>
#include <cctype>

namespace chartroom {

std::vector<std::string> RoutingProtocolsOfConfig(std::string_view config) {
    static const char* const kProtocols[] = {"ospf", "ospfv3", "bgp", "eigrp", "rip", "isis"};
    std::vector<std::string> found;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        if (end == std::string_view::npos)
            end = config.size();
        std::string_view line = config.substr(start, end - start);
        start = end + 1;
        constexpr std::string_view kRouter = "router ";
        if (line.substr(0, kRouter.size()) != kRouter)
            continue;
        line.remove_prefix(kRouter.size());
        std::string word;
        for (char c : line) {
            if (std::isspace(static_cast<unsigned char>(c)))
                break;
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (word == "ospfv3")
            word = "ospf";
        const bool known =
            std::find(std::begin(kProtocols), std::end(kProtocols), word) != std::end(kProtocols);
        if (known && std::find(found.begin(), found.end(), word) == found.end())
            found.push_back(word);
    }
    return found;
}

} // namespace chartroom
