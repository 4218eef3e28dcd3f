// What the result pages add to a run: a procedure that writes one summary and
// one detail line, over 1,000 and 4,000 device targets on 4 pool threads,
// once without pages (the floor) and once with them, the pages fed as the
// output pane feeds them (each finished pair handed to one window thread) and
// counted until the last item is on disk.
#include "BenchTargets.h"
#include "corelib/EventDispatcher.h"
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <Python.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using taskrunbench::BenchDevice;
using taskrunbench::EndWatcher;

namespace {

const char* kBody = "import pylib_init\n"
                    "def QVMain(dev:CDevice):\n"
                    "    WriteSumLog('%s: checked' % dev)\n"
                    "    WriteLog('  detail of %s' % dev)\n";

// As the studio's run-log callback: a pair whose logs have all ended goes to
// the window thread (here the bench's own), which adds it to the pages.
class PaneFeed : public IPESWriteLogCallBack {
public:
    IDataFolder* GetDataFolder(const char*) override { return nullptr; }
    bool SaveDeviceIcon(const char*, int) override { return false; }
    void OnWriteLog(PESLogger*, PESLogEntity*) override {}
    void OnLoggerEnd(PESLogger* logger) override {
        PESTaskResult::PairId pair;
        std::vector<PESLogger*> logs = logger->GetOwner()->GetPairLogger(logger, pair);
        for (const PESLogger* l : logs)
            if (!l->IsDone())
                return;
        {
            std::lock_guard lock(m_mutex);
            m_pairs.push_back(std::move(logs));
        }
        m_changed.notify_one();
    }
    void OnTaskEnd(PESTaskResult*) override {}

    // Adds the pairs to the pages until `done` holds and none is left.
    template <class Done> void Serve(PESTaskResult& result, const Done& done) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait_for(lock, std::chrono::microseconds(200), [&] { return !m_pairs.empty(); });
            if (m_pairs.empty()) {
                if (done())
                    return;
                continue;
            }
            std::vector<PESLogger*> logs = std::move(m_pairs.front());
            m_pairs.pop_front();
            lock.unlock();
            result.AddLogItemToHtml(logs);
            lock.lock();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<PESLogger*>> m_pairs;
};

fs::path Root() {
    static const fs::path root = taskrunbench::ScratchRoot("taskrun-pages-bench", TASKRUN_TEMPLATE_DIR);
    return root;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PagesBench {
public:
    PagesBench() {
        Root();
        m_manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        m_task = m_manager->GetRunTask(0);
        m_location.SetAnchorId(2);
        m_location.SetCatalogName(QVPESCatalogName("\\Bench"));
        m_location.SetName(QVPESName("Pages"));
        fs::create_directories(fs::path(m_location.GetFilePath()).parent_path());
        std::ofstream(m_location.GetFilePath()) << kBody;
    }

    // Seconds from Run to the end of the run (with pages: to the last item
    // on disk); 0 when the run or its pages are incomplete.
    double Run(int targets, bool pages) {
        PESTaskResult result;
        PaneFeed feed;
        m_task->ClearAll();
        const fs::path folder = Root() / ("result" + std::to_string(m_round++));
        fs::create_directories(folder);
        result.SetResultPath(folder.string());
        if (pages)
            result.SetCallBack(&feed);
        m_task->SetTaskResult(&result);
        m_task->SetFirstDataFolder("/bench", false);
        m_task->SetSecondDataFolder(false, "", false);
        m_task->SetThreadCount(4);
        m_task->AddRunDecorator(m_location);
        for (int i = 0; i < targets; ++i)
            m_task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
        const int before = m_watcher.ends;
        const auto t0 = Clock::now();
        if (!m_manager->Run(0))
            return 0;
        const auto ended = [&] { return m_watcher.ends != before && !m_manager->IsRunning(); };
        if (pages) {
            feed.Serve(result, ended);
            result.FlushHtml();
        } else {
            while (!ended())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const double s = Seconds(Clock::now() - t0);
        bool complete = result.GetAllLogger().size() == static_cast<size_t>(targets);
        if (pages) {
            const std::string page = ReadFile(result.GetHtmlNameByLocation(m_location, false));
            complete = complete && Count(page, "class=\"item\"") == static_cast<size_t>(targets) &&
                       page.find("</html>") != std::string::npos;
        }
        m_task->SetTaskResult(nullptr);
        m_task->ClearAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
        return complete ? s : 0;
    }

private:
    QVPESRunManager* m_manager;
    QVPESRunTask* m_task;
    QVPESLocation m_location;
    EndWatcher m_watcher;
    int m_round = 0;
};

// The shortest of `times` runs; 0 when one failed.
double Best(int times, const auto& measure) {
    double best = 0;
    for (int i = 0; i < times; ++i) {
        const double s = measure();
        if (s <= 0)
            return 0;
        if (best == 0 || s < best)
            best = s;
    }
    return best;
}

} // namespace

int main() {
    Root();
    scriptobjects::InitializePython();
    int failures = 0;
    {
        PagesBench bench;
        bench.Run(200, true); // makes the pool threads' interpreters
        std::printf("taskrun pages: one summary and one detail line per run, 4 pool threads\n");
        for (int targets : {1000, 4000}) {
            double floor = 0, pages = 0;
            // Alternated, so that a change in the machine's load meets both alike.
            for (int i = 0; i < 3; ++i) {
                const double f = Best(1, [&] { return bench.Run(targets, false); });
                const double p = Best(1, [&] { return bench.Run(targets, true); });
                floor = f > 0 && (floor == 0 || f < floor) ? f : floor;
                pages = p > 0 && (pages == 0 || p < pages) ? p : pages;
                if (f <= 0 || p <= 0)
                    ++failures;
            }
            std::printf("  %5d devices  floor (runs, no pages) %8.1f ms   runs with their pages %8.1f ms\n",
                        targets, floor * 1000, pages * 1000);
            std::printf("  %5d devices  with pages / floor:   %6.2f  (target: at most 2)\n", targets,
                        floor > 0 ? pages / floor : 0);
        }
    }
    if (failures)
        std::printf("  a measurement failed (a run or its pages did not complete)\n");
    QVPyPGlobalSet::Destroy();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return failures;
}
