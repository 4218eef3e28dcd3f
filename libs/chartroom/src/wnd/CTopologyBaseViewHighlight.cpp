// The base view's device-group highlight and its legend: a lit group is a
// colour category of the page (its name, its colour, its devices), drawn on
// its devices and listed by the legend.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "netmodel/Groups.h"

#include <array>
#include <memory>

namespace {

// The names of the devices of every lit device group of the page.
std::vector<std::string> LitGroupDevices(const canvas::CNetMap& map) {
    std::vector<std::string> names;
    for (const auto& category : map.GetColorCategories())
        if (category->tag == CTopologyBaseView::kDeviceGroupCategory)
            names.insert(names.end(), category->devices.begin(), category->devices.end());
    return names;
}

} // namespace

QColor CTopologyBaseView::DeviceGroupColour(unsigned colorRef, int index) {
    if (colorRef != 0)
        return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                      static_cast<int>((colorRef >> 16) & 0xFF));
    static const std::array<QColor, 6> kColours = {QColor(255, 214, 102), QColor(140, 200, 255),
                                                   QColor(170, 230, 150), QColor(255, 170, 170),
                                                   QColor(210, 180, 250), QColor(255, 200, 140)};
    return kColours[static_cast<std::size_t>(index) % kColours.size()];
}

void CTopologyBaseView::HighlightDeviceList(const DeviceList& group, bool keepOthers) {
    if (!m_pNetMap)
        return;
    const auto& categories = m_pNetMap->GetColorCategories();
    // The colours of another analysis give way to the groups'.
    const bool othersOnly = !categories.empty() && categories.front()->tag != kDeviceGroupCategory;
    if (othersOnly || !keepOthers) {
        HighlightDevices(LitGroupDevices(*m_pNetMap), false);
        m_pNetMap->ClearDeviceBackColors(true);
    }
    // A group lit again takes its present members and colour.
    m_pNetMap->RemoveColorCategory(group.GetName());
    auto category = std::make_unique<canvas::ColorCategory>();
    category->tag = kDeviceGroupCategory;
    category->name = group.GetName();
    category->index = static_cast<int>(m_pNetMap->GetColorCategories().size());
    category->color = DeviceGroupColour(group.GetColor(), category->index);
    for (const DeviceEntry& entry : group.GetDeviceList())
        category->AddDevice(entry.name);
    m_pNetMap->AddColorCategory(std::move(category));
    m_pNetMap->ClearDeviceBackColors(false);
    m_pNetMap->ApplyDeviceBackColors();
    HighlightDevices(LitGroupDevices(*m_pNetMap), true);
}

void CTopologyBaseView::NoHighlightDeviceList(const DeviceList& group) {
    if (!m_pNetMap)
        return;
    const canvas::ColorCategory* category = m_pNetMap->FindColorCategory(group.GetName());
    if (!category || category->tag != kDeviceGroupCategory)
        return;
    HighlightDevices(category->devices, false);
    m_pNetMap->RemoveColorCategory(group.GetName());
    m_pNetMap->ClearDeviceBackColors(false);
    m_pNetMap->ApplyDeviceBackColors();
    // A device that another lit group holds stays lit.
    HighlightDevices(LitGroupDevices(*m_pNetMap), true);
}

void CTopologyBaseView::OnBtnClickedLegend() {
    ShowLegend(!m_bShowLegend);
}

void CTopologyBaseView::ShowLegend(bool show) {
    if (show == m_bShowLegend)
        return;
    m_bShowLegend = show;
    Invalidate(FALSE);
}
