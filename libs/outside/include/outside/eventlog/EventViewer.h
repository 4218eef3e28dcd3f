// The event log's viewer registry (stand-in): the program registers its
// event-log hook under a name and detaches it at close.
#pragma once

#include <string>

namespace QV_Event {

class EventViewer {
public:
    virtual ~EventViewer();
    // The window the viewer reports into (the main frame), may be null.
    virtual void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }

    static bool Register(const std::string& name, EventViewer* viewer);
    static void Unregister(EventViewer* viewer);
    static EventViewer* Find(const std::string& name);

private:
    void* m_owner = nullptr;
};

} // namespace QV_Event
