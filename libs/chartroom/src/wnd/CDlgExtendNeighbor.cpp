// The neighbour list of a device.
#include "chartroom/CDlgExtendNeighbor.h"

#include "chartroom/CTopologyBaseView.h"
#include "devstock/GlobalDevstock.h"

// Lists one device's neighbours in the inherited list window and passes the picked names to the
// view for the device loaded last.
CDlgExtendNeighbor::CDlgExtendNeighbor(CTopologyBaseView* view, Kind kind)
    : CDlgNeighborList(view), m_kind(kind) {}

// False means there is no topology or page, or nothing to list; m_device has changed even then.
bool CDlgExtendNeighbor::LoadDevice(const std::string& device, int, int) {
    m_device = device;
    Clear();
    const GlobalDevstock* topo = m_view ? m_view->GetCurrentGlobalDevstock() : nullptr;
    if (!topo || !m_view->GetNetMap())
        return false;
    const char* layer = m_kind == Kind::Layer2 ? "Layer 2 neighbors of " : "Neighbors of ";
    return Fill(layer + device, chartroom::ListNeighbours(*m_view->GetNetMap(), *topo, device), false);
}

int CDlgExtendNeighbor::AddNames(const std::vector<std::string>& names) {
    return m_view->ExtendNeighbours(m_device, names);
}
