// The hop list of a calculated route and the reason it stopped.
#include "netprims/RoutingPath.h"

void RoutingPath::traverse(const std::function<bool(const RoutingHop&)>& visit) const {
    for (const auto& hop : m_hops) {
        if (!visit(hop)) {
            return;
        }
    }
}

void RoutingPath::setStatus(Status status, const std::string& reason) {
    m_status = status;
    m_reason = reason;
}
