// The floating map bar that fits the selection: the rule, and the view's
// answer to the main frame (which bar, and where it sits).
#include "maps/CTopologyView.h"
#include "maps/ContextBarKind.h"

#include "devicedata/SiteLookup.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include <QWidget>

namespace maps {

// Chooses the floating bar for the current selection and gives the screen point it hangs from.
// GetContextBarKind gathers the map, the selection and the workspace lookups into a
// ContextBarFacts, and ContextBarKindOf decides from those facts alone. Its tests run in order and
// the first match wins, so a special type must be tested before the general device rule at the
// end. GetTipAnchorPoint is independent of that choice.
int ContextBarKindOf(const ContextBarFacts& f) {
    using namespace canvas;
    if (!f.hasMap || !f.workspaceOpen)
        return kNoBar;
    if (f.selectCount == 0)
        return f.mapType == kMapL2 ? kL2MapBar : f.overviewSiteMap ? kSiteMapBar : kMapBar;
    if (f.selectCount > 1 || !f.selected)
        return kNoBar;
    const CCompBase& o = *f.selected;
    const int type = o.GetType();
    if (type == kTypePathLink)
        return f.mapType == kMapL3 ? kPathBar : kL2PathBar;
    const auto* device = dynamic_cast<const CCompDevice*>(&o);
    // Devices are looked up by their GetDevNmgrID name, everything else by its component name.
    const std::string name = device ? device->GetDevNmgrID() : o.GetName();
    // Any known role will do here, even Other; only a name the workspace does not know leaves the
    // bar out.
    if (type == kTypeLan || type == kTypeWan || type == kTypeWanCloud) {
        if (!f.roleOf || f.roleOf(name) == DeviceRole::Unknown)
            return kNoBar;
        return type == kTypeLan ? kLanBar : kWanBar;
    }
    if (type == 1026 || type == kTypeInternetWan || type == kTypeEndSystem || type == 1006)
        return kNoBar;
    if (type == kTypeDeviceGroup)
        return f.deviceGroupExists && f.deviceGroupExists(o.GetName()) ? kDeviceGroupBar : kNoBar;
    if (type == kTypeSite)
        return !f.overviewSiteMap && f.siteExists && f.siteExists(o.GetName()) ? kDeviceGroupBar : kNoBar;
    if (o.GetBaseType() != kBaseDevice || !device || type == kTypeSwitchPort)
        return kNoBar;
    if (type == kTypeMplsCloud)
        return f.mapType == kMapL2 ? kNoBar : kMplsBar;
    // Without a topology roleOf is empty, which counts as Unknown and gives no bar.
    switch (f.roleOf ? f.roleOf(name) : DeviceRole::Unknown) {
    case DeviceRole::Router:
        return kDevice2Bar;
    case DeviceRole::Switch:
        return kDeviceBar;
    default:
        return kNoBar;
    }
}

} // namespace maps

int CTopologyView::GetContextBarKind() {
    maps::ContextBarFacts facts;
    facts.hasMap = m_pNetMap != nullptr;
    facts.workspaceOpen = CBaseline::Instance() != nullptr;
    if (!facts.hasMap)
        return maps::kNoBar;
    facts.mapType = m_pNetMap->GetNetMapType();
    facts.overviewSiteMap = IsOverviewSiteMap();
    facts.selectCount = m_editCtrl.GetSelectCount();
    facts.selected = m_editCtrl.GetCurrentSelect();
    // One object can be selected while none is current; without this fallback the rule would see
    // no selected object and answer kNoBar.
    if (facts.selectCount == 1 && !facts.selected)
        facts.selected = m_editCtrl.GetSelectObjectList().front();
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock()) {
        facts.roleOf = [topo](const std::string& name) {
            const TopoDevice known = topo->FindDevice(name);
            if (!known.isValid())
                return maps::DeviceRole::Unknown;
            // Tested before isRouter and isSwitch, so these devices count as Other whatever those
            // two would answer, and get no router or switch bar.
            if (DeviceType::IsEndSystemDevice(known.getSubType()) ||
                (known.getMainType() == canvas::kTypeRouter && known.getSubType() == 2021))
                return maps::DeviceRole::Other;
            return known.isRouter()   ? maps::DeviceRole::Router
                   : known.isSwitch() ? maps::DeviceRole::Switch
                                      : maps::DeviceRole::Other;
        };
    }
    facts.deviceGroupExists = [](const std::string& name) {
        return devicedata::FindWorkspaceDeviceGroup(name) != nullptr;
    };
    facts.siteExists = [](const std::string& name) { return devicedata::FindWorkspaceSite(name) != nullptr; };
    return maps::ContextBarKindOf(facts);
}

bool CTopologyView::GetTipAnchorPoint(QPoint& anchor) const {
    QWidget* w = GetWidget();
    if (!w || !w->isVisible())
        return false;
    // The right edge in global coordinates: a widget 800 wide gives local x 800, one past its last
    // column 799. When the answer is false, anchor keeps its old value.
    anchor = w->mapToGlobal(QPoint(w->width(), kTipAnchorDrop));
    return true;
}
