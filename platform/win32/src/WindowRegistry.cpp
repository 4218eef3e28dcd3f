// The live-window table. It is read from worker threads (PostMessage), so it
// is guarded; targets themselves are only touched on their own thread.
#include "win32/WindowRegistry.h"

#include "win32/Messages.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace win32 {
namespace {

struct Entry {
    MessageTarget* target = nullptr;
    WindowDispatcher* dispatcher = nullptr;
};

std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<HWND, Entry>& Table() {
    static std::unordered_map<HWND, Entry> t;
    return t;
}
std::atomic<std::uintptr_t> nextHandle{0x10000};

} // namespace

HWND RegisterWindow(MessageTarget* target) {
    if (target == nullptr)
        return nullptr;
    // Handles are even numbers that are never reused in a process.
    HWND h = reinterpret_cast<HWND>(nextHandle.fetch_add(4));
    WindowDispatcher* d = WindowDispatcher::ForCurrentThread();
    std::lock_guard lock(TableMutex());
    Table()[h] = Entry{target, d};
    return h;
}

void UnregisterWindow(HWND hWnd) {
    WindowDispatcher* d = nullptr;
    {
        std::lock_guard lock(TableMutex());
        auto it = Table().find(hWnd);
        if (it == Table().end())
            return;
        d = it->second.dispatcher;
        Table().erase(it);
    }
    if (d != nullptr)
        d->StopTimersOf(hWnd);
}

MessageTarget* LookupWindow(HWND hWnd) {
    std::lock_guard lock(TableMutex());
    auto it = Table().find(hWnd);
    return it == Table().end() ? nullptr : it->second.target;
}

WindowDispatcher* DispatcherOf(HWND hWnd) {
    std::lock_guard lock(TableMutex());
    auto it = Table().find(hWnd);
    return it == Table().end() ? nullptr : it->second.dispatcher;
}

HWND HandleFromWidget(const QWidget* w) {
    if (w == nullptr)
        return nullptr;
    std::lock_guard lock(TableMutex());
    for (const auto& [h, e] : Table()) {
        if (e.target->TargetWidget() == w)
            return h;
    }
    return nullptr;
}

} // namespace win32

BOOL IsWindow(HWND hWnd) {
    return win32::LookupWindow(hWnd) != nullptr ? TRUE : FALSE;
}
