// Workspace and baseline GUI (stand-in): the frame hand-over, the busy query
// asked before the workspace windows close and the delayed start-up work.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <vector>

class BenchpanelCenter : public CModhubBase {
    MODHUB_CENTRE(BenchpanelCenter, "BenchpanelCenter", "")
public:
    // The benchmark panes of the workspace module: not available here.
    virtual bool ShowBenchmarkPane() { return outside::TellNotAvailable(kBenchmarks); }
    virtual bool ShowBenchmarkTask(int task, const std::string& name) {
        return outside::TellNotAvailable(kBenchmarks);
    }
    static constexpr const char* kBenchmarks = "Scheduled benchmarks of the workspace";
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("BenchpanelCenter::SetMainFrame"); }
    // True while the workspace pane is busy with work of its own.
    virtual bool IsBusy() { return false; }
    virtual void DelayedOperation() { OUTSIDE_RECORD("BenchpanelCenter::DelayedOperation"); }
    virtual void Synchronise(int how) { OUTSIDE_RECORD("BenchpanelCenter::Synchronise"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BenchpanelCenter::Cleanup"); }
    // Starts the creation of a workspace (configuration files to import, a
    // mode, a name, two flags). The workspace module is missing here.
    virtual bool NewWorkspace(const std::vector<std::string>& files, int mode, const std::string& name, int a,
                              int b) {
        OUTSIDE_RECORD("BenchpanelCenter::NewWorkspace");
        return outside::TellNotAvailable("Creating a workspace from the workspace module");
    }
};
