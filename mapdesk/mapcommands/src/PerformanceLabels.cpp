// Monitoring mode's display: the values the monitor module delivers become
// value labels, status values and alarm marks on the map, and the labels go
// again when monitoring of a device, an interface or a monitor ends.
#include "mapcommands/MonitorCmdTarget.h"

#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapOpContext.h"
#include "corelib/QVDeviceFactory.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cctype>

namespace mapcommands {
namespace {

// Devices may monitor their alarms when their type allows action 44.
constexpr int kActionMonitor = 44;
// Switch ports of a layer-2 map are named switch + this mark + port.
constexpr const char* kPortSpaceMark = " ";
constexpr int kTypeBus = 58;

// Without an application object there is no thread to hand work to, so the caller's thread counts
// as the right one and the work runs directly.
bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The reverse search yields one past the last character that is not a space. For a blank string
// first is the end and last.base() the beginning, so the test fails and the result is empty. The
// unsigned char matters because isspace is undefined for negative values.
std::string Trimmed(const std::string& s) {
    const auto first = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); });
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

std::string ValueText(const PerfValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return std::to_string(std::get<long>(value));
}

// A text value carries no status and gives -1, the same value that is set when monitoring of a
// device or interface ends.
long ValueStatus(const PerfValue& value) {
    if (const auto* status = std::get_if<long>(&value))
        return *status;
    return -1;
}

// The live links with an end on that device and port.
std::vector<canvas::CCompLink*> LinksOfPort(const canvas::CNetMap& map, const std::string& device,
                                            const std::string& port) {
    // Device and port must match at the same end of the link. The break keeps a link with both
    // ends on that port from being listed twice.
    std::vector<canvas::CCompLink*> found;
    for (canvas::CCompLink* l : map.GetLinksOf(device))
        for (int end = 0; end < 2; ++end)
            if (l->GetPortName(end) == port && l->GetDevName(end) == device) {
                found.push_back(l);
                break;
            }
    return found;
}

} // namespace

// ---- the subscriber ----------------------------------------------------------

CPerfStatusSubs::CPerfStatusSubs(CMonitorCmdTarget* target) : m_target(target) {}

// Calls still queued for the GUI thread hold only a weak pointer to this flag. They find it false
// or expired and leave the subscriber alone.
CPerfStatusSubs::~CPerfStatusSubs() {
    *m_alive = false;
}

PerfComponentList CPerfStatusSubs::PrepareStatusDisplay(int kind, const std::string& deviceName,
                                                        const std::string& interfaceName, std::uint64_t) {
    if (OnGuiThread())
        return PrepareOnGuiThread(kind, deviceName, interfaceName);
    // The map belongs to the GUI thread: the list is made there.
    PerfComponentList list;
    std::weak_ptr<bool> alive = m_alive;
    // The wait is what allows list to be captured by reference. It would never end on the GUI
    // thread itself, hence the test above, and the caller must not hold the label lock, which
    // PrepareOnGuiThread takes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&, alive] {
            // If the subscriber is gone by the time this runs, the caller gets an empty list.
            if (const auto a = alive.lock(); a && *a)
                list = PrepareOnGuiThread(kind, deviceName, interfaceName);
        },
        Qt::BlockingQueuedConnection);
    return list;
}

// The two status kinds only look up what is already on the map, while the label kinds create new
// labels. An unknown kind gives an empty list.
PerfComponentList CPerfStatusSubs::PrepareOnGuiThread(int kind, const std::string& device,
                                                      const std::string& interfaceName) {
    PerfComponentList list;
    std::lock_guard lock(m_target->LabelLock());
    try {
        switch (kind) {
        case kPerfDeviceStatus:
            m_target->FindDeviceComponents(device, list);
            break;
        case kPerfInterfaceStatus:
            m_target->FindInterfaceComponents(device, interfaceName, list);
            break;
        case kPerfDeviceLabel7:
        case kPerfDeviceLabel8:
        case kPerfInterfaceLabel9:
        case kPerfInterfaceLabel13:
        case kPerfInterfaceLabel28:
            CreatePerformanceLabels(kind, device, interfaceName, list);
            break;
        default:
            break;
        }
    } catch (...) {
        // What was found so far is the list.
    }
    // A new list carries no alarm. UpdateAlarms reads these two fields from the list that comes
    // with an update.
    list.alarmKey = -1;
    list.alarmFlag = false;
    return list;
}

// Turns the kind into the value type of the label. Device kinds pass an empty interface name even
// when the caller gave one, so their labels belong to the device as a whole.
void CPerfStatusSubs::CreatePerformanceLabels(int kind, const std::string& device,
                                              const std::string& interfaceName, PerfComponentList& list) {
    canvas::CNetMap* map = m_target->GetNetMap();
    if (!map)
        return;
    int valueType = 0;
    std::string iface;
    switch (kind) {
    case kPerfDeviceLabel7:
        valueType = 7;
        break;
    case kPerfDeviceLabel8:
        valueType = 8;
        break;
    case kPerfInterfaceLabel9:
        valueType = 9;
        iface = interfaceName;
        break;
    case kPerfInterfaceLabel13:
        valueType = 13;
        iface = interfaceName;
        break;
    case kPerfInterfaceLabel28:
        valueType = 28;
        iface = interfaceName;
        break;
    default:
        return;
    }
    std::vector<canvas::CCompPerfLabel*> made;
    // The labels are listed as kTypeLabel, the type by which UpdateAlarms later picks its branch
    // for labels.
    if (canvas::CreatePerformanceLabel(*map, made, device, iface, valueType) > 0)
        for (canvas::CCompPerfLabel* label : made)
            list.components.emplace_back(label, canvas::kTypeLabel);
}

// Unlike PrepareStatusDisplay this does not wait. The update is therefore moved into the queued
// call, since the caller's copy is gone by the time it runs.
void CPerfStatusSubs::UpdateStatusDisplay(PerfStatusUpdate update) {
    if (OnGuiThread()) {
        UpdateOnGuiThread(update);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, update = std::move(update)] {
            if (const auto a = alive.lock(); a && *a)
                UpdateOnGuiThread(update);
        },
        Qt::QueuedConnection);
}

void CPerfStatusSubs::UpdateOnGuiThread(const PerfStatusUpdate& update) {
    canvas::CNetMap* map = m_target->GetNetMap();
    // Updates can still arrive after the map has left monitoring mode, and are dropped here.
    if (!map || !map->IsMonitoring())
        return;
    std::lock_guard lock(m_target->MapLock());
    try {
        // Alarms are handled once for the whole list, whatever the kind, before the loop shows the
        // value itself.
        m_target->UpdateAlarms(update.components);
        for (const auto& [component, type] : update.components.components) {
            if (!component || component->IsDeleted())
                continue;
            switch (update.kind) {
            case kPerfDeviceStatus:
                m_target->SetComponentState(component, ValueStatus(update.value), true);
                break;
            case kPerfInterfaceStatus:
                m_target->SetObjectStatus(component, type, ValueStatus(update.value), true);
                break;
            case kPerfDeviceLabel7:
            case kPerfDeviceLabel8:
            case kPerfInterfaceLabel9:
            case kPerfInterfaceLabel13:
            case kPerfInterfaceLabel28:
                // The cast gives null for a component that is not a value label. UpdateLabelValue
                // accepts that and still marks the interface's links.
                m_target->UpdateLabelValue(dynamic_cast<canvas::CCompPerfLabel*>(component),
                                           ValueText(update.value), update.deviceName, update.interfaceName);
                break;
            default:
                break;
            }
        }
    } catch (...) {
        // A value that cannot be shown ends this update only.
    }
    if (CTopologyBaseView* view = m_target->GetView())
        view->Invalidate(FALSE);
}

// ---- alarms ------------------------------------------------------------------

void CMonitorCmdTarget::ClearAlarms() {
    std::lock_guard lock(m_alarmMutex);
    m_alarms.clear();
}

// A cleared alarm stays as an entry with false. With keys 3 and 5 raised, clearing 5 still leaves
// HasAlarm true, and it turns false once 3 is cleared too.
void CMonitorCmdTarget::SetAlarm(const std::string& deviceId, int alarmKey, bool flag) {
    std::lock_guard lock(m_alarmMutex);
    m_alarms[deviceId][alarmKey] = flag;
}

bool CMonitorCmdTarget::HasAlarm(const std::string& deviceId) {
    std::lock_guard lock(m_alarmMutex);
    const auto it = m_alarms.find(deviceId);
    if (it == m_alarms.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const auto& entry) { return entry.second; });
}

// Records the alarm of the list for each device in it and sets or clears the device's mark.
// SetAlarm, HasAlarm and ClearAlarms each take the alarm lock themselves, so it is not held here.
void CMonitorCmdTarget::UpdateAlarms(const PerfComponentList& list) {
    // A page that shows no alarm marks keeps no alarms either.
    if (const canvas::CNetMap* map = GetNetMap(); !map || !map->IsShowAlarmIcon()) {
        ClearAlarms();
        return;
    }
    for (const auto& [component, type] : list.components) {
        if (!component || component->IsDeleted())
            continue;
        // A label shows the list's own flag directly and has no part in the record kept per
        // device.
        if (type == canvas::kTypeLabel) {
            static_cast<canvas::CCompLabel*>(component)->SetAlarm(list.alarmFlag);
            continue;
        }
        // The device types listed first need the monitor action to be allowed for their symbol.
        // Switches and switch ports take alarms without that test, and other types, links among
        // them, are skipped.
        bool checkAction = false;
        switch (type) {
        case canvas::kTypeRouter:
        case canvas::kTypeL3Switch:
        case canvas::kTypeFirewall:
        case canvas::kTypeEndSystem:
        case canvas::kTypeLanSwitch:
        case canvas::kTypeIpPhone:
        case canvas::kTypeCallManager:
        case canvas::kTypeLoadBalancer:
        case canvas::kTypeWap:
        case canvas::kTypeWlc:
            checkAction = true;
            break;
        case canvas::kTypeSwitch:
        case canvas::kTypeSwitchPort:
            break;
        default:
            continue;
        }
        auto* device = dynamic_cast<canvas::CCompDevice*>(component);
        if (!device)
            continue;
        if (checkAction) {
            // A symbol id of 0 means that the device has none of its own, so its default symbol
            // decides the device type.
            const int symbol = device->GetSymbolID() ? device->GetSymbolID() : device->GetDefaultSymbolID();
            const QVDeviceFactory* factory = QVDeviceFactory::Instance();
            if (!factory->IsValidAction(factory->GetDeviceTypeBySymbolID(symbol), kActionMonitor))
                continue;
        }
        SetAlarm(device->GetDevNmgrID(), list.alarmKey, list.alarmFlag);
        // The mark follows all recorded alarms of the device, not just the one in this list:
        // clearing one key must not hide another that is still raised.
        const bool alarm = HasAlarm(device->GetDevNmgrID());
        device->SetState(alarm ? device->GetState() | canvas::kStateAlarm
                               : device->GetState() & ~canvas::kStateAlarm);
    }
}

// ---- statuses ----------------------------------------------------------------

void CMonitorCmdTarget::SetObjectStatus(canvas::CCompBase* component, int type, long status,
                                        bool monitoring) {
    // An interface's status shows on its links, bus or switch port; a
    // device listed with an interface takes only the alarm state.
    if (type == canvas::kTypeLink || type == kTypeBus || type == canvas::kTypeSwitchPort)
        SetComponentState(component, status, monitoring);
}

// States are keyed by the component's address and created on first use. Only two fields are
// written, so a showBandwidth set earlier by UpdateLabelValue survives.
void CMonitorCmdTarget::SetComponentState(const canvas::CCompBase* component, long status, bool monitoring) {
    if (!component)
        return;
    std::lock_guard lock(m_stateMutex);
    MonitoringState& state = m_states[component];
    state.monitoring = monitoring;
    state.status = status;
}

void CMonitorCmdTarget::SetDeviceStatus(const std::string& device, long status, bool monitoring) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    if (canvas::CCompDevice* d = map->GetMapCompFinder().FindDevice(device))
        SetComponentState(d, status, monitoring);
}

// Sets the status on the switch port, when the map has one of that name, and on the first link
// found for the interface. A name that matches neither changes nothing.
void CMonitorCmdTarget::SetInterfaceStatus(const std::string& device, const std::string& interfaceName,
                                           long status, bool monitoring) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    canvas::CCompLink* link = nullptr;
    if (canvas::CCompSwitchPort* port = map->GetMapCompFinder().FindSwitchPort(device, interfaceName)) {
        SetObjectStatus(port, canvas::kTypeSwitchPort, status, monitoring);
        // A link on a switch port names the port component as its device: for switch SW1 and port
        // Gi0/1 the name searched for is "SW1 Gi0/1". Searching for "SW1" would miss it.
        const auto links = LinksOfPort(*map, device + kPortSpaceMark + interfaceName, interfaceName);
        link = links.empty() ? nullptr : links.front();
    } else {
        const auto links = LinksOfPort(*map, device, interfaceName);
        link = links.empty() ? nullptr : links.front();
    }
    if (link)
        SetObjectStatus(link, canvas::kTypeLink, status, monitoring);
}

void CMonitorCmdTarget::FindDeviceComponents(const std::string& device, PerfComponentList& list) {
    if (canvas::CNetMap* map = GetNetMap())
        if (canvas::CCompDevice* d = map->GetMapCompFinder().FindDevice(device))
            list.components.emplace_back(d, d->GetType());
}

// Lists the switch port and the links of the interface. The device itself is the fallback when
// there is neither, so that an alarm still has somewhere to show; SetObjectStatus keeps the
// interface's status off it.
void CMonitorCmdTarget::FindInterfaceComponents(const std::string& device, const std::string& interfaceName,
                                                PerfComponentList& list) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    canvas::CCompSwitchPort* port = map->GetMapCompFinder().FindSwitchPort(device, interfaceName);
    if (port)
        list.components.emplace_back(port, canvas::kTypeSwitchPort);
    // Links are attached to the port component where there is one, so its own name is used for the
    // search in place of the switch's.
    const std::string onMap = port ? port->GetName() : device;
    const auto links = LinksOfPort(*map, onMap, interfaceName);
    if (!links.empty()) {
        for (canvas::CCompLink* l : links)
            list.components.emplace_back(l, canvas::kTypeLink);
        return;
    }
    if (!port)
        if (canvas::CCompDevice* d = map->GetMapCompFinder().FindDevice(onMap))
            list.components.emplace_back(d, d->GetType());
}

// ---- value labels ------------------------------------------------------------

void CMonitorCmdTarget::UpdateLabelValue(canvas::CCompPerfLabel* label, const std::string& value,
                                         const std::string& device, const std::string& interfaceName) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    // A device that is not monitored keeps its labels as they are.
    if (const canvas::CCompDevice* d = map->GetMapCompFinder().FindDevice(device);
        d && !GetMonitoringState(d).monitoring)
        return;
    // Done before the test for a null label, because the links are marked for bandwidth even when
    // the component of the update is not a label.
    if (!device.empty() && !interfaceName.empty())
        for (canvas::CCompLink* l : LinksOfPort(*map, device, interfaceName)) {
            std::lock_guard lock(m_stateMutex);
            m_states[l].showBandwidth = true;
        }
    if (!label)
        return;
    if (value.empty())
        label->SetVisible(false);
    // A value may hold two parts, split at the first bar: "12|34" gives the value 12 and the alias
    // 34. Without a bar the whole text serves as both, and an unchanged text is not laid out
    // again.
    const auto bar = value.find('|');
    if (bar == std::string::npos) {
        if (value == label->GetValueString() && value == label->GetValueAlias())
            return;
        label->AdjusttoText(value);
        label->SetValueString(value);
        label->SetValueAlias(value);
        return;
    }
    const std::string left = value.substr(0, bar), right = value.substr(bar + 1);
    if (left != label->GetValueString() || left != label->GetValueAlias()) {
        label->AdjusttoText(left);
        label->SetDynamicFont(false);
        label->SetValueString(left);
        label->SetValueAlias(right);
    }
    // Only value type 28 can switch between value and alias; for other types the work is done.
    if (label->GetValueType() != 28)
        return;
    const std::string shownValue = Trimmed(left), alias = Trimmed(right);
    label->SetDynamicFont(false);
    label->SetValueString(shownValue);
    label->SetValueAlias(alias);
    // The label stays on the alias while that has something to say, and "[In]" alone counts as
    // nothing. From the value side, "|[In]" switches to the alias and then hides the label, and a
    // following "5|[In]" switches back and shows 5.
    if (label->IsShowAlias()) {
        if (alias.empty() || alias == "[In]")
            label->SetShowAlias(false);
    } else if (shownValue.empty()) {
        label->SetShowAlias(true);
    }
    const std::string shown = label->IsShowAlias() ? alias : shownValue;
    label->AdjusttoText(shown);
    label->SetVisible(!(shown.empty() || shown == "[In]"));
}

// Returns 0 when another map is shown, otherwise 1, even if there was no label to remove. It takes
// the label lock itself, as does RemoveObjectMonitorLabels.
int CMonitorCmdTarget::RemoveDeviceMonitorLabels(std::uint64_t mapId, const std::string& device) {
    canvas::CNetMap* map = GetNetMap();
    if (!map || map->GetId() != mapId)
        return 0;
    std::lock_guard lock(m_labelLock);
    // Ends monitoring in the state as well as on the map: UpdateLabelValue ignores values for a
    // device on the map whose state is not monitoring.
    SetDeviceStatus(device, -1, false);
    // Only the labels monitoring made: a port label of the workspace has a
    // value type of a monitor label too, and stays.
    for (const auto& c : map->GetComponentList()) {
        // Labels are marked as deleted and stay in the component list, so the list does not change
        // under the loop. Later updates that still name them skip them by that mark. The match
        // goes by device name, with no test of the interface.
        auto* label = dynamic_cast<canvas::CCompPerfLabel*>(c.get());
        if (label && !label->IsDeleted() && label->GetDeviceName() == device &&
            canvas::IsMonitorLabelType(label->GetValueType()))
            label->SetDeleted(true);
    }
    map->InvalidateFinder();
    Repaint();
    return 1;
}

int CMonitorCmdTarget::RemoveObjectMonitorLabels(std::uint64_t mapId, const std::string& device,
                                                 const std::string& interfaceName) {
    canvas::CNetMap* map = GetNetMap();
    if (!map || map->GetId() != mapId)
        return 0;
    std::lock_guard lock(m_labelLock);
    SetInterfaceStatus(device, interfaceName, -1, false);
    // A label can carry the name of the switch or that of its port component, such as "SW1 Gi0/1",
    // so both are accepted below.
    const std::string portName = device + kPortSpaceMark + interfaceName;
    for (const auto& c : map->GetComponentList()) {
        auto* label = dynamic_cast<canvas::CCompPerfLabel*>(c.get());
        if (!label || label->IsDeleted() || label->GetInterfaceName() != interfaceName)
            continue;
        if (label->GetDeviceName() != device && label->GetDeviceName() != portName)
            continue;
        const int type = label->GetValueType();
        // Only the value types made for interfaces go. Those made for a device as a whole, 7 and
        // 8, are left to RemoveDeviceMonitorLabels.
        if (type == 9 || type == 13 || type == 28)
            label->SetDeleted(true);
    }
    map->InvalidateFinder();
    Repaint();
    return 1;
}

void CMonitorCmdTarget::RemoveMonitorLabels(std::uint64_t monitorId) {
    MapOpContext context;
    const canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !map || !m_pView->GetMapOpContext(&context))
        return;
    // The module knows what the monitor (or the map's instant monitor)
    // watched: each interface's labels go, then the device's.
    for (const MonitoredDeviceInfo& device : WatchpaneCenter::Instance()->GetMonitoredDevices(monitorId)) {
        // Each pair brings its own device id, which is used here in place of mgrId. The label lock
        // is not held around these calls, since each takes it for itself.
        for (const auto& [deviceId, interfaceName] : device.interfaces)
            RemoveObjectMonitorLabels(map->GetId(), deviceId, interfaceName);
        RemoveDeviceMonitorLabels(map->GetId(), device.mgrId);
    }
}

} // namespace mapcommands
