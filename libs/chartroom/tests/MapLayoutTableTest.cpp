// A table of layouts and what an engineer must see in each: no box over
// another (symbols with their names, labels, texts and notes), no link
// drawn through a device other than its ends, a path's hops in order from
// left to right, the devices already on the page unmoved, each site's
// devices inside it; and the layer-2 and site-tree layouts.
#include "chartroom/MapAutoLayout.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <functional>
#include <map>
#include <random>
#include <string>

using namespace chartroom;
using canvas::CNetMap;

namespace {

// Makes the switch class for a switch and a plain device of the given type otherwise. The default
// position piles all devices on one spot, so a readable result can only come from the layout. The
// map owns the device returned.
canvas::CCompDevice* AddDevice(CNetMap& map, const std::string& name, QPoint at = QPoint(5, 5),
                               std::uint16_t type = canvas::kTypeRouter) {
    auto dev = type == canvas::kTypeSwitch ? std::make_unique<canvas::CCompSwitch>()
                                           : std::make_unique<canvas::CCompDevice>(type);
    dev->SetName(name);
    dev->SetRect(QRect(at, QSize(40, 40)));
    return static_cast<canvas::CCompDevice*>(map.AddComponent(std::move(dev)));
}

// Links find their devices by name, so a and b must match names on the map exactly as they were
// added. Ports are left empty where a test does not need them.
void AddLink(CNetMap& map, const std::string& a, const std::string& b, const std::string& portA = "",
             const std::string& portB = "") {
    auto l = std::make_unique<canvas::CCompLink>();
    l->SetEnd(0, a, portA);
    l->SetEnd(1, b, portB);
    map.AddComponent(std::move(l));
}

// The type chooses between a map note and a plain text; both count as text boxes that ExpectClear
// keeps free.
canvas::CCompBase* AddNote(CNetMap& map, QRect at, std::uint16_t type = canvas::kTypeMapNote) {
    auto note = std::make_unique<canvas::CCompText>(type);
    note->SetText("note");
    note->SetRect(at);
    return map.AddComponent(std::move(note));
}

// Switch ports are left out, so they are neither counted nor checked as boxes of their own; they
// belong beside their switch.
std::vector<const canvas::CCompDevice*> Devices(const CNetMap& map) {
    std::vector<const canvas::CCompDevice*> out;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice &&
            c->GetType() != canvas::kTypeSwitchPort)
            out.push_back(static_cast<const canvas::CCompDevice*>(c.get()));
    return out;
}

// The id is part of the key because names may repeat or be empty, as with notes. The name comes
// first, so a check can still tell devices apart by the first letter of the key. Links have no
// place of their own and are skipped.
std::map<std::string, QRect> Places(const CNetMap& map) {
    std::map<std::string, QRect> out;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink)
            out[c->GetName() + "#" + std::to_string(c->GetId())] = c->GetRect();
    return out;
}

// The symbol with its name below it, as drawn.
QRect BoxOf(const canvas::CCompDevice& d) {
    // The name box has fractional coordinates; toAlignedRect rounds it outwards, so no part of the
    // name is cut off.
    return d.GetRect() | canvas::MapRenderer::GetNameBox(d).toAlignedRect();
}

// True if the segment from a to b touches the rectangle. A segment that lies wholly inside crosses
// no edge, hence the test of the end points first.
bool LineCrosses(QPointF a, QPointF b, const QRectF& r) {
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF line(a, b);
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    // Only a bounded intersection counts, that is one within both segments. Lines that would meet
    // only when extended do not cross.
    for (const QLineF& e : edges)
        if (line.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// No device box over another or over a text, note or foreign label; no
// link through a device other than its ends.
void ExpectClear(CNetMap& map) {
    // The lookup and the index of parallel links are renewed before any link line is read, since
    // the map has been changed by the build and the layout.
    map.InvalidateFinder();
    map.IndexParallelLinks();
    const auto devices = Devices(map);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const QRect a = BoxOf(*devices[i]);
        // Starting at i + 1 checks each pair once and never a device against itself.
        for (std::size_t j = i + 1; j < devices.size(); ++j)
            EXPECT_FALSE(a.intersects(BoxOf(*devices[j])))
                << devices[i]->GetName() << " over " << devices[j]->GetName();
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted() || c->GetBaseType() != canvas::kBaseText)
                continue;
            // A label may lie close to its own device, but it still counts as an obstacle for all
            // the others. The owner name is compared with case here.
            if (c->GetType() == canvas::kTypeLabel &&
                static_cast<const canvas::CCompLabel&>(*c).GetOwnerName() == devices[i]->GetName())
                continue;
            EXPECT_FALSE(a.intersects(c->GetRect()))
                << devices[i]->GetName() << " over the text " << c->GetName();
        }
    }
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        const auto& link = static_cast<const canvas::CCompLink&>(*c);
        QPoint from, to;
        // Every link must have a line to draw; one without ends the helper at once.
        ASSERT_TRUE(map.GetLinkLine(link, from, to));
        for (const canvas::CCompDevice* d : devices)
            if (d->GetName() != link.GetDevName(0) && d->GetName() != link.GetDevName(1)) {
                // The symbol is shrunk by one on each side, so a line that just touches its border
                // passes: a symbol from 5 to 45 is tested from 6 to 44. The name below is not
                // tested, so a link may run across a name.
                EXPECT_FALSE(LineCrosses(from, to, QRectF(d->GetRect()).adjusted(1, 1, -1, -1)))
                    << link.GetDevName(0) << "-" << link.GetDevName(1) << " runs through " << d->GetName();
            }
    }
}

// One row of the table. The build function runs twice, on two separate maps, and must produce the
// same components in the same order each time. The layout function returns the number of devices
// placed, which has to be above zero.
struct Case {
    const char* what;
    std::function<void(CNetMap&)> build;
    std::function<int(CNetMap&)> layout;
    // What else must hold, given the page before the layout.
    std::function<void(CNetMap&, const std::map<std::string, QRect>&)> check;
};

// The order expected from left to right: six devices joined by five hops.
const std::vector<std::string> kHops = {"SRC-PC", "ACC-SW", "CORE-R", "WAN-R", "BR-R", "DST-PC"};

void BuildPath(CNetMap& map) {
    // Drawn in no order, piled up, with a link that skips a hop.
    for (const char* name : {"WAN-R", "DST-PC", "SRC-PC", "CORE-R", "BR-R", "ACC-SW"})
        AddDevice(map, name);
    // Each link runs from the later hop to the earlier one, so the order of a path cannot be read
    // from the ends of its links.
    for (std::size_t i = 1; i < kHops.size(); ++i)
        AddLink(map, kHops[i], kHops[i - 1]);
    // Passes over WAN-R. With all hops on one straight line this link would run through that
    // symbol, which ExpectClear forbids.
    AddLink(map, "CORE-R", "BR-R");
}

// The result follows the order of the names, which matters for a path. The lookup is renewed first
// because devices have just been added.
std::vector<canvas::CCompDevice*> Named(CNetMap& map, const std::vector<std::string>& names) {
    std::vector<canvas::CCompDevice*> out;
    map.InvalidateFinder();
    for (const std::string& n : names)
        out.push_back(map.GetMapCompFinder().FindDevice(n));
    return out;
}

void ExpectHopsLeftToRight(CNetMap& map) {
    const auto hops = Named(map, kHops);
    // Neighbouring hops may not share any column, names included, so a name wider than its symbol
    // pushes the next hop further right.
    for (std::size_t i = 1; i < hops.size(); ++i)
        EXPECT_LT(BoxOf(*hops[i - 1]).right(), BoxOf(*hops[i]).left())
            << kHops[i - 1] << " then " << kHops[i];
}

// A site of forty devices (core pair, six distribution switches, thirty-two
// access devices) beside a small site, linked between them.
void BuildSites(CNetMap& map) {
    // The two sites are added before anything else; the check of this case takes them as
    // components 0 and 1.
    auto site = std::make_unique<canvas::CCompSite>();
    site->SetName("Campus");
    site->SetRect(QRect(0, 0, 400, 400));
    map.AddComponent(std::move(site));
    auto small = std::make_unique<canvas::CCompSite>();
    small->SetName("Remote");
    small->SetRect(QRect(500, 0, 200, 200));
    map.AddComponent(std::move(small));
    AddDevice(map, "C1", QPoint(10, 10));
    AddDevice(map, "C2", QPoint(10, 10));
    AddLink(map, "C1", "C2");
    for (int d = 0; d < 6; ++d) {
        const std::string dist = "D" + std::to_string(d);
        AddDevice(map, dist, QPoint(20, 20));
        AddLink(map, "C1", dist);
        AddLink(map, "C2", dist);
        // D0 and D1 get six access devices and the other four get five: 12 + 20 = 32. With two
        // cores and six distribution switches the site holds forty.
        for (int a = 0; a < 5 + (d < 2 ? 1 : 0); ++a) {
            const std::string acc = dist + "-A" + std::to_string(a);
            AddDevice(map, acc, QPoint(30, 30), canvas::kTypeLanSwitch);
            AddLink(map, dist, acc);
        }
    }
    // These start inside the Remote box. Their first letter R is what the check uses to tell them
    // from the Campus devices, whose names begin with C or D.
    for (const char* r : {"R1", "R2", "R3"})
        AddDevice(map, r, QPoint(550, 50));
    AddLink(map, "R1", "R2");
    AddLink(map, "R2", "R3");
    AddLink(map, "R1", "C1");
    AddLink(map, "R1", "C1"); // two links side by side
}

// Two hundred devices as an import brings them: piled up, linked as a mix
// of trees and meshes, a few alone, with a note and a text on the page.
void BuildImport(CNetMap& map) {
    // The fixed seed makes the second build of this map equal to the first, which the comparison
    // of both layouts needs.
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i)
        AddDevice(map, "DEV-" + std::to_string(i), QPoint(300, 300));
    for (int i = 1; i < 190; ++i) {
        // The first twenty devices form a tree, each hanging from an earlier one; the rest hang
        // from one of those twenty. For i = 5 the parent is one of 0 to 4. Devices 190 to 199 get
        // no link at all.
        const int parent = i < 20 ? static_cast<int>(rng() % i) : static_cast<int>(rng() % 20);
        AddLink(map, "DEV-" + std::to_string(parent), "DEV-" + std::to_string(i));
        // Every fourth device gets a second link to an earlier one: for i = 4 the target is 1, 2
        // or 3, never itself. It may hit the parent again and so give two links side by side.
        if (i % 4 == 0)
            AddLink(map, "DEV-" + std::to_string(i), "DEV-" + std::to_string(1 + rng() % (i - 1)));
    }
    AddNote(map, QRect(10, 10, 160, 40));
    AddNote(map, QRect(400, 300, 200, 60), canvas::kTypeText);
}

// A laid-out page of eight devices, and three new ones linked to it.
void BuildExistingAndNew(CNetMap& map) {
    const char* names[] = {"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"};
    // Four columns and two rows, 150 apart: E5 stands at (250, 250). E7 at (550, 250) reaches x
    // 589 on a page that starts 300 wide, so the page has to grow although these devices stay.
    for (int i = 0; i < 8; ++i)
        AddDevice(map, names[i], QPoint(100 + (i % 4) * 150, 100 + (i / 4) * 150));
    for (int i = 1; i < 8; ++i)
        AddLink(map, names[i - 1], names[i]);
    for (const char* n : {"N0", "N1", "N2"})
        AddDevice(map, n, QPoint(100, 100)); // dropped on top of E0
    AddLink(map, "N0", "N1");
    AddLink(map, "N1", "N2");
    // The chain of new devices is tied to the old page at both ends, so its links must find a way
    // between symbols that may not move.
    AddLink(map, "N0", "E3");
    AddLink(map, "N2", "E7");
}

} // namespace

TEST(LayoutTable, WhatEachLayoutMustKeep) {
    const std::vector<Case> cases = {
        {"a path of five hops on an empty page", BuildPath,
         [](CNetMap& map) { return LayoutPathDevices(map, {kHops}, Named(map, kHops)); },
         [](CNetMap& map, const auto&) { ExpectHopsLeftToRight(map); }},
        {"a path of five hops brought onto a page that shows a note",
         [](CNetMap& map) {
             // The note lies where a path on an empty page could start; ExpectClear then demands
             // that no hop covers it.
             AddNote(map, QRect(10, 10, 400, 120));
             BuildPath(map);
         },
         [](CNetMap& map) { return LayoutPathDevices(map, {kHops}, Named(map, kHops)); },
         [](CNetMap& map, const auto&) { ExpectHopsLeftToRight(map); }},
        {"a site of forty devices beside another", BuildSites, AutoLayoutMap,
         [](CNetMap& map, const auto&) {
             const auto& comps = map.GetComponentList();
             const canvas::CCompBase* campus = comps[0].get();
             const canvas::CCompBase* remote = comps[1].get();
             EXPECT_FALSE(campus->GetRect().intersects(remote->GetRect()));
             for (const canvas::CCompDevice* d : Devices(map)) {
                 const bool inRemote = d->GetName()[0] == 'R';
                 EXPECT_TRUE((inRemote ? remote : campus)->GetRect().contains(BoxOf(*d))) << d->GetName();
                 // A device must also keep its name out of the other site, not just be inside its
                 // own.
                 EXPECT_FALSE((inRemote ? campus : remote)->GetRect().intersects(BoxOf(*d))) << d->GetName();
             }
         }},
        {"two hundred imported devices with their links", BuildImport, AutoLayoutMap,
         [](CNetMap& map, const auto& before) { EXPECT_EQ(Places(map).size(), before.size()); }},
        {"new devices beside a page that stays", BuildExistingAndNew,
         [](CNetMap& map) {
             // Only the new devices are handed over; all others are to be left where they are.
             return AutoLayoutNewDevices(map, Named(map, {"N0", "N1", "N2"}));
         },
         [](CNetMap& map, const auto& before) {
             for (const auto& [name, rect] : Places(map))
                 if (name[0] == 'E') {
                     // Keys beginning with E are the old devices. Their rectangles must be
                     // identical to those before the layout.
                     EXPECT_EQ(rect, before.at(name)) << name << " moved";
                 }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNetMap map;
        // Too small for any of the cases, so the page check below also covers its growth.
        map.SetNetMapSize(QSize(300, 200));
        c.build(map);
        // Taken after the build and before the layout, as the state that the check of the case
        // compares with.
        const auto before = Places(map);
        EXPECT_GT(c.layout(map), 0);
        EXPECT_TRUE(LastLayoutError().empty()) << LastLayoutError();
        ExpectClear(map);
        // Read after the layout, which may have enlarged the page.
        const QRect page(QPoint(0, 0), map.GetNetMapSize());
        for (const canvas::CCompDevice* d : Devices(map))
            EXPECT_TRUE(page.contains(BoxOf(*d))) << d->GetName() << " off the page";
        c.check(map, before);
        // The same page gives the same layout.
        CNetMap again;
        again.SetNetMapSize(QSize(300, 200));
        c.build(again);
        c.layout(again);
        // Compared in component order, which is the same in both maps because the same build
        // filled them.
        std::vector<QRect> first, second;
        for (const auto* d : Devices(map))
            first.push_back(d->GetRect());
        for (const auto* d : Devices(again))
            second.push_back(d->GetRect());
        EXPECT_EQ(first, second);
    }
}

// A switch's ports stay where they were beside it; a tree of sites hangs
// from its root, each parent above its children.
TEST(LayoutTable, KeepsSwitchPortsWithTheirSwitchAndSitesBelowTheirParents) {
    CNetMap l2;
    l2.SetNetMapType(canvas::kMapL2);
    for (const char* sw : {"SW-A", "SW-B", "SW-C"}) {
        AddDevice(l2, sw, QPoint(50, 50), canvas::kTypeSwitch);
        for (int p = 0; p < 3; ++p) {
            auto port = std::make_unique<canvas::CCompSwitchPort>();
            port->SetName("Gi0/" + std::to_string(p)); // the same names on every switch
            port->SetSwitchName(sw);
            // The ports stand in a row 24 apart, 96 - 50 = 46 below the top of their switch. That
            // distance is checked after the layout.
            port->SetRect(QRect(50 + p * 24, 96, 16, 16));
            l2.AddComponent(std::move(port));
        }
    }
    AddLink(l2, "SW-A", "SW-B", "Gi0/0", "Gi0/0");
    AddLink(l2, "SW-A", "SW-C", "Gi0/1", "Gi0/0");
    // Three switches are counted; their nine ports move along without being counted.
    ASSERT_EQ(AutoLayoutL2(l2), 3);
    for (const auto& c : l2.GetComponentList())
        if (c->GetType() == canvas::kTypeSwitchPort) {
            const auto& port = static_cast<const canvas::CCompSwitchPort&>(*c);
            // The port is matched through its switch name, since its own name occurs on all three
            // switches.
            const canvas::CCompDevice* sw = l2.GetMapCompFinder().FindDevice(port.GetSwitchName());
            EXPECT_EQ(port.GetRect().top() - sw->GetRect().top(), 46) << port.GetName();
        }
    ExpectClear(l2);

    CNetMap sites;
    // Child to parent. World is no key and is therefore the root.
    const std::map<std::string, std::string> parentOf = {
        {"Europe", "World"}, {"Asia", "World"}, {"Paris", "Europe"}, {"Berlin", "Europe"}, {"Tokyo", "Asia"}};
    for (const char* name : {"World", "Europe", "Asia", "Paris", "Berlin", "Tokyo"}) {
        auto site = std::make_unique<canvas::CCompSite>();
        site->SetName(name);
        // All six sites start on the same spot, so their order from top to bottom can only come
        // from the links.
        site->SetRect(QRect(100, 100, 120, 60));
        sites.AddComponent(std::move(site));
    }
    for (const auto& [child, parent] : parentOf)
        AddLink(sites, child, parent);
    ASSERT_EQ(LayoutSiteTree(sites), 6);
    std::map<std::string, QRect> at;
    for (const auto& c : sites.GetComponentList())
        if (c->GetType() == canvas::kTypeSite)
            at[c->GetName()] = c->GetRect();
    // The whole parent box must end above the child box, so a partial overlap in height fails too.
    for (const auto& [child, parent] : parentOf)
        EXPECT_LT(at[parent].bottom(), at[child].top()) << parent << " above " << child;
    for (const auto& [a, ra] : at)
        for (const auto& [b, rb] : at)
            if (a < b) {
                // The name comparison takes each pair once: six sites give 15 pairs.
                EXPECT_FALSE(ra.intersects(rb)) << a << " over " << b;
            }
}
