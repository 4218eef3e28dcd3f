// Route analysis drawn on the page: the room a module's drawing needs.
#include "maps/CTopologyView.h"

#include "canvas/CNetMap.h"

#include <algorithm>
#include <iterator>

void CTopologyView::OnDevicesDrawn(const std::vector<std::string>& devicesAfter,
                                   const std::vector<std::string>& devicesBefore,
                                   const std::vector<std::string>& interfacesAfter,
                                   const std::vector<std::string>& interfacesBefore) {
    std::vector<std::string> added;
    std::set_difference(devicesAfter.begin(), devicesAfter.end(), devicesBefore.begin(), devicesBefore.end(),
                        std::back_inserter(added));
    if (added.empty() && interfacesAfter.size() <= interfacesBefore.size())
        return;
    ReCropMapSize();
    SyncScrollBar();
}
