// The extend-neighbour window of a map view: the neighbours the workspace
// topology gives a device, opened from the device's expand marker. The
// engineer ticks the neighbours to draw and adds them to the map.
#pragma once

#include "chartroom/CDlgNeighborList.h"

#include <string>

class CDlgExtendNeighbor : public CDlgNeighborList {
public:
    // One window per layer: the view keeps an IP, a layer-2 and an MPLS one.
    enum class Kind { Ip, Layer2, Mpls };
    CDlgExtendNeighbor(CTopologyBaseView* view, Kind kind);

    // Fills the list for the device; false (and nothing to show) when the
    // view has no map or the topology no neighbour of the device.
    bool LoadDevice(const std::string& device, int subType, int flag);

    Kind GetKind() const { return m_kind; }
    const std::string& GetDevice() const { return m_device; }

protected:
    int AddNames(const std::vector<std::string>& names) override;

private:
    Kind m_kind;
    std::string m_device;
};
