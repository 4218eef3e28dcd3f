// One map update run over a list of saved maps, on the GUI thread.
#include "mapupdate/MapUpdateTask.h"

#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapFileUpdater.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateRules.h"
#include "mapupdate/RunScheduleUpdateMap.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "widgetry/CShowProgressInfo.h"

namespace mapupdate {

namespace {

bool g_running = false;

// One run under way: refuses a second one, keeps the main window disabled
// while it lasts, and on every way out (a stop, a failure, an exception)
// finishes the progress, gives the main window back and tells the schedule.
class RunGuard {
public:
    RunGuard() {
        g_running = true;
        m_main = AfxGetMainWnd();
        if (m_main && m_main->GetSafeHwnd()) {
            m_wasEnabled = m_main->IsWindowEnabled();
            m_main->EnableWindow(FALSE);
        }
    }
    ~RunGuard() {
        if (m_progress) {
            m_progress->SetPos(m_range);
            m_progress->SetText(text::kLogOfMapUpdate);
            m_progress->Finish();
        }
        if (m_main && m_main->GetSafeHwnd() && m_wasEnabled)
            m_main->EnableWindow(TRUE);
        g_running = false;
        // A scheduled run that waited for this one is asked again.
        RunScheduleUpdateMap::Instance()->RunEnded();
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    void FinishAtEnd(CShowDetailProgressInfo* progress, int range) {
        m_progress = progress;
        m_range = range;
    }

private:
    CWnd* m_main = nullptr;
    bool m_wasEnabled = false;
    CShowDetailProgressInfo* m_progress = nullptr;
    int m_range = 0;
};

} // namespace

void MapUpdateTask::SetItems(std::vector<MapUpdateItem> items) {
    m_items = std::move(items);
}

void MapUpdateTask::SetExport(bool on, std::string folder) {
    m_export = on;
    m_exportFolder = std::move(folder);
}

void MapUpdateTask::SetLogFilePath(std::string path) {
    m_logFilePath = std::move(path);
}

bool MapUpdateTask::IsRunning() {
    return g_running;
}

bool MapUpdateTask::Run(bool showLogWindow) {
    if (m_items.empty())
        return true;
    if (g_running)
        return false;
    CDlgUpdateMapLog* window = showLogWindow ? CreateUpdateMapLog(m_items, m_logFilePath) : nullptr;
    if (window)
        window->ShowStop(true);
    return RunWith(window, window);
}

bool MapUpdateTask::RunWith(CShowDetailProgressInfo* progress, CWnd* logWindow) {
    if (m_items.empty())
        return true;
    if (g_running)
        return false;
    RunGuard guard;
    const int range = RunRange(m_items.size());
    guard.FinishAtEnd(progress, range);
    if (progress) {
        progress->SetRange(range);
        progress->SetText(text::kLogOfMapUpdate);
        if (progress->IsCancelled())
            return true;
        progress->SetPos(10);
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (progress && progress->IsCancelled())
            break;
        MapFileUpdater updater(m_items[i].path, progress, static_cast<int>(i), m_items[i].share, m_export,
                               m_exportFolder);
        updater.SetLogDialog(logWindow);
        updater.Process();
        if (progress)
            progress->SetPos(PositionAfterMap(i));
    }
    return true;
}

} // namespace mapupdate
