// Workspace and baseline GUI (stand-in): the frame hand-over, the busy query
// asked before the workspace windows close, the delayed start-up work, and
// what the object browser tells the Workspace pane (the caption of its
// device list, the first index of the browser's own icons).
// Its workspace dialogs (backup, restore, reset, the server workspace list,
// the device chooser) are not on this platform: each says so and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "win32/Messages.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CWnd;

// What a workspace operation works on: flag 1 with no devices is the whole
// workspace.
struct BenchSelection {
    int flag = 1;
    std::vector<std::string> devices;
};

// The Workspace pane as the centre reaches it; the pane registers itself
// while its window lives.
class IBenchWorkspacePane {
public:
    virtual void ShowDeviceListCaption(const std::string& caption) = 0;
    virtual void SetOwnImageBase(int base) = 0;

protected:
    ~IBenchWorkspacePane() = default;
};

class BenchpanelCenter : public CModhubBase {
    MODHUB_CENTRE(BenchpanelCenter, "BenchpanelCenter", "")
public:
    // The pane that shows the browser's trees (null: none, the pane is gone).
    virtual void SetWorkspacePane(IBenchWorkspacePane* pane) { m_pane = pane; }
    IBenchWorkspacePane* GetWorkspacePane() const { return m_pane; }
    // The browser's caption of the device list, shown above it.
    virtual void SetDeviceListCaption(const std::string& caption) {
        OUTSIDE_RECORD("BenchpanelCenter::SetDeviceListCaption " + caption);
        if (m_pane)
            m_pane->ShowDeviceListCaption(caption);
    }
    // The index of the browser's first own icon in the trees' image lists.
    virtual void SetOwnImageBase(int base) {
        OUTSIDE_RECORD("BenchpanelCenter::SetOwnImageBase " + std::to_string(base));
        if (m_pane)
            m_pane->SetOwnImageBase(base);
    }
    // The benchmark panes of the workspace module: not available here.
    virtual bool ShowBenchmarkPane() { return outside::TellNotAvailable(kBenchmarks); }
    // A new design task for a device (name empty: none chosen); the first
    // argument is the caller's 0. The task module is not on this platform.
    virtual bool NewDesignTask(int flags, const std::string& device) {
        OUTSIDE_RECORD("BenchpanelCenter::NewDesignTask " + device);
        return outside::TellNotAvailable(kDesignTasks);
    }
    static constexpr const char* kDesignTasks = "Design tasks";
    virtual bool ShowBenchmarkTask(int task, const std::string& name) {
        return outside::TellNotAvailable(kBenchmarks);
    }
    static constexpr const char* kBenchmarks = "Scheduling benchmarks of the workspace";
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("BenchpanelCenter::SetMainFrame"); }
    // True while the workspace pane is busy with work of its own.
    virtual bool IsBusy() { return false; }
    virtual void DelayedOperation() { OUTSIDE_RECORD("BenchpanelCenter::DelayedOperation"); }
    virtual void Synchronise(int how) { OUTSIDE_RECORD("BenchpanelCenter::Synchronise"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BenchpanelCenter::Cleanup"); }
    // The main window, which runs the workspace commands.
    virtual void SetMainWindow(HWND main) { m_mainWindow = main; }
    // Starts the creation of a workspace (configuration files to import, a
    // mode, a name, two flags): the main window's new-workspace command
    // runs the workspace wizard.
    static constexpr UINT kNewWorkspaceCommand = 33004;
    virtual bool NewWorkspace(const std::vector<std::string>& files, int mode, const std::string& name, int a,
                              int b) {
        OUTSIDE_RECORD("BenchpanelCenter::NewWorkspace");
        return m_mainWindow && ::PostMessage(m_mainWindow, WM_COMMAND, kNewWorkspaceCommand, 0);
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
    // The same check for the devices of a discovery run (its number).
    virtual int CheckUnknownDevicesById(std::intptr_t id, void* owner) {
        OUTSIDE_RECORD("BenchpanelCenter::CheckUnknownDevicesById");
        outside::TellNotAvailable(kUnknownDevices);
        return 0;
    }
    static constexpr const char* kSearchResults = "Opening this kind of search result";
    static constexpr const char* kUnknownDevices = "Checking unknown devices";
    virtual bool BackupWorkspace(const BenchSelection& selection) {
        OUTSIDE_RECORD("BenchpanelCenter::BackupWorkspace");
        return outside::TellNotAvailable(kBackup);
    }
    virtual bool RestoreWorkspace(const BenchSelection& selection) {
        OUTSIDE_RECORD("BenchpanelCenter::RestoreWorkspace");
        return outside::TellNotAvailable(kRestore);
    }
    // Resets the workspace (owner window, flag). A local workspace is reset
    // by Mapdesk itself, which does not do so yet.
    virtual bool ResetWorkspace(void* owner, int flag) {
        OUTSIDE_RECORD("BenchpanelCenter::ResetWorkspace");
        return outside::TellNotYet(kReset);
    }
    // Whether the module can list and open the server's workspaces; asked
    // before the open workspace is closed for another one.
    virtual bool CanOpenWorkspace() { return outside::TellNotAvailable(kOpenWorkspace); }
    // Lets the engineer open a workspace; the text names what was opened.
    virtual bool OpenWorkspace(std::string& opened) {
        OUTSIDE_RECORD("BenchpanelCenter::OpenWorkspace");
        return outside::TellNotAvailable(kOpenWorkspace);
    }
    // Brings the shared workspace up to date with the server (0).
    virtual bool RefreshSharedWorkspace(int how) {
        OUTSIDE_RECORD("BenchpanelCenter::RefreshSharedWorkspace");
        return outside::TellNotAvailable(kRefreshShared);
    }
    // The device chooser (chosen names out, mode, owner window, flag):
    // false when nothing was chosen.
    virtual bool ChooseDevices(std::vector<std::string>& chosen, int mode, CWnd* owner, bool flag) {
        OUTSIDE_RECORD("BenchpanelCenter::ChooseDevices");
        return outside::TellNotAvailable(kChooseDevices);
    }
    // The devices that the workspace's automatic build has added.
    virtual bool GetAutoBuildAddedDevices(std::set<std::string>& devices) {
        return outside::TellNotAvailable(kAutoBuild);
    }
    // The workspace module's own windows of a shared workspace, reached by
    // the frame's commands 32886, 33008, 32952 and 32818: the change log of
    // the workspace, its export to and import from a server package, and the
    // project's schedule. The module is not on this platform.
    virtual bool ShowWorkspaceChangeLog() {
        OUTSIDE_RECORD("BenchpanelCenter::ShowWorkspaceChangeLog");
        return outside::TellNotAvailable(kChangeLog);
    }
    virtual bool ExportWorkspacePackage() {
        OUTSIDE_RECORD("BenchpanelCenter::ExportWorkspacePackage");
        return outside::TellNotAvailable(kPackage);
    }
    virtual bool ImportWorkspacePackage() {
        OUTSIDE_RECORD("BenchpanelCenter::ImportWorkspacePackage");
        return outside::TellNotAvailable(kPackage);
    }
    virtual bool ShowProjectSchedule() {
        OUTSIDE_RECORD("BenchpanelCenter::ShowProjectSchedule");
        return outside::TellNotAvailable(kSchedule);
    }
    static constexpr const char* kChangeLog = "The change log of a shared workspace";
    static constexpr const char* kPackage = "Exchanging workspace packages with the server";
    static constexpr const char* kSchedule = "The schedule of the workspace's project";
    static constexpr const char* kAutoBuild = "Building the workspace automatically";
    static constexpr const char* kBackup = "Backing up the workspace";
    static constexpr const char* kRestore = "Restoring the workspace from its backup";
    static constexpr const char* kReset = "Resetting the workspace";
    static constexpr const char* kOpenWorkspace = "Opening a workspace of the server";
    static constexpr const char* kRefreshShared = "Refreshing the shared workspace";
    static constexpr const char* kChooseDevices = "Choosing workspace devices";

private:
    HWND m_mainWindow = nullptr;
    IBenchWorkspacePane* m_pane = nullptr;
};
