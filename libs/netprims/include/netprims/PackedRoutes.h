// Route entries kept by the hundred thousand (an import's, from its parse to
// the path compile): each entry as a few numbers, the texts its table prints
// (codes, interfaces, VRFs) held once per table. Unpacking gives back the
// entries exactly as they were packed.
#pragma once

#include "netprims/ShowTables.h"

#include <cstdint>
#include <string>
#include <vector>

class PackedRoutes {
public:
    PackedRoutes() = default;
    explicit PackedRoutes(const std::vector<RouteEntry>& routes);

    std::size_t size() const { return m_recs.size(); }
    bool empty() const { return m_recs.empty(); }
    RouteEntry operator[](std::size_t i) const;
    std::vector<RouteEntry> Unpack() const;

private:
    struct Rec {
        uint32_t network = 0;
        uint32_t nextHop = 0;
        int32_t distance = 0;
        int32_t metric = 0;
        uint32_t code = 0, outInterface = 0, vrf = 0; // into m_texts
        int32_t length = 0;
    };
    std::vector<Rec> m_recs;
    std::vector<std::string> m_texts;
};
