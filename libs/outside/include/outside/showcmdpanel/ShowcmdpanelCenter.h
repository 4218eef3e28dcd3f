// Show-command results (stand-in): their table template and result windows.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <vector>

class CWnd;

class ShowcmdpanelCenter : public CModhubBase {
    MODHUB_CENTRE(ShowcmdpanelCenter, "ShowcmdpanelCenter", "")
public:
    // The show-command panes of live devices: not available here.
    virtual bool ShowCommandPane(const std::string& device) {
        return outside::TellNotAvailable(kShowCommands);
    }
    virtual bool ShowCommandWindow(CWnd* frame, const std::string& a, const std::string& b,
                                   const std::string& c, const std::string& d) {
        return outside::TellNotAvailable(kShowCommands);
    }
    // The current show-command data set (empty: none) and showing one.
    virtual std::string GetCurrentDataSet() { return {}; }
    virtual bool ShowDataSet(const std::string& name) { return outside::TellNotAvailable(kShowCommands); }
    // Whether the data set is shown now: never here.
    virtual bool IsDataSetShown(const std::string& name) { return false; }
    static constexpr const char* kShowCommands = "Running show commands on live devices";
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    // The show-command outputs of a map's devices (the map view, the
    // devices' names sorted, the map's data folder or an empty text): the
    // outputs window is this module's, which is not on this platform.
    virtual bool ShowMapDataResults(void* view, const std::vector<std::string>& devices,
                                    const std::string& folder) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ShowMapDataResults " + std::to_string(devices.size()));
        return outside::TellDeviceCommandNotAvailable(34153);
    }
    // The stored show-command outputs of the map's devices that the workspace
    // knows (the map view, the names, the first name or an empty text).
    virtual bool ShowWorkspaceDeviceResults(void* view, const std::vector<std::string>& devices,
                                            const std::string& first) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ShowWorkspaceDeviceResults " + std::to_string(devices.size()));
        return outside::TellDeviceCommandNotAvailable(34153);
    }
    // The stored result of a show command (the map view, the data folder
    // or an empty text for the workspace's, the device or an empty text for
    // all, the command or an empty text for all, when it ran).
    virtual bool ShowCommandResult(void* view, const std::string& folder, const std::string& device,
                                   const std::string& command, const std::string& time) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ShowCommandResult " + device);
        return outside::TellDeviceCommandNotAvailable(34153);
    }
    // The stored show-command outputs of a group's devices (the owner
    // window, the names): the outputs window is this module's.
    virtual bool ViewShowCommandOutputs(CWnd* owner, const std::vector<std::string>& devices) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ViewShowCommandOutputs " + std::to_string(devices.size()));
        return outside::TellDeviceCommandNotAvailable(34153);
    }
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("ShowcmdpanelCenter::CreateDocTemplates"); }
    virtual void Cleanup() { OUTSIDE_RECORD("ShowcmdpanelCenter::Cleanup"); }
    // Shows the result of a show command run on a live device: not available here.
    virtual bool ShowResult(void* frame, const std::string& name, const std::string& host,
                            const std::string& third, const std::string& fourth) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ShowResult");
        return outside::TellNotAvailable(kShowCommandResults);
    }
    static constexpr const char* kShowCommandResults = "Reading show-command results from live devices";
    // The chooser of two data folders (parent, first path in and out, second
    // path out, 0, 1): non-zero when the engineer confirmed two folders. The
    // program's Notepanel library registers the real chooser.
    virtual int SelectDataFolderPair(CWnd* parent, std::string& first, std::string& second, int flags,
                                     int mode) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::SelectDataFolderPair " + first);
        outside::TellNotYet(kChooseFolders);
        return 0;
    }
    // The chooser of the two data folders of a comparison (parent, the
    // devices compared, first and second path out, the choice word in and
    // out: bit 1 route tables, bit 2 configurations): non-zero when the
    // engineer confirmed. The program's Notepanel library registers the
    // real chooser.
    virtual int SelectCompareFolders(CWnd* parent, const std::vector<std::string>& names, std::string& first,
                                     std::string& second, int& choice) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::SelectCompareFolders");
        outside::TellNotYet(kChooseFolders);
        return 0;
    }
    // The show-command data window (owner, flag, data-set name).
    virtual bool ShowCommandData(void* owner, int flag, const std::string& dataSet) {
        OUTSIDE_RECORD("ShowcmdpanelCenter::ShowCommandData");
        return outside::TellNotAvailable(kShowCommandData);
    }
    static constexpr const char* kChooseFolders = "Choosing two data folders";
    static constexpr const char* kShowCommandData = "Show-command data of devices";
};
