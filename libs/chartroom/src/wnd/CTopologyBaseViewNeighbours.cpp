// The base view's neighbour extension and the port under the mouse: the
// workspace topology's neighbours of a device drawn onto the page, the
// floating neighbour lists, and the lit port.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "chartroom/MapNeighbours.h"
#include "corelib/StrFormat.h"

namespace {
// Links drawn from the topology are one unit wide.
constexpr int kDrawnLinkWidth = 1;
} // namespace

// Common path of the drawing commands below: draw changes the map, records its commands in the
// bundle and returns how many it added. The whole bundle is handed to the undo list as one entry.
// Without a map or a topology, or on a read-only page, draw is not called and the result is 0.
int CTopologyBaseView::DrawFromTopology(
    const std::function<int(const GlobalDevstock&, canvas::CXCmdMultiple&)>& draw) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo || m_editCtrl.IsReadOnly())
        return 0;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const int added = draw(*topo, *bundle);
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    // Added objects can enlarge the page, so the scroll bars are brought up to date before the
    // repaint.
    if (added > 0) {
        SyncScrollBar();
        Invalidate(FALSE);
    }
    return added;
}

// The device must already be on the page, since its symbol is the starting point for the
// neighbours. The lambda may capture by reference because DrawFromTopology runs it before
// returning and does not keep it.
int CTopologyBaseView::ExtendNeighbours(const std::string& device, const std::vector<std::string>& names,
                                        chartroom::NeighbourKind kind) {
    canvas::CCompDevice* symbol = m_pNetMap ? m_pNetMap->GetMapCompFinder().FindDevice(device) : nullptr;
    if (!symbol)
        return 0;
    return DrawFromTopology([&](const GlobalDevstock& topo, canvas::CXCmdMultiple& bundle) {
        return chartroom::AddNeighbours(*m_pNetMap, *symbol, topo, names, kDrawnLinkWidth, bundle, kind);
    });
}

// Answers that no site's devices are known and leaves the list untouched. On this answer
// ExtendSiteNeighbours returns 0 before it draws.
bool CTopologyBaseView::GetSiteDeviceNames(const std::string&, std::vector<std::string>&) const {
    return false;
}

// Returns the first undeleted site object whose name matches without regard to case, so of two
// sites with the same name the earlier in the component list wins. An empty name is refused at
// once; otherwise it would match a site that has no name.
canvas::CCompBase* CTopologyBaseView::FindSiteObject(const std::string& site) const {
    if (!m_pNetMap || site.empty())
        return nullptr;
    for (const auto& c : m_pNetMap->GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && StlHelper::iequals(c->GetName(), site))
            return c.get();
    return nullptr;
}

// Needs both the site's object on the page and the names of its devices: the object is what the
// neighbours are attached to, the names are what the topology is searched with.
int CTopologyBaseView::ExtendSiteNeighbours(const std::string& site, const std::vector<std::string>& names) {
    const canvas::CCompBase* object = FindSiteObject(site);
    std::vector<std::string> devices;
    if (!object || !GetSiteDeviceNames(site, devices))
        return 0;
    return DrawFromTopology([&](const GlobalDevstock& topo, canvas::CXCmdMultiple& bundle) {
        return chartroom::AddSiteNeighbours(*m_pNetMap, *object, topo, devices, names, kDrawnLinkWidth,
                                            bundle);
    });
}

// Unlike the neighbour commands, this needs no object on the page to start from, so it also works
// on an empty map.
int CTopologyBaseView::DiagramDeviceNames(const std::vector<std::string>& names) {
    return DrawFromTopology([&](const GlobalDevstock& topo, canvas::CXCmdMultiple& bundle) {
        return chartroom::DiagramDevices(*m_pNetMap, topo, names, kDrawnLinkWidth, bundle);
    });
}

// Passes only the device's name, so the neighbour names and the kind take the defaults of
// ExtendNeighbours. A null device gives 0.
int CTopologyBaseView::OnExtendNeighbour(const canvas::CCompDevice* device) {
    return device ? ExtendNeighbours(device->GetDevNmgrID()) : 0;
}

int CTopologyBaseView::OnExtendIPNeighbour(const canvas::CCompDevice* device) {
    return OnExtendNeighbour(device);
}

int CTopologyBaseView::OnExtendL2Neighbor(const canvas::CCompDevice* device) {
    return OnExtendNeighbour(device);
}

int CTopologyBaseView::OnExtendSwitchAllNeighbors(const canvas::CCompDevice* device) {
    return OnExtendNeighbour(device);
}

// The list is created on first use and then kept, so later calls return the same object. The view
// owns it; callers get a plain pointer that they must not delete. The other getters work the same
// way, each with its own member.
CDlgExtendNeighbor* CTopologyBaseView::GetDlgExtendNeighbor() {
    if (!m_dlgExtendNeighbor)
        m_dlgExtendNeighbor = std::make_unique<CDlgExtendNeighbor>(this, CDlgExtendNeighbor::Kind::Ip);
    return m_dlgExtendNeighbor.get();
}

CDlgExtendNeighbor* CTopologyBaseView::GetDlgExtendNeighborL2() {
    if (!m_dlgExtendNeighborL2)
        m_dlgExtendNeighborL2 = std::make_unique<CDlgExtendNeighbor>(this, CDlgExtendNeighbor::Kind::Layer2);
    return m_dlgExtendNeighborL2.get();
}

CDlgExtendNeighbor* CTopologyBaseView::GetDlgExtendNeighborMpls() {
    if (!m_dlgExtendNeighborMpls)
        m_dlgExtendNeighborMpls = std::make_unique<CDlgExtendNeighbor>(this, CDlgExtendNeighbor::Kind::Mpls);
    return m_dlgExtendNeighborMpls.get();
}

CDlgExtendSiteNeighbor* CTopologyBaseView::GetDlgExtendSiteNeighbor() {
    if (!m_dlgExtendSiteNeighbor)
        m_dlgExtendSiteNeighbor = std::make_unique<CDlgExtendSiteNeighbor>(this);
    return m_dlgExtendSiteNeighbor.get();
}

// Reads the members directly instead of calling the getters, which would create lists merely to
// hide them. A list never asked for is null and is skipped, as is one without a window. The casts
// give both dialog types one common base for the loop.
void CTopologyBaseView::HideExtendNeighbourWindows() {
    for (CDlgNeighborList* dlg : {static_cast<CDlgNeighborList*>(m_dlgExtendNeighbor.get()),
                                  static_cast<CDlgNeighborList*>(m_dlgExtendNeighborMpls.get()),
                                  static_cast<CDlgNeighborList*>(m_dlgExtendNeighborL2.get()),
                                  static_cast<CDlgNeighborList*>(m_dlgExtendSiteNeighbor.get())})
        if (dlg && dlg->IsWindow())
            dlg->Hide();
}

// The same port again returns early, which spares a repaint for each repeated call. Both names are
// compared exactly, including case.
void CTopologyBaseView::HighlightPort(const std::string& device, const std::string& port) {
    const canvas::CMapEditCtrl::PortHighlight& now = m_editCtrl.GetPortHighlight();
    if (now.device == device && now.port == port)
        return;
    m_editCtrl.SetPortHighlight(device, port);
    Invalidate(FALSE);
}

// Repaints only when a port was lit, so it can be called repeatedly at no cost.
void CTopologyBaseView::ClearPortHighlight() {
    if (m_editCtrl.GetPortHighlight().IsEmpty())
        return;
    m_editCtrl.ClearPortHighlight();
    Invalidate(FALSE);
}
