// The scheduled map update: a timer thread that checks once a second
// whether the schedule is due and asks the main window to run it.
#pragma once

#include "mapupdate/UpdateMapData.h"

namespace mapupdate {

class RunScheduleUpdateMap {
public:
    static RunScheduleUpdateMap* Instance();
    static void Release();

    void Start();
    void Stop();
    void GetData(CScheduleUpdateMapData& out) const;
    void SetData(const CScheduleUpdateMapData& data);
    // Runs the scheduled update now (message 1187).
    void RunUpdate();
    bool IsChecking() const;
    // Told by a run at its end: a scheduled run that waited is asked again.
    void RunEnded();
};

} // namespace mapupdate
