// What a manual link joins, and the links it draws.
#include "mapcommands/ManualLink.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

namespace mapcommands {

namespace {

// Plans a manual link from the selection, then draws it as link components. PlanManualLink sorts
// the live objects into link ends and linkable objects and settles one target with one or more
// sources. AddLinkLines takes that plan and adds a link from each source to the target, recording
// the steps in the caller's bundle.
bool IsLinkEnd(const canvas::CCompBase& c) {
    return c.GetBaseType() == kLinkEndBase;
}

// Devices and group objects: what link ends are linked to.
bool IsLinkable(const canvas::CCompBase& c) {
    return c.GetBaseType() == canvas::kBaseDevice ||
           (c.GetBaseType() == kGroupBase && c.GetType() != canvas::kTypeLinkObject);
}

// The name a link end is known by: a device's workspace name, else the
// object's name.
const std::string& EndName(const canvas::CCompBase& c) {
    if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(&c))
        return device->GetDevNmgrID();
    return c.GetName();
}

// The ports are passed empty because manual links carry none.
bool AlreadyLinked(const canvas::CNetMap& map, const std::string& a, const std::string& b) {
    return map.GetMapCompFinder().FindLink(a, "", b, "") != nullptr;
}

} // namespace

ManualLinkPlan PlanManualLink(const std::list<canvas::CCompBase*>& selection) {
    ManualLinkPlan plan;
    std::vector<canvas::CCompBase*> ends;
    for (canvas::CCompBase* c : selection) {
        if (!c || c->IsDeleted())
            continue;
        if (IsLinkEnd(*c))
            ends.push_back(c);
        else if (IsLinkable(*c))
            plan.from.push_back(c);
    }
    if (!ends.empty() && !plan.from.empty()) {
        // Of several link ends the last in selection order becomes the target: with D1, E1, D2, E2
        // the plan joins D1 and D2 to E2.
        plan.target = ends.back();
        return plan;
    }
    // The size test counts the raw selection, so a deleted or null entry beside the pair rules
    // this case out.
    if (selection.size() == 2 && plan.from.empty() && ends.size() == 2) {
        plan.from = {ends.front()};
        plan.target = ends.back();
        return plan;
    }
    // Two devices link directly, first to second; a group object needs a link end.
    if (selection.size() == 2 && ends.empty() && plan.from.size() == 2 &&
        plan.from.front()->GetBaseType() == canvas::kBaseDevice &&
        plan.from.back()->GetBaseType() == canvas::kBaseDevice) {
        plan.target = plan.from.back();
        plan.from.pop_back();
        return plan;
    }
    return {};
}

std::vector<canvas::CCompLink*> AddLinkLines(canvas::CNetMap& map, const ManualLinkPlan& plan,
                                             canvas::CXCmdMultiple& bundle) {
    std::vector<canvas::CCompLink*> added;
    if (plan.IsEmpty())
        return added;
    const std::string& to = EndName(*plan.target);
    for (const canvas::CCompBase* from : plan.from) {
        const std::string& name = EndName(*from);
        // Skips a link to itself and a pair already joined, so repeating the command adds no
        // second line.
        if (from == plan.target || AlreadyLinked(map, name, to))
            continue;
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetId(canvas::NewObjectId());
        link->SetEnd(0, name, "");
        link->SetEnd(1, to, "");
        // Normalizing keeps the rectangle valid when the target lies left of or above the source.
        link->SetRect(QRect(from->Center(), plan.target->Center()).normalized());
        added.push_back(
            static_cast<canvas::CCompLink*>(canvas::AddComponentAsStep(map, std::move(link), bundle)));
    }
    return added;
}

} // namespace mapcommands
