// The drawing order of a page's components and the order commands' new
// orders. Only live components take part in a move: stepping over a deleted
// one would change nothing the engineer sees.
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

#include <algorithm>
#include <map>
#include <set>

namespace canvas {

std::vector<CCompBase*> CNetMap::GetComponentOrder() const {
    std::vector<CCompBase*> order;
    order.reserve(m_comps.size());
    for (const auto& c : m_comps)
        order.push_back(c.get());
    return order;
}

bool CNetMap::SetComponentOrder(const std::vector<CCompBase*>& order) {
    if (order.size() != m_comps.size())
        return false;
    std::map<const CCompBase*, std::size_t> at;
    for (std::size_t i = 0; i < m_comps.size(); ++i)
        at[m_comps[i].get()] = i;
    // Exactly the map's components, each once.
    if (std::set<const CCompBase*>(order.begin(), order.end()).size() != order.size())
        return false;
    for (const CCompBase* c : order)
        if (at.count(c) == 0)
            return false;
    std::vector<std::unique_ptr<CCompBase>> next;
    next.reserve(order.size());
    for (const CCompBase* c : order)
        next.push_back(std::move(m_comps[at[c]]));
    m_comps = std::move(next);
    m_finder.Invalidate();
    return true;
}

std::vector<CCompBase*> ReorderedComponents(const std::vector<CCompBase*>& order,
                                            const std::vector<const CCompBase*>& moved, OrderChange change) {
    const std::set<const CCompBase*> movedSet(moved.begin(), moved.end());
    std::vector<std::size_t> liveSlots;
    std::vector<CCompBase*> live;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] && !order[i]->IsDeleted()) {
            liveSlots.push_back(i);
            live.push_back(order[i]);
        }
    auto isMoved = [&movedSet](const CCompBase* c) { return movedSet.count(c) != 0; };
    switch (change) {
    case OrderChange::ToFront:
        std::stable_partition(live.begin(), live.end(), [&](const CCompBase* c) { return !isMoved(c); });
        break;
    case OrderChange::ToBack:
        std::stable_partition(live.begin(), live.end(), isMoved);
        break;
    case OrderChange::Forward:
        // From the top down, so that a block of moved components moves as one.
        for (std::size_t i = live.size(); i-- > 1;)
            if (isMoved(live[i - 1]) && !isMoved(live[i]))
                std::swap(live[i - 1], live[i]);
        break;
    case OrderChange::Backward:
        for (std::size_t i = 1; i < live.size(); ++i)
            if (isMoved(live[i]) && !isMoved(live[i - 1]))
                std::swap(live[i - 1], live[i]);
        break;
    }
    std::vector<CCompBase*> result = order;
    for (std::size_t k = 0; k < liveSlots.size(); ++k)
        result[liveSlots[k]] = live[k];
    return result;
}

void CXCmdOrder::Init(CNetMap* map, std::vector<CCompBase*> before, std::vector<CCompBase*> after) {
    m_map = map;
    m_before = std::move(before);
    m_after = std::move(after);
}

void CXCmdOrder::Apply(const std::vector<CCompBase*>& order) {
    if (!m_map)
        return;
    // The page may hold components added after this step (an undone add
    // stays, marked deleted): the step's own components take their order in
    // the slots they hold now, and the others keep their places.
    std::vector<CCompBase*> now = m_map->GetComponentOrder();
    const std::set<const CCompBase*> present(now.begin(), now.end());
    std::vector<CCompBase*> mine;
    for (CCompBase* c : order)
        if (present.count(c))
            mine.push_back(c);
    const std::set<const CCompBase*> known(mine.begin(), mine.end());
    std::size_t next = 0;
    for (CCompBase*& slot : now)
        if (known.count(slot))
            slot = mine[next++];
    if (m_map->SetComponentOrder(now))
        m_map->SetModified(true);
}

} // namespace canvas
