// "Manual Link": links the engineer draws between selected map objects that
// no interface names. What a selection links, and the links it adds, apart
// from any window.
#pragma once

#include <list>
#include <vector>

namespace canvas {
class CNetMap;
class CCompBase;
class CCompLink;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

// Map objects a manual link joins to devices or to each other (base type 4).
constexpr int kLinkEndBase = 4;
// Group objects (base type 11): devices and groups are what a link end is
// linked to, except the link object itself (type 57).
constexpr int kGroupBase = 11;

struct ManualLinkPlan {
    std::vector<canvas::CCompBase*> from; // each gets a link to the target
    canvas::CCompBase* target = nullptr;
    bool IsEmpty() const { return from.empty() || target == nullptr; }
};

// What the selection links:
// - devices and groups with one or more link ends: each device and group to
//   the last link end selected;
// - exactly two link ends and nothing else: the first to the second;
// - exactly two device symbols and nothing else: the first to the second.
// Anything else (a mixed selection without a link end, one object) links
// nothing.
ManualLinkPlan PlanManualLink(const std::list<canvas::CCompBase*>& selection);

// Adds a link from each object of the plan to its target, into the bundle
// (pairs the map links already are passed over). Returns the new links.
std::vector<canvas::CCompLink*> AddLinkLines(canvas::CNetMap& map, const ManualLinkPlan& plan,
                                             canvas::CXCmdMultiple& bundle);

} // namespace mapcommands
