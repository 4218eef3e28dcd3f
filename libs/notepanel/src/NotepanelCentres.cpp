// The centres' operations that the program's configuration windows carry
// out; every other operation stays the stand-in's.
#include "notepanel/NotepanelRegistration.h"

#include "notepanel/CConfigletWnd.h"
#include "notepanel/CDataFolderPairDlg.h"
#include "notepanel/ConfigCompareWindow.h"
#include "notepanel/ConfigViewerWindow.h"
#include "notepanel/ShowResultsWindow.h"

#include "dataport/QVDataFolderManager.h"
#include "mfc/CWinApp.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"

#include <filesystem>
#include <set>

namespace notepanel {
namespace {

// Carries out the operations of two centres by opening the program's own windows and dialogs.
// NotepanelCenterImpl passes configuration requests to the viewer, compare and configlet windows,
// while ShowcmdpanelCenterImpl collects folders and devices into a request for the results window
// or runs the folder pair dialog. Neither class has data members, so calls share nothing through
// them. RegisterCentre has to run before a centre is requested, because it sets the factories that
// hand out these objects.
constexpr const char* kCannotRead = "The configuration file cannot be read.";
constexpr UINT kConfigletId = 4161;

class NotepanelCenterImpl : public NotepanelCenter {
public:
    // Any nonzero live counts as live, and the unnamed number is ignored. The viewer value is
    // handed on, but ConfigViewerWindow::Open leaves that parameter unused.
    bool ShowStoredConfig(const std::string& host, const std::string& path, int live, int,
                          int viewer) override {
        return Show(host, path, live != 0, viewer);
    }
    bool ShowLiveConfig(const std::string& host, const std::string& path, int live, int) override {
        return Show(host, path, live != 0, -1);
    }
    bool ShowConfigCompare(const std::string& left, const std::string& right, const std::string& leftLabel,
                           const std::string& rightLabel) override {
        if (ConfigCompareWindow::Open(left, right, leftLabel, rightLabel) != nullptr)
            return true;
        AfxMessageBox(kCannotRead, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The window starts as a child of zero size without WS_VISIBLE, so it stays unseen until it is
    // sized and shown. If Create fails, the object is deleted here and the caller gets null.
    CWnd* CreateConfigletWindow(CWnd* parent) override {
        auto* window = new CConfigletWnd;
        if (!window->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, kConfigletId)) {
            delete window;
            return nullptr;
        }
        return window;
    }

private:
    // A null window means that a new viewer could not read its file. A viewer already open for the
    // path counts as success even when its reload fails, so no message appears then.
    static bool Show(const std::string& host, const std::string& path, bool live, int viewer) {
        if (ConfigViewerWindow::Open(host, path, live, viewer) != nullptr)
            return true;
        AfxMessageBox(kCannotRead, MB_OK | MB_ICONINFORMATION);
        return false;
    }
};

class ShowcmdpanelCenterImpl : public ShowcmdpanelCenter {
public:
    // The stored results of show commands, from the map's data folder and
    // the workspace's, in the program's own results window.
    bool ShowMapDataResults(void*, const std::vector<std::string>& devices,
                            const std::string& folder) override {
        ShowResultsWindow::Request request;
        // An empty name or something that is not a folder is skipped without a message, and the
        // workspace's results are shown alone. The map's folder is added first, so it precedes the
        // workspace in the request.
        if (!folder.empty() && std::filesystem::is_directory(folder))
            request.folders.push_back({kMapData, folder});
        AddWorkspaceFolder(request);
        request.devices = devices;
        return ShowResults(request);
    }
    bool ShowWorkspaceDeviceResults(void*, const std::vector<std::string>& devices,
                                    const std::string& first) override {
        ShowResultsWindow::Request request;
        AddWorkspaceFolder(request);
        request.devices = devices;
        request.device = first;
        return ShowResults(request);
    }
    bool ShowCommandResult(void*, const std::string& folder, const std::string& device,
                           const std::string& command, const std::string&) override {
        ShowResultsWindow::Request request;
        // Without a folder the workspace's one stands in. Otherwise the last part of the path
        // becomes the label, so "/data/run1" is shown as "run1".
        if (folder.empty())
            AddWorkspaceFolder(request);
        else
            request.folders.push_back({std::filesystem::path(folder).filename().string(), folder});
        if (!device.empty())
            request.devices = {device};
        // An empty device asks for all devices and leaves the device list empty; a named one gives
        // a list of just that device.
        request.allDevices = device.empty();
        request.device = device;
        request.command = command;
        return ShowResults(request);
    }
    int SelectDataFolderPair(CWnd* parent, std::string& first, std::string& second, int, int) override {
        // Choose takes the choice by reference, so a local -1 is passed to keep the compare choice
        // out of the dialog.
        int noChoice = -1;
        return Choose(parent, first, second, noChoice);
    }
    int SelectCompareFolders(CWnd* parent, const std::vector<std::string>&, std::string& first,
                             std::string& second, int& choice) override {
        return Choose(parent, first, second, choice);
    }

private:
    static constexpr const char* kMapData = "Map data";
    static constexpr const char* kWorkspace = "Workspace";
    static constexpr const char* kNoWorkspace = "Open a workspace to see its stored show-command results.";
    // Adds nothing when there is no configuration data folder, so a request may still be without
    // folders when it reaches ShowResults.
    static void AddWorkspaceFolder(ShowResultsWindow::Request& request) {
        if (QVDataFolder* own = QVDataFolderManager::Instance()->GetConfigDataFolder())
            request.folders.push_back({kWorkspace, own->GetPath()});
    }
    static bool ShowResults(const ShowResultsWindow::Request& request) {
        // Only the workspace could have filled the list at this point, as a usable folder from the
        // caller would already be in it; hence the message asks for a workspace.
        if (request.folders.empty()) {
            AfxMessageBox(kNoWorkspace, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        return ShowResultsWindow::Open(request) != nullptr;
    }
    // A choice below 0 shows no compare choice.
    static int Choose(CWnd* parent, std::string& first, std::string& second, int& choice) {
        std::vector<CDataFolderPairDlg::Folder> folders;
        std::set<std::string> seen;
        for (QVDataFolder* folder : QVDataFolderManager::Instance()->GetAllDataFolders()) {
            // A folder reached under two names (a local workspace's baseline
            // is its configuration folder) is offered once.
            if (folder == nullptr)
                continue;
            // Lexical normalising makes "/w/./base" and "/w/base" the same key. The first folder
            // with a key is kept, so its display name is the one offered.
            const std::string key = std::filesystem::path(folder->GetPath()).lexically_normal().string();
            if (seen.insert(key).second)
                folders.push_back({folder->GetDisplayName(), folder->GetPath()});
        }
        // The count is taken after duplicates are dropped: two names for one folder are not enough
        // for a pair.
        if (folders.size() < 2) {
            AfxMessageBox(CDataFolderPairDlg::kNoFolders, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        CDataFolderPairDlg dialog(parent, std::move(folders), first, second);
        if (choice >= 0)
            dialog.ShowCompareChoice(choice);
        // Cancelling returns 0 before the results are copied back; 1 tells the caller that both
        // paths were set from the dialog.
        if (dialog.DoModal() != IDOK)
            return 0;
        first = dialog.FirstPath();
        second = dialog.SecondPath();
        // The guard leaves a negative choice as it was, since the dialog was not asked to show
        // one.
        if (choice >= 0)
            choice = dialog.GetCompareChoice();
        return 1;
    }
};

} // namespace

// The factories build their centre on the first request and return the same static object from
// then on. It lives until the program ends, so whoever receives the pointer must not delete it.
void RegisterCentre() {
    CModhubBase::SetFactoryFor(NotepanelCenter::kModhubKey, ModhubFactory([]() -> CModhubBase* {
                                   static NotepanelCenterImpl centre;
                                   return &centre;
                               }));
    CModhubBase::SetFactoryFor(ShowcmdpanelCenter::kModhubKey, ModhubFactory([]() -> CModhubBase* {
                                   static ShowcmdpanelCenterImpl centre;
                                   return &centre;
                               }));
}

} // namespace notepanel
