// The fixture of the site and device command roads: the sample map open,
// message boxes recorded and answered, and the stored sites at hand.
#pragma once

#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "browser/ObjectBrowser.h"
#include "canvas/MapPageXml.h"
#include "corelib/QVEnvironment.h"
#include "corelib/StrFormat.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "devicedata/SiteLookup.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/DeviceOperations.h"
#include "mapcommands/SiteBorderDevices.h"
#include "mapcommands/SiteSplit.h"
#include "netmodel/Groups.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "topostore/Topostore.h"

#include <fstream>
#include <set>

using namespace maproad;
using namespace mapcommands;
using canvas::CCompDevice;
using canvas::CCompLink;
using canvas::CMapCompFinder;
using canvas::CMapEditCtrl;

namespace sitecommandsroad {

using Names = std::set<std::string>;

class SiteCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->Add([this](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox)
                return false;
            // The rebuild question and the save question of a closing map
            // are answered No, the replace question Yes; every box but the
            // save question is recorded.
            const bool question = m.Text().find(SiteSplit::kRebuildQuestion) != std::string::npos;
            const bool save = StlHelper::findIgnoreCase(m.Text(), "save") != std::string::npos;
            if (!save)
                boxes.push_back(m.Text());
            const bool replace = m.Text().find("do you want to replace it?") != std::string::npos;
            m.End(question ? rebuildAnswer : save ? IDNO : replace ? IDYES : IDOK);
            return true;
        });
    }

    // The sites as the workspace has them stored: each site's devices.
    static std::map<std::string, Names> StoredSites() {
        std::map<std::string, Names> out;
        SiteManager sites;
        if (!CBaseline::Instance() || !NetmodelStore(*CBaseline::Instance()->GetDB()).LoadSites(sites))
            return out;
        for (Site* s : sites.GetAllSites())
            for (const DeviceEntry& e : s->GetDeviceList())
                out[s->GetName()].insert(e.name);
        return out;
    }
    static std::string ParentOf(const std::string& name) {
        SiteManager* sites = devicedata::WorkspaceSites();
        Site* site = sites ? sites->FindSite(name) : nullptr;
        Site* parent = site ? sites->GetParentSite(site) : nullptr;
        return parent ? parent->GetName() : "";
    }

    // The live page: each object by kind, name, ends and holding site.
    static std::multiset<std::string> Objects(const CNetMap& map) {
        std::multiset<std::string> out;
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted())
                continue;
            std::string d = std::to_string(c->GetType()) + " " + c->GetName();
            if (const auto* l = dynamic_cast<const CCompLink*>(c.get())) {
                const std::string a = l->GetDevName(0) + ":" + l->GetPortName(0);
                const std::string b = l->GetDevName(1) + ":" + l->GetPortName(1);
                d += std::min(a, b) + "-" + std::max(a, b);
            }
            if (const auto* dev = dynamic_cast<const CCompDevice*>(c.get()))
                for (const auto& s : map.GetComponentList())
                    if (!s->IsDeleted() && dev->GetParentObjectID() && s->GetId() == dev->GetParentObjectID())
                        d += " in " + s->GetName() +
                             (s->GetRect().contains(dev->GetRect()) ? "" : " (outside)");
            out.insert(d);
        }
        return out;
    }

    // What a map of sites shows: its site objects with their descriptions
    // and rectangles, and its links by their ends.
    struct Drawn {
        Names sites;
        std::set<std::pair<std::string, std::string>> links;
        std::map<std::string, std::string> descriptions;
        std::map<std::string, QRect> rects;
    };
    static Drawn SitesDrawn(const CNetMap& map) {
        Drawn d;
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted())
                continue;
            if (const auto* site = dynamic_cast<const canvas::CCompSite*>(c.get())) {
                d.sites.insert(site->GetName());
                d.descriptions[site->GetName()] = site->GetDescription();
                d.rects[site->GetName()] = site->GetRect();
            } else if (const auto* link = dynamic_cast<const CCompLink*>(c.get())) {
                d.links.emplace(link->GetDevName(0), link->GetDevName(1));
            }
        }
        return d;
    }

    // The map's link between the two devices, its ends in that order.
    static CCompLink* LinkFrom(CNetMap& map, const std::string& first, const std::string& second) {
        for (CCompLink* link : map.GetLinksOf(first))
            if (StlHelper::iequals(link->GetDevName(0), first) &&
                StlHelper::iequals(link->GetDevName(1), second))
                return link;
        return nullptr;
    }
    // The link from the firewall to the DMZ switch, its ends in that order
    // (the page may draw it from the switch's side), or null.
    static CCompLink* FirewallToDmz(CNetMap& map) {
        if (CCompLink* link = LinkFrom(map, "HQ-FW1", "HQ-DMZ-SW1"))
            return link;
        CCompLink* drawn = LinkFrom(map, "HQ-DMZ-SW1", "HQ-FW1");
        if (!drawn)
            return nullptr;
        const std::string a = drawn->GetPortName(0), b = drawn->GetPortName(1);
        drawn->SetEnd(0, "HQ-FW1", b);
        drawn->SetEnd(1, "HQ-DMZ-SW1", a);
        map.InvalidateFinder();
        return drawn;
    }
    void SelectOnly(OpenMap& m, const std::vector<canvas::CCompBase*>& objects) {
        CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
        edit->SelectClear();
        for (canvas::CCompBase* o : objects)
            edit->SetObjectSelect(o, true);
    }
    void SendToPage(OpenMap& m, UINT id) {
        m.Page()->SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(10);
    }
    // A right click on a map point, answered with the item; the selection
    // it lands in stays selected.
    void RightClickOn(OpenMap& m, QPoint mapPoint, UINT id) {
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, mapPoint.x() - 300), std::max(0, mapPoint.y() - 200)));
        RightClickWindow(view, view.GetViewport().MapToWindow(mapPoint), id);
    }
    // A map point where the page finds the link first, between its ends.
    static QPoint PointOn(OpenMap& m, const CCompLink& link) {
        CTopologyView& view = *m.Page();
        const CMapCompFinder& finder = m.Map()->GetMapCompFinder();
        const QPoint a = finder.FindDevice(link.GetDevName(0))->Center();
        const QPoint b = finder.FindDevice(link.GetDevName(1))->Center();
        for (int step = 1; step < 20; ++step) {
            const QPoint at = a + (b - a) * step / 20;
            view.OnSetZoom(1.0);
            view.ScrollToPosition(CPoint(std::max(0, at.x() - 300), std::max(0, at.y() - 200)));
            const QPoint client = view.GetViewport().MapToWindow(at);
            if (view.HitTest(CPoint(client.x(), client.y())) == &link)
                return at;
        }
        ADD_FAILURE() << "no point of the link is clear of other objects";
        return a;
    }
    // A right click on empty space of the page, answered with the item.
    void RightClickBlank(OpenMap& m, UINT id) {
        CTopologyView& view = *m.Page();
        view.GetMapEditCtrl()->SelectClear();
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(0, 0));
        RightClickWindow(view, QPoint(4, 4), id);
    }
    // A right click at a window point of the page, answered with the item.
    void RightClickWindow(CTopologyView& view, QPoint at, UINT id) {
        answers->ChooseMenuItem(static_cast<int>(id));
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(20);
    }

    std::vector<std::string> boxes;
    int rebuildAnswer = IDNO;
};

} // namespace sitecommandsroad
