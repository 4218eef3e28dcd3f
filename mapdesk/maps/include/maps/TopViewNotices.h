// What reaches one map view from the modules around it: the events of the
// in-process event dispatcher and the messages of the message dispatcher that
// concern its map. Each view owns one of each for as long as it lives.
#pragma once

#include "benchbase/PathletManager.h"
#include "corelib/EventDispatcher.h"
#include "corelib/MessageDispatcher.h"

#include <cstdint>

class CTopologyView;

namespace maps {
// The record a saved path's deletion (event 1284, code 83) carries.
using PathRemovedRecord = ::PathRemovedRecord;
} // namespace maps

class TopEventSubscriber : public EventSubscriber {
public:
    explicit TopEventSubscriber(CTopologyView* view) : m_pView(view) {}
    int OnPublishBefore(PublishData data) override;
    void OnPublishAfter(PublishData data) override;

private:
    CTopologyView* m_pView;
};

class TopMessageReceiver : public MessageReceiver {
public:
    TopMessageReceiver(CTopologyView* view, int id) : MessageReceiver(id), m_pView(view) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CTopologyView* m_pView;
};
