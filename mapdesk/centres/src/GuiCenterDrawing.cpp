// The GUI centre's drawing onto maps on behalf of outside modules: devices,
// layer-2 relations, unknown devices, IP SLA links and labels, link groups.
#include "centres/GuiCenterImpl.h"

#include "outside/slapanel/IpSlaObject.h"

#include "canvas/CNetMap.h"
#include "chartroom/ConnectRelation.h"
#include "corelib/DeviceType.h"
#include "mfc/CView.h"

#include <cstdlib>
#include <strings.h>

namespace centres {

std::string IpSlaLabelText(const std::string& name, const std::string& target) {
    return "IP SLA " + name + ", " + target;
}

// Type 5 is shown as jitter, other types as round-trip time. Type 5 with value 20 gives "Average
// Jitter:20ms"; type 1 with value 20 and annotation "slow" gives "Latest RTT:20ms slow".
std::string IpSlaValueText(int slaType, const std::string& value, const std::string& annotation) {
    std::string text = (slaType == 5 ? "Average Jitter:" : "Latest RTT:") + value + "ms";
    if (!annotation.empty()) {
        text += " " + annotation;
    }
    return text;
}

// No answer means that no threshold was given, and the caller leaves the alarm state alone.
// Threshold 100 alarms at 150 but not at 100; a threshold of 0, or one that is not a number, gives
// false.
std::optional<bool> IpSlaAlarm(const std::string& threshold, const std::string& value) {
    if (threshold.empty()) {
        return std::nullopt;
    }
    const int limit = std::atoi(threshold.c_str());
    return limit > 0 && limit < std::atoi(value.c_str());
}

} // namespace centres

// ---- Drawing onto maps ----------------------------------------------------------

// The chosen device lists, or the devices by name, go onto the target; a
// map that was there before is verified afterwards.
void GuiCenterImpl::DrawDevicesOn(CView* target, const std::set<std::string>& devices,
                                  const std::vector<std::vector<std::string>>* lists, bool isNew) {
    // The callers have checked the host and the target. Lists the user chose take precedence over
    // the plain names.
    if (lists != nullptr) {
        m_host->AutoDiagramDeviceLists(target, *lists);
    } else {
        m_host->SelectDevicesByName(target, devices, isNew);
    }
    if (!isNew) {
        m_host->VerifyMap(target);
    }
}

// Draws the devices on the active topology map or a new one. A false answer means nothing was
// drawn: no host, no devices, a cancelled choice or no new map.
bool GuiCenterImpl::MapDevices(const std::set<std::string>& devices, bool newMap) {
    if (!m_host) {
        return false;
    }
    if (devices.empty()) {
        return false;
    }
    std::vector<std::vector<std::string>> lists;
    const bool chooser = static_cast<int>(devices.size()) > AutoLayoutLimit();
    // Asked before a map is chosen or made, so cancelling leaves no empty map behind.
    if (chooser && !m_host->ChooseDeviceLists(lists)) {
        return false;
    }
    CView* target = nullptr;
    if (!newMap) {
        target = GetActiveTopologyView(true, true);
        // With no usable active view the request turns into one for a new map, and the code below
        // relies on the changed flag.
        newMap = target == nullptr;
    }
    if (newMap) {
        target = m_host->CreateNewMap(1);
        if (target == nullptr) {
            return false;
        }
    } else if (devices.size() == 1) {
        canvas::CNetMap* map = m_host->GetMapOfView(target);
        canvas::CCompDevice* found =
            map != nullptr ? map->GetMapCompFinder().FindDevice(*devices.begin(), false) : nullptr;
        if (found != nullptr) {
            m_host->BlinkAndCenter(target, found);
            return true;
        }
    }
    DrawDevicesOn(target, devices, chooser ? &lists : nullptr, newMap);
    return true;
}

// Works like MapDevices for the devices the automatic build added, but prefers the active map by
// itself and does not look for a device already there.
bool GuiCenterImpl::MapAddedDevices() {
    if (!m_host) {
        return false;
    }
    if (!m_host->IsWorkspaceOpen()) {
        return false;
    }
    std::set<std::string> devices;
    if (!m_host->GetAutoBuildAddedDevices(devices)) {
        return false;
    }
    std::vector<std::vector<std::string>> lists;
    const bool chooser = static_cast<int>(devices.size()) > AutoLayoutLimit();
    if (chooser && !m_host->ChooseDeviceLists(lists)) {
        return false;
    }
    CView* target = GetActiveTopologyView(true, false);
    if (target != nullptr) {
        canvas::CNetMap* map = m_host->GetMapOfView(target);
        // A layer-2 map, or a view without a map, is passed over in favour of a new map.
        if (map == nullptr || map->GetNetMapType() == canvas::kMapL2) {
            target = nullptr;
        }
    }
    const bool isNew = target == nullptr;
    if (isNew) {
        target = m_host->CreateNewMap(1);
        if (target == nullptr) {
            return false;
        }
    }
    DrawDevicesOn(target, devices, chooser ? &lists : nullptr, isNew);
    return true;
}

// Turns the items into relations, drops the invalid ones and puts the rest on a topology map. The
// result is false when no relation survives or no map is to be had.
bool GuiCenterImpl::DrawL2Relations(const std::vector<GuiL2LinkItem>& links, bool newMap, int a, int b) {
    if (!m_host || links.empty()) {
        return false;
    }
    std::vector<ConnectRelation> relations;
    for (const GuiL2LinkItem& item : links) {
        ConnectRelation relation;
        relation.deviceTypeA = item.deviceType1;
        relation.deviceTypeB = item.deviceType2;
        relation.deviceA = item.text1;
        if (DeviceType::IsEndSystemDevice(item.deviceType1)) {
            // An end system's own name stands for its port.
            relation.interfaceA = item.deviceName;
            // With an empty first text the end system's name serves as device and port alike: name
            // "pc7" gives "pc7" for both.
            if (relation.deviceA.empty()) {
                relation.deviceA = item.deviceName;
            }
        } else {
            relation.interfaceA = item.text2;
        }
        relation.deviceB = item.text3;
        relation.interfaceB = item.text4;
        // A true answer keeps the relation.
        if (FilterInvalidRelation(relation)) {
            relations.push_back(relation);
        }
    }
    // Tested before a map is made, so a set of wholly invalid links does not leave an empty map.
    if (relations.empty()) {
        return false;
    }
    CView* target = nullptr;
    if (!newMap) {
        target = GetActiveTopologyView(true, false);
        if (target != nullptr && !m_host->IsTopologyView(target)) {
            target = nullptr;
        }
        newMap = target == nullptr;
    }
    if (newMap) {
        target = m_host->CreateNewMap(2);
    }
    // An existing view was found non-null above, so this catches a new map that could not be made.
    if (target == nullptr) {
        return false;
    }
    m_host->DropRelations(target, relations, a, b);
    // A new map gets a command where an existing one is verified against what it already shows.
    if (newMap) {
        m_host->SendCommand(target, 33511);
    } else {
        m_host->VerifyMap(target);
    }
    return true;
}

void GuiCenterImpl::AddUnknownDeviceToMap(const std::string& name, int x, int y) {
    if (!m_host) {
        return;
    }
    CView* view = GetActiveTopologyView(true, false);
    if (view == nullptr) {
        view = m_host->CreateNewMap(1);
    }
    // Covers the new view as well: without a topology view the device is not placed.
    if (view != nullptr && m_host->IsTopologyView(view)) {
        m_host->AddUnknownDevice(view, name, x, y);
    }
}

bool GuiCenterImpl::DrawIpSlaLink(const std::string& source, const std::string& target,
                                  const std::string& label1, const std::string& label2) {
    if (!m_host) {
        return false;
    }
    // Checked first, so that no map is made without a main window.
    if (m_host->GetMainWnd() == nullptr) {
        return false;
    }
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    // Links go onto a layer-3 map. No active view leaves map null, so that case ends in a new map
    // too.
    if (map == nullptr || map->GetNetMapType() != canvas::kMapL3) {
        view = m_host->CreateNewMap(1);
    }
    return view != nullptr && m_host->DrawIpSlaLink(view, source, target, label1, label2);
}

// Adds a label beside the device on each monitoring map that shows it; maps without the device are
// left alone.
void GuiCenterImpl::ShowIpSlaLabels(IpSla::IpSlaObject* sla) {
    if (!m_host) {
        return;
    }
    if (sla == nullptr) {
        return;
    }
    for (canvas::CNetMap* map : m_host->GetDesignMaps()) {
        if (map == nullptr || !map->IsMonitoring()) {
            continue;
        }
        std::string device, second, name, target;
        if (!sla->GetLabelValue(device, second, name, target)) {
            continue;
        }
        canvas::CCompDevice* owner = map->GetMapCompFinder().FindDevice(device, false);
        if (owner == nullptr) {
            continue;
        }
        const int slaType = sla->GetIpSlaType();
        auto label = std::make_unique<canvas::CCompLabel>();
        label->SetOwnerName(owner->GetName());
        // RemoveIpSlaLabels finds the labels by these two types, so a further type must be added
        // there as well.
        label->SetValueType(slaType == 5 ? 31 : 30);
        const std::string text = centres::IpSlaLabelText(name, target);
        label->SetTexts({text});
        // Starts 4 to the right of the device and level with its top: a right edge at 131 puts the
        // label at 135.
        label->SetRect(QRect(owner->GetRect().right() + 4, owner->GetRect().top(), 160, 18));
        std::string value, threshold;
        sla->GetLatestRTT(value, threshold);
        if (!value.empty()) {
            const std::string valueText = centres::IpSlaValueText(slaType, value, sla->GetAnnotation());
            label->SetAlias(valueText);
            // Replaces the single text set above; without a measured value the label keeps just
            // its first line.
            label->SetTexts({text, valueText});
            if (const auto alarm = centres::IpSlaAlarm(threshold, value)) {
                label->SetAlarm(*alarm);
            }
        }
        // The map owns the label from here on and the local pointer is null, so all settings have
        // to be made before.
        map->AddComponent(std::move(label));
        m_host->InvalidateMap(map);
    }
}

// Counterpart of ShowIpSlaLabels: looks on the monitoring maps for labels of the same owner,
// ignoring case, with the value types given there.
void GuiCenterImpl::RemoveIpSlaLabels(IpSla::IpSlaObject* sla) {
    if (!m_host) {
        return;
    }
    if (sla == nullptr) {
        return;
    }
    std::string device, second, name, target;
    if (!sla->GetLabelValue(device, second, name, target)) {
        return;
    }
    for (canvas::CNetMap* map : m_host->GetDesignMaps()) {
        if (map == nullptr || !map->IsMonitoring()) {
            continue;
        }
        for (const auto& comp : map->GetComponentList()) {
            // Components of other kinds give null here and are skipped.
            auto* label = dynamic_cast<canvas::CCompLabel*>(comp.get());
            if (label != nullptr && !label->IsDeleted() &&
                strcasecmp(label->GetOwnerName().c_str(), device.c_str()) == 0 &&
                (label->GetValueType() == 30 || label->GetValueType() == 31)) {
                // Marked instead of erased, so the list being walked stays valid.
                label->SetDeleted(true);
            }
        }
    }
}

bool GuiCenterImpl::MapLinkGroup(LinkGroup* group, bool withTitle, bool flag) {
    if (!m_host) {
        return false;
    }
    if (group == nullptr) {
        return false;
    }
    // The group gets a map of its own; the active map is not touched.
    CView* view = m_host->CreateNewMap(1);
    if (view != nullptr) {
        m_host->DrawLinkGroup(view, group, withTitle, flag);
    }
    return true;
}
