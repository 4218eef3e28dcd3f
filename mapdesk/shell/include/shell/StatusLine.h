// What the main frame's status line shows, apart from the panes themselves:
// the progress of running operations (a busy count that several operations
// share), the connection-state text and the date text.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace shell {

inline constexpr int kProgressSteps = 14;

// Position of the progress bar for done of total, in 0..14. A total of 0 or
// less has no position to show and gives 0.
int ProgressPosition(int done, int total);

// The busy count of operations with progress. It never goes below zero: an
// end without a start (or a second end) leaves it at zero.
class ProgressCounter {
public:
    // An operation starts; true when it is the first one (the animation starts).
    bool Begin() { return ++m_busy == 1; }
    // An operation ends; true when none runs any more (the animation stops).
    bool End() {
        if (m_busy > 0)
            --m_busy;
        return m_busy == 0;
    }
    int Busy() const { return m_busy; }

private:
    int m_busy = 0;
};

// The widths of the status panes for a status bar W pixels wide: the date
// pane 150, the connection pane R / 3 and the four others R / 6 each, with
// R = W less the smaller of W and 450.
struct StatusPaneWidths {
    int date = 150;
    int connection = 0;
    int other = 0; // panes 156, 157, 158 and 159
};
StatusPaneWidths StatusPaneWidthsFor(int width);
// The status text pane (156) is as wide as its text needs, never narrower
// than its share; the room it needs beyond that comes out of the connection
// pane and pane 158, which keep what their own texts need. Widths are in
// pixels; the panes get room for their frames, and `layoutRoom` is what the
// bar itself takes besides its panes (the gaps between them, the size grip).
struct StatusTextWidths {
    int text = 0;
    int connection = 0;
    int spare = 0; // pane 158
};
StatusTextWidths StatusTextPaneWidths(int textWidth, int connectionTextWidth, int spareTextWidth,
                                      int barWidth, int layoutRoom = 0);

// How the synchronisation pane of a shared workspace shows a state (0 to 5).
struct SyncStateLook {
    const char* label; // state 0: "Idle" the first time, "In Sync" later
    unsigned icon;
    int width;
    const char* tooltip;
};
// The look of a state; null for a state outside 0 to 5.
const SyncStateLook* SyncStateLookOf(int state, bool firstIdle);

struct ConnectionPane {
    std::optional<std::string> text; // empty: the pane keeps its text
    bool appliance = false;          // the pane shows the server address
};

// State 0 and 2 online (0 says so only when not offline), 1 the server
// address, 3 (no session now) the server address without the appliance flag.
// At most 255 characters.
ConnectionPane ConnectionPaneFor(int state, bool offline, const std::string& serverAddress);

// "%a %b %d, %Y" of the given local time.
std::string DatePaneText(std::time_t when);

} // namespace shell
