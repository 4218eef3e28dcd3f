// In-process publish and subscribe by integer event id, with a veto phase:
// a change is first offered (IsDoable), then announced before (DoBefore) and
// after (DoAfter) it happens. Subscribers run on the publishing thread.
#pragma once

#include <cstdint>
#include <memory>

// What a subscriber is told about one event.
struct PublishData {
    int nPublisherID = 0; // the event id
    int nCode = 0;        // what happened (the event's code)
    void* pSender = nullptr;
    void* pData = nullptr;
    void* pData2 = nullptr; // the further word some publishers pass
};

class EventSubscriber {
public:
    EventSubscriber() = default;
    EventSubscriber(const EventSubscriber&) = delete;
    EventSubscriber& operator=(const EventSubscriber&) = delete;
    // Takes the subscriber off every event it is registered for; waits for a
    // call running on another thread to finish first.
    virtual ~EventSubscriber();
    // Nonzero allows the change; 0 refuses it.
    virtual int IsDoable(PublishData data) { return 1; }
    // Nonzero lets the change go on; 0 refuses it as IsDoable would.
    virtual int OnPublishBefore(PublishData data) { return 1; }
    virtual void OnPublishAfter(PublishData data) {}
    // Called when the dispatcher itself is destroyed while the subscriber is
    // still registered; the subscriber is already unregistered then.
    virtual void PostDestroy() {}
};

class EventDispatcher {
public:
    // The process-wide dispatcher, created on first use.
    static EventDispatcher* Instance();
    // Unregisters everyone (calling their PostDestroy) and frees the dispatcher.
    static bool Destroy();

    // 1 when registered, 0 when the subscriber was already registered for the
    // event (it is then called once) or is null.
    int Register(int eventId, EventSubscriber* subscriber);
    void UnRegister(EventSubscriber* subscriber);
    void UnRegister(int eventId, EventSubscriber* subscriber);
    bool IsRegistered(int eventId, const EventSubscriber* subscriber) const;

    // 0 as soon as one subscriber refuses; nonzero when all allow.
    int IsDoable(int eventId, int code, void* sender, void* data = nullptr, void* data2 = nullptr);
    // Asks every subscriber's IsDoable first; on a refusal nobody is notified
    // and 0 is returned. Otherwise notifies them in turn and returns 0 at the
    // first that refuses in OnPublishBefore (the rest are not told), else nonzero.
    int DoBefore(int eventId, int code, void* sender, void* data = nullptr, void* data2 = nullptr);
    // Returns the number of subscribers notified.
    int DoAfter(int eventId, int code, void* sender, void* data = nullptr, void* data2 = nullptr);

    ~EventDispatcher();

private:
    EventDispatcher();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A publisher bound to one sender, for code that raises several events.
class EventPublisher {
public:
    explicit EventPublisher(void* sender = nullptr) : m_sender(sender) {}
    int IsDoable(int eventId, int code, void* data = nullptr, void* data2 = nullptr) const {
        return EventDispatcher::Instance()->IsDoable(eventId, code, m_sender, data, data2);
    }
    int DoBefore(int eventId, int code, void* data = nullptr, void* data2 = nullptr) const {
        return EventDispatcher::Instance()->DoBefore(eventId, code, m_sender, data, data2);
    }
    int DoAfter(int eventId, int code, void* data = nullptr, void* data2 = nullptr) const {
        return EventDispatcher::Instance()->DoAfter(eventId, code, m_sender, data, data2);
    }

private:
    void* m_sender;
};
