// Route analysis on the page: the room a module's drawing needs and the
// route-table comparison of the page's devices.
#include "maps/CTopologyView.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "centres/ContextHelper.h"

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

void CTopologyView::OnCompareRouteTables() {
    std::vector<std::string> names;
    for (const canvas::CCompBase* c : m_editCtrl.GetSelectObjectList())
        if (c && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            names.push_back(static_cast<const canvas::CCompDevice*>(c)->GetDevNmgrID());
    if (names.empty())
        GetMapDeviceNames(names);
    CContextHelper::CompareRouteTables(this, names);
}
