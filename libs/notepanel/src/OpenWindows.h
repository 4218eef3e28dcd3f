// The registry of open windows that a configuration window keeps by its
// files: one window a key, forgotten when it goes.
#pragma once

#include <QPointer>

#include <map>
#include <vector>

namespace notepanel {

template <class Key, class Window>
std::vector<Window*> Living(const std::map<Key, QPointer<Window>>& windows) {
    std::vector<Window*> out;
    for (const auto& [key, window] : windows)
        if (window)
            out.push_back(window.data());
    return out;
}

// Drops the window (and any entry whose window went already).
template <class Key, class Window> void Forget(std::map<Key, QPointer<Window>>& windows, const Window* gone) {
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->second.isNull() || it->second.data() == gone)
            it = windows.erase(it);
        else
            ++it;
    }
}

} // namespace notepanel
