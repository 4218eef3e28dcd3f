// Placement requests of other modules to the page: a saved path dropped at
// a point, a LAN for a subnet, the links of a device to its neighbours, a
// device known by an address, an IP SLA operation's link. Each change is one
// undo step on the page's undo list.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"
#include "maps/DeviceKinds.h"
#include "maps/MapDrawing.h"
#include "maps/PlacementRequests.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

#include <list>

namespace {

// Stores a bundle that holds anything and repaints the page.
void Store(CTopologyView& view, std::unique_ptr<canvas::CXCmdMultiple> bundle) {
    if (!bundle || bundle->IsEmpty())
        return;
    view.GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
    view.SyncScrollBar();
    view.Invalidate(TRUE);
}

} // namespace

LRESULT CTopologyView::OnPathDropRequest(WPARAM, LPARAM lParam) {
    auto* payload = PeekFramePayload<maps::PathDropRequestPayload>(static_cast<uintptr_t>(lParam),
                                                                   maps::kMsgPathDropRequest);
    if (!payload)
        return 0;
    if (!m_pNetMap || RefuseReadOnly())
        return 1;
    const maps::PathDropRequest& request = payload->value;
    maps::CDropAssistant(*this).DropPathletItem(request.id, request.kind, request.name, request.x, request.y);
    return 1;
}

LRESULT CTopologyView::OnLanRequest(WPARAM, LPARAM lParam) {
    auto* payload =
        PeekFramePayload<maps::LanRequestPayload>(static_cast<uintptr_t>(lParam), maps::kMsgLanRequest);
    if (!payload || !m_pNetMap || RefuseReadOnly())
        return 0;
    const std::vector<const QVDeviceTypeRegister*> lans =
        QVDeviceFactory::Instance()->GetRegisters(DeviceType::lan_segment, true);
    if (lans.empty())
        return 0;
    const std::string& subnet = payload->value.subnet;
    const std::size_t before = m_pNetMap->GetRealDevices(false).size();
    // At a free spot from the page's add point: never at the page's corner,
    // half of the symbol off the page.
    CPoint add;
    GetAddPoint(add);
    const QPoint at = maps::CDropAssistant::NextFreeCentre(QPoint(add.x, add.y), *m_pNetMap);
    maps::CDropAssistant(*this).DropSegment(0, lans.front()->GetIndex(), subnet, at.x(), at.y(), "", true,
                                            true);
    return m_pNetMap->GetRealDevices(false).size() > before ? 1 : 0;
}

LRESULT CTopologyView::OnCheckNeighbor(WPARAM wParam, LPARAM) {
    auto* payload =
        PeekFramePayload<maps::CheckNeighborPayload>(static_cast<uintptr_t>(wParam), maps::kMsgCheckNeighbor);
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!payload || !payload->value || !m_pNetMap || !topo || RefuseReadOnly())
        return 0;
    canvas::CCompDevice* device = payload->value;
    // Only a device of this page, as the page holds it now.
    if (m_pNetMap->GetMapCompFinder().FindDevice(device->GetName()) != device)
        return 0;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    chartroom::AutoLinkNewDevices(*m_pNetMap, {device}, *topo,
                                  PreferenceSettings::Instance().GetAutoLinkWidth(), *bundle);
    Store(*this, std::move(bundle));
    return 0;
}

void CTopologyView::AddUnknownDeviceByIp(const std::string& address) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo || !IpAddress::isValidIpAddress(address) || RefuseReadOnly())
        return;
    CPoint add;
    GetAddPoint(add);
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const TopoDevice owner = topo->FindDeviceByIp(address);
    if (!owner.isValid()) {
        QPoint at(add.x, add.y);
        maps::AddUnknownDevice(*m_pNetMap, address, at, *bundle);
    } else {
        if (!QVDeviceFactory::Instance()->GetRegister(owner.getSubType()))
            return;
        maps::CDropAssistant(*this).AddDeviceToMap(owner.getSubType(), add.x, add.y, owner.getName(),
                                                   owner.getName(), bundle.get(), true, true);
    }
    Store(*this, std::move(bundle));
}

bool CTopologyView::ShowIpSlaLinkLabels(const std::string& source, const std::string& destination,
                                        const std::string& operation, const std::string& target) {
    if (!m_pNetMap || RefuseReadOnly())
        return false;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const bool drawn = maps::AddIpSlaLink(*m_pNetMap, GetCurrentGlobalDevstock(), source, destination,
                                          maps::IpSlaLinkText(operation, target), *bundle);
    Store(*this, std::move(bundle));
    return drawn;
}
