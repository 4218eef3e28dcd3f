// Small integer ids for object identifiers, for lists and combo boxes that
// can only carry an integer per entry.
#pragma once

#include "corelib/QVGuid2.h"

#include <map>
#include <unordered_map>

class GuidIdMap {
public:
    explicit GuidIdMap(int firstId = 1) : m_next(firstId) {}

    // The id of guid; a guid seen for the first time gets the next id.
    int GetId(const QVGuid2& guid);
    // The guid of id, or the identifier -1 when the id was never handed out.
    QVGuid2 GetGuid(int id) const;

private:
    int m_next;
    std::unordered_map<QVGuid2, int> m_ids;
    std::map<int, QVGuid2> m_guids;
};
