// Packing route entries: their texts are looked up once per table.
#include "netprims/PackedRoutes.h"

#include <string_view>
#include <unordered_map>

// Stores routes as fixed records whose code, interface and VRF are indexes into one shared list of
// distinct texts, and rebuilds full entries on request. The constructor fills both lists together;
// indexing and Unpack only read them, and records keep the order of the input.
PackedRoutes::PackedRoutes(const std::vector<RouteEntry>& routes) {
    // Keyed by views into the entries given, which outlive the packing.
    std::unordered_map<std::string_view, uint32_t> ids;
    const auto lookUp = [&](const std::string& text) {
        // The id is the list size before the push, hence the position the text is about to take:
        // the first text gets 0, the next new one 1. A known text keeps its old id.
        const auto [it, fresh] = ids.try_emplace(text, static_cast<uint32_t>(m_texts.size()));
        if (fresh)
            m_texts.push_back(text);
        return it->second;
    };
    // An entry mostly shares its code, interface and VRF with the one before.
    const RouteEntry* before = nullptr;
    const auto id = [&](const std::string RouteEntry::*field, uint32_t Rec::*packed, const RouteEntry& r) {
        // m_recs.back() is still the record of the entry before, because the new record is pushed
        // only after all three ids are found.
        return before && before->*field == r.*field ? m_recs.back().*packed : lookUp(r.*field);
    };
    m_recs.reserve(routes.size());
    for (const RouteEntry& r : routes) {
        const uint32_t code = id(&RouteEntry::code, &Rec::code, r);
        const uint32_t outInterface = id(&RouteEntry::outInterface, &Rec::outInterface, r);
        const uint32_t vrf = id(&RouteEntry::vrf, &Rec::vrf, r);
        m_recs.push_back({r.prefix.network().toUint(), r.nextHop.toUint(), r.distance, r.metric, code,
                          outInterface, vrf, r.prefix.maskLength()});
        before = &r;
    }
    m_texts.shrink_to_fit();
}

// The index is not checked, so i must be below the number of records. The texts are copied out, so
// the result does not depend on this object.
RouteEntry PackedRoutes::operator[](std::size_t i) const {
    const Rec& rec = m_recs[i];
    RouteEntry r;
    r.code = m_texts[rec.code];
    r.prefix = NetAddress(IpAddress(rec.network), rec.length);
    r.distance = rec.distance;
    r.metric = rec.metric;
    r.nextHop = IpAddress(rec.nextHop);
    r.outInterface = m_texts[rec.outInterface];
    r.vrf = m_texts[rec.vrf];
    return r;
}

std::vector<RouteEntry> PackedRoutes::Unpack() const {
    std::vector<RouteEntry> out;
    out.reserve(m_recs.size());
    for (std::size_t i = 0; i < m_recs.size(); ++i)
        out.push_back((*this)[i]);
    return out;
}
