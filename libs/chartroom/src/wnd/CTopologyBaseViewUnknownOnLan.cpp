// The base view's extension of unknown devices on a LAN: the addresses the
// LAN's ARP tables hold that no workspace device owns are drawn around the
// LAN (or the device whose LANs they are), as one undo step.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "chartroom/UnknownOnLan.h"

int CTopologyBaseView::OnExtendUnKnowDeviceOnLan(const canvas::CCompDevice* device) {
    if (!device)
        return 0;
    return DrawFromTopology([&](const GlobalDevstock& topo, canvas::CXCmdMultiple& bundle) {
        std::vector<chartroom::UnknownOnLan> unknown;
        for (const NetAddress& lan : chartroom::LansOfSymbol(topo, *device))
            for (chartroom::UnknownOnLan& u : chartroom::FindUnknownOnLan(topo, lan))
                unknown.push_back(std::move(u));
        return chartroom::AddUnknownOnLan(*m_pNetMap, topo, *device, unknown, bundle);
    });
}
