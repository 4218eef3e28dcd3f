// What the output pane adds to a run: the same procedure over 1,000 and 4,000
// devices on 4 pool threads, once alone (the floor) and once into the real
// Procedure Output Pane offscreen (its catalog and page view, fed by the
// studio's run-log callback and its posted messages) until the pane shows the
// finished result; with the longest stretch the window thread was busy.
#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/PESWriteLogCallBackImp.h"
#include "scriptbench/ScriptbenchIds.h"

#include "BenchTargets.h"
#include "corelib/EventDispatcher.h"
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <Python.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using scriptbench::CProcedureOutputPaneDlg;

using taskrunbench::BenchDevice;
using taskrunbench::EndWatcher;

namespace {

const char* kBody = "import pylib_init\n"
                    "def QVMain(dev:CDevice):\n"
                    "    WriteSumLog('%s: checked' % dev)\n"
                    "    WriteLog('  detail of %s' % dev)\n";

// The window thread's event loop, timed: the longest single event it handled
// (a handler with everything it sent on) is the longest the window froze.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        const auto t0 = Clock::now();
        const bool r = QApplication::notify(receiver, event);
        const auto spent = Clock::now() - t0;
        --m_depth;
        if (spent > m_longest)
            m_longest = spent;
        return r;
    }
    void ResetLongest() { m_longest = {}; }
    Clock::duration Longest() const { return m_longest; }

private:
    int m_depth = 0;
    Clock::duration m_longest{};
};

fs::path Root() {
    static const fs::path root = taskrunbench::ScratchRoot("taskrun-pane-bench", TASKRUN_TEMPLATE_DIR);
    return root;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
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

size_t TreeRows(CProcedureOutputPaneDlg& pane) {
    size_t rows = 0;
    if (auto* tree = pane.GetWidget()->findChild<QTreeWidget*>("OutputCatalogReport"))
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            rows += static_cast<size_t>(tree->topLevelItem(g)->childCount());
    return rows;
}

struct Measure {
    double ms = 0;        // 0: the run, its pane or its pages were incomplete
    double longestMs = 0; // the window thread's longest single event
};

class PaneBench {
public:
    explicit PaneBench(TimedApp& app) : m_app(app) {
        m_manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        m_task = m_manager->GetRunTask(0);
        m_location.SetAnchorId(2);
        m_location.SetCatalogName(QVPESCatalogName("\\Bench"));
        m_location.SetName(QVPESName("Pane"));
        fs::create_directories(fs::path(m_location.GetFilePath()).parent_path());
        std::ofstream(m_location.GetFilePath()) << kBody;
        m_pane.Create(scriptbench::kIddOutputPane, nullptr);
        m_pane.MoveWindow(0, 0, 1000, 500);
        m_pane.ShowWindow(SW_SHOW);
        m_callback.SetWnd(&m_pane);
    }

    // From Run to the end of the run alone (floor), or to the pane showing
    // the finished result with its last page item on disk.
    Measure Run(int targets, bool pane) {
        PESTaskResult result;
        m_task->ClearAll();
        const fs::path folder = Root() / ("result" + std::to_string(m_round++));
        fs::create_directories(folder);
        result.SetResultPath(folder.string());
        result.SetName("bench");
        m_task->SetTaskResult(&result);
        m_task->SetFirstDataFolder("/bench", false);
        m_task->SetSecondDataFolder(false, "", false);
        m_task->SetThreadCount(4);
        m_task->AddRunDecorator(m_location);
        for (int i = 0; i < targets; ++i)
            m_task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
        if (pane) {
            // As the Run Procedure dialog does as a run begins.
            result.SetCallBack(&m_callback);
            m_pane.ShowResult(&result);
        }
        const HWND hwnd = m_pane.GetSafeHwnd();
        const int before = m_watcher.ends;
        m_app.ResetLongest();
        const auto t0 = Clock::now();
        if (!m_manager->Run(0))
            return {};
        const auto done = [&] {
            const bool ended = m_watcher.ends != before && !m_manager->IsRunning();
            return ended && (!pane || (result.GetCallBack() == nullptr &&
                                       scriptbench::ResultLeaseBoard::Instance().Pending(hwnd) == 0 &&
                                       m_pane.ShowsFinishedRun()));
        };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        Measure m{Ms(Clock::now() - t0), Ms(m_app.Longest())};
        bool complete = result.GetAllLogger().size() == static_cast<size_t>(targets);
        if (pane) {
            const std::string page = ReadFile(result.GetHtmlNameByLocation(m_location, false));
            complete = complete && TreeRows(m_pane) == static_cast<size_t>(targets) &&
                       Count(page, "class=\"item\"") == static_cast<size_t>(targets) &&
                       m_pane.ShownPageFile() == result.GetHtmlNameByLocation(m_location, false);
            m_pane.ResetContents();
        }
        m_task->SetTaskResult(nullptr);
        m_task->ClearAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
        return complete ? m : Measure{};
    }

private:
    TimedApp& m_app;
    QVPESRunManager* m_manager;
    QVPESRunTask* m_task;
    QVPESLocation m_location;
    EndWatcher m_watcher;
    CProcedureOutputPaneDlg m_pane;
    scriptbench::PESWriteLogCallBackImp m_callback;
    int m_round = 0;
};

} // namespace

int main(int argc, char** argv) {
    Root();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TimedApp app(argc, argv);
    // Keeps the loop waking while the engine's threads work.
    QTimer tick;
    tick.start(10);
    scriptobjects::InitializePython();
    int failures = 0;
    {
        PaneBench bench(app);
        bench.Run(200, true); // makes the pool threads' interpreters
        std::printf(
            "taskrun pane: one summary and one detail line per run, 4 pool threads, real output pane\n");
        for (int targets : {1000, 4000}) {
            double floor = 0, pane = 0, longest = 0;
            // Alternated, so that a change in the machine's load meets both alike.
            for (int i = 0; i < 3; ++i) {
                const Measure f = bench.Run(targets, false);
                const Measure p = bench.Run(targets, true);
                if (f.ms <= 0 || p.ms <= 0) {
                    ++failures;
                    continue;
                }
                floor = floor == 0 || f.ms < floor ? f.ms : floor;
                if (pane == 0 || p.ms < pane) {
                    pane = p.ms;
                    longest = p.longestMs;
                }
            }
            std::printf("  %5d devices  floor (runs alone) %8.1f ms   runs into the output pane %8.1f ms\n",
                        targets, floor, pane);
            std::printf(
                "  %5d devices  with pane / floor: %6.2f  (target: at most 2)   longest window-thread "
                "event %6.1f ms\n",
                targets, floor > 0 ? pane / floor : 0, longest);
        }
    }
    if (failures)
        std::printf("  a measurement failed (a run, its pane or its pages did not complete)\n");
    QVPyPGlobalSet::Destroy();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return failures;
}
