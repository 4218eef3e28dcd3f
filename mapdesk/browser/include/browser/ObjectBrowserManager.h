// The owner of the main window's one object browser and of the event
// subscriber that keeps the browser's trees in step with the workspace.
#pragma once

#include "corelib/EventDispatcher.h"
#include "corelib/QVGuid2.h"

#include <memory>

class ObjectBrowser;

class ObjectBrowserManager {
public:
    // Creates the browser, then the subscriber, and registers it for the
    // nine events the browser follows.
    ObjectBrowserManager();
    // The subscriber leaves the dispatcher before the browser goes.
    ~ObjectBrowserManager();
    ObjectBrowserManager(const ObjectBrowserManager&) = delete;
    ObjectBrowserManager& operator=(const ObjectBrowserManager&) = delete;

    ObjectBrowser* GetObjectBrowser() const { return m_browser.get(); }
    void ResetNetworkBaseGuid();
    void SetNetworkBaseGuid(const QVGuid2& guid);

    class TheSubscriber : public EventSubscriber {
    public:
        explicit TheSubscriber(ObjectBrowserManager& manager) : m_manager(manager) {}
        int OnPublishBefore(PublishData data) override;
        void OnPublishAfter(PublishData data) override;

    private:
        ObjectBrowserManager& m_manager;
    };

private:
    std::unique_ptr<ObjectBrowser> m_browser;
    std::unique_ptr<EventSubscriber> m_subscriber;
};
