// One map update run over a list of saved maps, on the GUI thread.
#pragma once

#include "mapupdate/UpdateMapData.h"

class CShowDetailProgressInfo;
class CWnd;

#include <string>
#include <vector>

namespace mapupdate {

class MapUpdateTask {
public:
    void SetItems(std::vector<MapUpdateItem> items);
    void SetExport(bool on, std::string folder);
    void SetLogFilePath(std::string path);
    // Runs the update, with the log window when asked. False only when it
    // was refused because a run is under way.
    bool Run(bool showLogWindow);
    // The run itself, with the progress of a window already shown (null: no
    // progress, statuses or stop) and that window as the parent of what the
    // maps ask. Finishes the progress at its end. False when refused.
    bool RunWith(CShowDetailProgressInfo* progress, CWnd* logWindow);
    static bool IsRunning();

private:
    std::vector<MapUpdateItem> m_items;
    bool m_export = false;
    std::string m_exportFolder;
    std::string m_logFilePath;
};

} // namespace mapupdate
