// The events and messages a map view answers. Monitors, probes and path
// entities are announced by modules of their own; the view takes what
// concerns its map and leaves the rest to the dispatchers' other listeners.
#include "maps/TopViewNotices.h"

#include "maps/CTopologyView.h"
#include "maps/MapIds.h"

#include "benchbase/PathletManager.h"

#include <cstdint>
#include <cstring>

int TopEventSubscriber::OnPublishBefore(PublishData) {
    return 1;
}

void TopEventSubscriber::OnPublishAfter(PublishData data) {
    if (!m_pView)
        return;
    if (data.nPublisherID == maps::kEventMonitorRemoved && data.nCode == maps::kCodeRemoved && data.pData2) {
        // A monitor document was deleted: its component leaves the map.
        maps::PathRemovedRecord record;
        std::memcpy(&record, data.pData2, sizeof record);
        m_pView->RemoveMonitorComponentOf((static_cast<std::uint64_t>(record.idHigh) << 32) | record.idLow);
    } else if (data.nPublisherID == maps::kEventPathRemoved && data.nCode == maps::kCodeRemoved &&
               data.pData2) {
        maps::PathRemovedRecord record;
        std::memcpy(&record, data.pData2, sizeof record);
        m_pView->RemovePathComponents((static_cast<std::uint64_t>(record.idHigh) << 32) | record.idLow);
    } else if (data.nPublisherID == maps::kEventPathEntity && data.nCode == maps::kCodePathChanged &&
               data.pData) {
        // A saved path of the workspace changed (its name among the rest).
        const auto* entity = static_cast<const PathletEntity*>(data.pData);
        m_pView->RefreshPathComponentName(entity->GetGuid().GetValue());
    }
}

bool TopMessageReceiver::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const bool monitorLabels =
        message == maps::kMsgRemoveDeviceMonitorLabels || message == maps::kMsgRemoveObjectMonitorLabels;
    if ((!monitorLabels && message != maps::kMsgRemoveDeviceValueLabels) || !wParam || !lParam || !m_pView)
        return false;
    const auto* record = reinterpret_cast<const maps::MonitorValueRecord*>(wParam);
    if (record->kind != 5)
        return false;
    const auto mapId = *reinterpret_cast<const std::uint64_t*>(lParam);
    if (monitorLabels) {
        // Monitoring of a device (its name) or an interface (device, port) ended.
        const LRESULT r = m_pView->RemoveMonitorLabelsOf(message, mapId, record->text ? record->text : "",
                                                         record->text2 ? record->text2 : "");
        if (pResult)
            *pResult = r;
        return r != 0;
    }
    const LRESULT r = m_pView->RemoveDeviceValueLabels(mapId, record->text ? record->text : "",
                                                       record->text2 ? record->text2 : "", record->valueType);
    if (pResult)
        *pResult = r;
    return r != 0;
}
