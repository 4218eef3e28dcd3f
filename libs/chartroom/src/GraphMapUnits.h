// A map page as the layouts see it: the units they move (a device with its
// name, the labels it owns and, for a switch, its ports), the links between
// units, and the boxes that stay where they are (texts, notes, title boxes,
// path objects). Plans are made on the units' boxes and written to the page
// only when the whole plan stands, so a failed layout leaves the page as it
// was.
#pragma once

#include <QPoint>
#include <QRect>

#include <map>
#include <string>
#include <vector>

namespace canvas {
class CNetMap;
class CCompBase;
class CCompDevice;
} // namespace canvas

namespace chartroom::layout {

// Space kept between two units, and the page's free edge.
constexpr int kGap = 30;
constexpr int kMargin = 60;

struct Unit {
    canvas::CCompDevice* device = nullptr;
    std::vector<canvas::CCompBase*> carried; // moved with the device
    QRect box;                               // symbol, name and everything carried
    QRect symbol;                            // the device's own rectangle
    int site = -1;                           // the site it stands in, -1 none
};

struct UnitLink {
    int a = 0;
    int b = 0;
};

class MapUnits {
public:
    explicit MapUnits(canvas::CNetMap& map);

    canvas::CNetMap& Map() const { return m_map; }
    const std::vector<Unit>& Units() const { return m_units; }
    // Live links between two different units (a link to a switch port is a
    // link to its switch), each as often as the page draws it.
    const std::vector<UnitLink>& Links() const { return m_links; }
    // The site components, in page order; Unit::site indexes them.
    const std::vector<canvas::CCompBase*>& Sites() const { return m_sites; }
    // Boxes no layout moves and no device may cover.
    const std::vector<QRect>& Fixed() const { return m_fixed; }
    // The unit of a device (or of the switch of a port) by name, or -1.
    int IndexOf(const std::string& name) const;
    // Where the devices go below: under any title box in the page's head.
    int Top() const { return m_top; }

private:
    canvas::CNetMap& m_map;
    std::vector<Unit> m_units;
    std::vector<UnitLink> m_links;
    std::vector<canvas::CCompBase*> m_sites;
    std::vector<QRect> m_fixed;
    std::map<std::string, int> m_index; // upper-cased names
    int m_top = kMargin;
};

// A plan: the new top-left of each unit's box (units not in it stay).
using Plan = std::map<int, QPoint>;

// Puts the units of the plan where it says, apart from the fixed boxes and
// the units that stay, and so that no link runs through a unit's symbol:
// units in the way are pushed aside, step by step, a bounded number of
// times. Only units of the plan move.
void ClearPlan(const MapUnits& units, Plan& plan);

// Writes the plan to the page: each device, its name and what it carries
// move by the same distance. The page grows to hold the result and is
// marked modified. Returns how many units moved.
int ApplyPlan(const MapUnits& units, const Plan& plan);

// Fits each site drawn on the page around the units that stand in it.
void FitSites(const MapUnits& units);

} // namespace chartroom::layout
