// Drops onto real map pages under a copy of the sample workspace: empty maps
// of either layer, drag item texts, and what a page shows afterwards.
#pragma once

#include "MapViewFixture.h"

#include "maps/CDropAssistant.h"
#include "maps/DeviceKinds.h"
#include "maps/DragItems.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/MapPages.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace droptest {

using maptest::MapWindow;

class DropTest : public maptest::WorkspaceMapViewTest {
protected:
    // A new map of one empty page of that type, open in its window.
    MapWindow& OpenEmpty(int mapType = canvas::kMapL3) {
        const maptest::fs::path package = Dir() / ("Empty " + std::to_string(++m_maps) + ".map");
        chartroom::MapPages pages;
        EXPECT_TRUE(pages.CreateNew(package, mapType));
        EXPECT_TRUE(pages.SavePages(true));
        pages.Close();
        MapWindow& w = Open(package);
        EXPECT_TRUE(w.opened);
        return w;
    }

    // One drag item of a workspace object.
    static std::string Item(int kind, const std::string& name, long long id = 0,
                            int type = maps::kDragWorkspaceObject) {
        return maps::FormatDragItem({type, id, kind, name});
    }
    static int N() { return maps::DeviceTypeCount(); }
    // The kind the workspace browser gives a device of the workspace.
    static int KindOf(const std::string& device) {
        const TopoDevice d = Topo()->FindDevice(device);
        return maps::DeviceKindOf(d.getMainType(), d.getSubType());
    }
    static std::size_t UndoCount(CTopologyView& view) {
        return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    // The names of the page's live devices, sites and groups, sorted.
    static std::vector<std::string> Objects(const canvas::CNetMap& map) {
        std::vector<std::string> names;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() &&
                (c->GetBaseType() == canvas::kBaseDevice || c->GetType() == canvas::kTypeSite ||
                 c->GetType() == canvas::kTypeDeviceGroup))
                names.push_back(c->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Whether a live link joins the two devices, either way round.
    static bool Linked(const canvas::CNetMap& map, const std::string& a, const std::string& b) {
        for (const canvas::CCompLink* link : map.GetLinksOf(a))
            if (StlHelper::iequals(link->GetDevName(0), b) || StlHelper::iequals(link->GetDevName(1), b))
                return true;
        return false;
    }
    static std::size_t Links(const canvas::CNetMap& map) {
        std::size_t n = 0;
        for (const auto& c : map.GetComponentList())
            n += !c->IsDeleted() && c->GetType() == canvas::kTypeLink;
        return n;
    }
    static canvas::CCompBase* Find(const canvas::CNetMap& map, int type, const std::string& name) {
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == type && c->GetName() == name)
                return c.get();
        return nullptr;
    }

private:
    int m_maps = 0;
};

} // namespace droptest
