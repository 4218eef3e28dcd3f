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
    // A monitor being removed (1283/83) takes its probe component off the
    // map through the monitor command target; monitors are a module this
    // platform does not have, so no such event is ever published here.
    return 1;
}

void TopEventSubscriber::OnPublishAfter(PublishData data) {
    if (!m_pView)
        return;
    if (data.nPublisherID == maps::kEventPathRemoved && data.nCode == maps::kCodeRemoved && data.pData2) {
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
    if (message != maps::kMsgRemoveDeviceValueLabels || !wParam || !lParam || !m_pView)
        return false;
    const auto* record = reinterpret_cast<const maps::MonitorValueRecord*>(wParam);
    if (record->kind != 5)
        return false;
    const auto mapId = *reinterpret_cast<const std::uint64_t*>(lParam);
    const LRESULT r = m_pView->RemoveDeviceValueLabels(mapId, record->text ? record->text : "",
                                                       record->text2 ? record->text2 : "", record->valueType);
    if (pResult)
        *pResult = r;
    return r != 0;
}
