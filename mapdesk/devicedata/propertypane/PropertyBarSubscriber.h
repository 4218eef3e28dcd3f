// The property pane's event subscriber: clears the pane before the object it
// shows goes away, and shows the page again after the object changed.
#pragma once

#include "devicedata/CPropertyBar.h"

#include "corelib/EventDispatcher.h"

class CPropertyBar::Subscriber : public EventSubscriber {
public:
    explicit Subscriber(CPropertyBar* pane) : m_pane(pane) {}
    ~Subscriber() override;
    // The events the pane follows: paths, deleted devices, path objects, sites.
    void RegisterAll();
    int OnPublishBefore(PublishData data) override;
    void OnPublishAfter(PublishData data) override;

private:
    CPropertyBar* m_pane;
};
