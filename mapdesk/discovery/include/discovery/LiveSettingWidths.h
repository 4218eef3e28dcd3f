// The column widths of the access-settings list, remembered for the life of
// the process: one list per credential kind, with logins and jumpboxes
// apart for the local CLI mode (seven in all). A dialog takes the widths of
// the shown kind when it fills its columns and hands the present widths
// back before every refill that follows an engineer's action.
#pragma once

#include <vector>

namespace discovery {

class LiveSettingWidths {
public:
    // The remembered widths of a kind and mode; the defaults when nothing
    // was remembered, or when what was no longer fits the columns.
    static std::vector<int> Get(int kind, bool local, const std::vector<int>& defaults);
    // Replaces the remembered widths; an empty list (no columns) keeps them.
    static void Save(int kind, bool local, const std::vector<int>& widths);
    // Forgets every remembered width (a new process starts this way).
    static void Forget();
};

} // namespace discovery
