// The events and messages a map view answers. Monitors, probes and path
// entities are announced by modules of their own; the view takes what
// concerns its map and leaves the rest to the dispatchers' other listeners.
#include "maps/TopViewNotices.h"

#include "maps/CTopologyView.h"
#include "maps/MapIds.h"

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
        // The deleted path's id is the record's fifth and sixth word.
        std::uint32_t words[6];
        std::memcpy(words, data.pData2, sizeof words);
        const std::uint64_t id = (static_cast<std::uint64_t>(words[5]) << 32) | words[4];
        m_pView->RemovePathComponents(id);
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
