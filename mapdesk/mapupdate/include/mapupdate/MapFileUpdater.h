// One map of a map update run: opens the package and its pages in hidden
// frames, brings every page up to date with the workspace, saves the pages
// back into the package and zips it, and exports the map when asked. Every
// outcome is a status of the map's row in the log window, never a message
// box.
#pragma once

#include "chartroom/CMapPath.h"

#include <string>
#include <utility>
#include <vector>

class CFrameWnd;
class CTopologyBaseView;
class CShowDetailProgressInfo;
class CWnd;

namespace mapupdate {

class MapFileUpdater {
public:
    MapFileUpdater(std::string path, CShowDetailProgressInfo* progress, int index, bool share,
                   bool exportToVisio, std::string exportFolder);
    ~MapFileUpdater();
    MapFileUpdater(const MapFileUpdater&) = delete;
    MapFileUpdater& operator=(const MapFileUpdater&) = delete;

    // The parent of the share-save check.
    void SetLogDialog(CWnd* dialog) { m_logDialog = dialog; }
    // The whole treatment of the map, ending with its status.
    void Process();
    void CloseFrames();

    // The steps of Process. A failure without a message is a stop.
    bool Open(std::string& message);
    bool UpdateAndSave(std::string& message);
    // 1 done or not asked, 2 refused (the status says why), 0 failed or stopped.
    int ExportToVisio();

    size_t PageCount() const { return m_pages.size(); }

private:
    void SetStatus(const std::string& text);
    bool Stopped();
    bool UpdatePage(size_t page);

    std::vector<std::pair<CFrameWnd*, CTopologyBaseView*>> m_pages;
    std::vector<CFrameWnd*> m_frames;
    chartroom::CMapPath m_mapPath;
    CShowDetailProgressInfo* m_progress;
    std::string m_path;
    bool m_share;
    bool m_exportToVisio;
    std::string m_exportFolder;
    int m_index;
    CWnd* m_logDialog = nullptr;
    // The map is a page file of its own rather than a package.
    bool m_pageFile = false;
};

} // namespace mapupdate
