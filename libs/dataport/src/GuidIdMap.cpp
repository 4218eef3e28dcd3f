// Hands out ids in increasing order, one per identifier.
#include "dataport/GuidIdMap.h"

int GuidIdMap::GetId(const QVGuid2& guid) {
    auto [it, inserted] = m_ids.emplace(guid, m_next);
    if (inserted) {
        m_guids.emplace(m_next, guid);
        ++m_next;
    }
    return it->second;
}

QVGuid2 GuidIdMap::GetGuid(int id) const {
    auto it = m_guids.find(id);
    return it == m_guids.end() ? QVGuid2(-1) : it->second;
}
