// How often the output pane reloads the page a run is writing: never sooner
// than a fixed gap after the last reload, and, as pages grow and a reload
// costs more, only after a pause some times that cost, so that reloading
// takes at most a fixed share of the window thread however long the run.
#pragma once

#include <cstdint>

namespace scriptbench {

class OutputPageRefresh {
public:
    // minGapMs: the shortest pause between two reloads; busyShare: a reload
    // of cost C is followed by a pause of at least (busyShare - 1) * C.
    explicit OutputPageRefresh(int64_t minGapMs = 300, int busyShare = 5)
        : m_minGap(minGapMs), m_share(busyShare) {}

    // A reload is wanted at nowMs: how many milliseconds to wait (0: now).
    int64_t Wait(int64_t nowMs) const {
        if (!m_ran)
            return 0;
        const int64_t due = m_lastEnd + Gap();
        return due > nowMs ? due - nowMs : 0;
    }
    // The view is still adding a page read before: the next share waits only
    // for the pause its cost asks, not for the fixed gap.
    int64_t WaitToReadOn(int64_t nowMs) const {
        const int64_t due = m_lastEnd + (m_share - 1) * m_lastCost;
        return m_ran && due > nowMs ? due - nowMs : 0;
    }
    // A reload ran from startMs to endMs.
    void Ran(int64_t startMs, int64_t endMs) {
        m_ran = true;
        m_lastEnd = endMs;
        m_lastCost = endMs > startMs ? endMs - startMs : 0;
    }
    int64_t Gap() const {
        const int64_t paced = (m_share - 1) * m_lastCost;
        return paced > m_minGap ? paced : m_minGap;
    }

private:
    int64_t m_minGap;
    int m_share;
    bool m_ran = false;
    int64_t m_lastEnd = 0;
    int64_t m_lastCost = 0;
};

} // namespace scriptbench
