// The page's calculated paths: finding a path's branches and its object by
// the path id they share, and taking a path off the page.
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"

#include <algorithm>

namespace canvas {

std::vector<CPathLinkBezier*> CNetMap::GetPathLinks(ObjectId pathId) const {
    std::vector<CPathLinkBezier*> links;
    for (const auto& c : m_comps)
        if (!c->IsDeleted() && c->GetType() == kTypePathLink)
            if (auto* l = static_cast<CPathLinkBezier*>(c.get()); l->GetPathId() == pathId)
                links.push_back(l);
    std::stable_sort(links.begin(), links.end(), [](const CPathLinkBezier* a, const CPathLinkBezier* b) {
        return a->GetBranch() < b->GetBranch();
    });
    return links;
}

CCompPathlet* CNetMap::GetPathlet(ObjectId pathId) const {
    for (const auto& c : m_comps)
        if (!c->IsDeleted() && c->GetType() == kTypePathlet && c->GetId() == pathId)
            return static_cast<CCompPathlet*>(c.get());
    return nullptr;
}

std::vector<CCompPathlet*> CNetMap::GetPathlets() const {
    std::vector<CCompPathlet*> paths;
    for (const auto& c : m_comps)
        if (!c->IsDeleted() && c->GetType() == kTypePathlet)
            paths.push_back(static_cast<CCompPathlet*>(c.get()));
    return paths;
}

int CNetMap::DeletePathBezierByGuid(ObjectId pathId, CXCmdMultiple* bundle) {
    const std::vector<CPathLinkBezier*> links = GetPathLinks(pathId);
    std::vector<CCompBase*> parts(links.begin(), links.end());
    if (CCompPathlet* object = GetPathlet(pathId))
        parts.push_back(object);
    for (CCompBase* c : parts) {
        if (bundle) {
            auto del = std::make_unique<CXCmdDel>();
            del->Init(this, c);
            del->Do();
            bundle->AddCommand(std::move(del));
        } else {
            c->SetDeleted(true);
        }
    }
    // Without undo the parts stay in the list, marked deleted, like every
    // deleted component: an undo step may still hold one of them.
    if (!parts.empty() && !bundle) {
        InvalidateFinder();
        SetModified(true);
    }
    return static_cast<int>(parts.size());
}

bool CNetMap::DeleteIllustrativeCurves() {
    bool deleted = false;
    for (const auto& c : m_comps)
        if (auto* curve = dynamic_cast<CPathLinkBezier*>(c.get());
            curve && !curve->IsDeleted() && curve->GetPathType() == CPathLinkBezier::kIllustrativeLink) {
            curve->SetDeleted(true);
            deleted = true;
        }
    if (deleted)
        InvalidateFinder();
    return deleted;
}

} // namespace canvas
