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
    // Opens a search result of the workspace module's kinds (its text and
    // item type): the module is missing here.
    virtual bool OpenSearchResult(const std::string& text, int itemType) {
        OUTSIDE_RECORD("BenchpanelCenter::OpenSearchResult " + text);
        return outside::TellNotAvailable(kSearchResults);
    }
    // Checks the devices that had no access settings (a text naming them, the
    // owner window); 1 when the workspace tree changed. Needs discovery,
    // which is missing here.
    virtual int CheckUnknownDevices(const std::string& text, void* owner) {
        OUTSIDE_RECORD("BenchpanelCenter::CheckUnknownDevices " + text);
        outside::TellNotAvailable(kUnknownDevices);
        return 0;
    }
    static constexpr const char* kSearchResults = "Opening this kind of search result";
    static constexpr const char* kUnknownDevices = "Checking unknown devices";
};
