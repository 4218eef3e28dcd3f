// Status texts from background services, the import of dropped files and
// the drawing program's recent files.
#include "shell/ShellUtils.h"

#include "shell/GuiApp.h"
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"

#include "benchbase/Baseline.h"
#include "devstock/NetworkImport.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/FramePayloads.h"
#include "win32/Messages.h"
#include "win32/Registry.h"

#include <filesystem>

namespace shell {

namespace {

// How long a dropped path may be.
constexpr UINT kDroppedPathMax = 512;

// The drop handle is only read; neither this function nor ImportDroppedFiles releases it.
std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks DragQueryFile for the number of items, not for a path.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[kDroppedPathMax];
        if (DragQueryFile(drop, i, path, kDroppedPathMax) > 0)
            paths.emplace_back(path);
    }
    return paths;
}

} // namespace

// Posts and returns without waiting for the GUI thread. The text is dropped when the application
// is closing or no main window has been registered.
void PostStatusText(const char* text, int value) {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    if (app == nullptr || app->IsClosing())
        return;
    HWND main = MainWindowForRequests();
    if (main == nullptr)
        return;
    // The message is handled after this call returns, when the caller's text may be gone, so a
    // copy travels with it. A null text becomes an empty one. Once posted, the copy belongs to the
    // receiver; if posting fails it is taken back here, or it would leak.
    const uintptr_t copy = MakeFramePayload<TextPayload>(std::string(text != nullptr ? text : ""));
    if (!::PostMessage(main, WM_QV_SERVER_NOTICE, static_cast<WPARAM>(copy), value))
        TakeFramePayload<TextPayload>(copy); // nobody will receive it
}

// The checks run from cheap to lasting: the workspace and the collected files are settled before a
// master page is added, so a drop with nothing to import leaves the map as it was.
void ImportDroppedFiles(HDROP drop) {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr)
        return;
    const std::vector<std::string> paths = DroppedPaths(drop);
    if (paths.empty())
        return;
    GuiCenter* gui = GuiCenter::Instance();
    CBaseline* workspace = CBaseline::Instance();
    // Files go into the open workspace; without one the engineer is asked to
    // open or make one (and nothing is imported).
    if (workspace == nullptr) {
        gui->CheckWorkspaceOpen();
        return;
    }
    std::vector<std::filesystem::path> roots(paths.begin(), paths.end());
    // Dropped items may be folders, so the number of files can differ from the number of roots.
    const std::vector<std::filesystem::path> files = NetworkImport::CollectFiles(roots);
    if (files.empty()) {
        AfxMessageBox("The dropped items hold no files to import.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // With a map open, its page becomes the master page of the imported data.
    CView* mapView = gui->GetActiveTopologyView(true, false);
    // The page must be there before the import runs; if it cannot be added, nothing is imported.
    if (mapView != nullptr && !gui->AddMasterPage())
        return;
    // A single dropped folder is passed on as the base folder. Two folders, or a single file, give
    // an empty path instead.
    const ImportReport report = WorkspaceImport::Run(
        *workspace, files, main->GetWidget(),
        roots.size() == 1 && std::filesystem::is_directory(roots[0]) ? roots[0] : std::filesystem::path());
    if (!report.cancelled)
        gui->RefreshWorkspaceTree();
    // The summary is shown after a cancelled import too, though the tree is not refreshed and the
    // map not saved.
    AfxMessageBox(WorkspaceImport::Summary(report, WorkspaceImport::ReportPath(*workspace)).c_str(),
                  MB_OK | MB_ICONINFORMATION);
    // mapView only records that a map was open before the import; it is not dereferenced, so it
    // need not outlive the run.
    if (mapView != nullptr && !report.cancelled)
        gui->SaveWorkspaceDataToMap(0, 0, true, true);
}

// Appends to files and returns its whole size, earlier entries included: three already there and
// two found give 5.
int GetVisioRecentFiles(std::vector<std::string>& files) {
    static const std::vector<std::string> kVersions = {"14.0", "12.0", "11.0"};
    // Built once, on the first call: LastFile1 to LastFile12.
    static const std::vector<std::string> kEntries = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= 12; ++i)
            names.push_back("LastFile" + std::to_string(i));
        return names;
    }();
    std::vector<std::string> found;
    for (const std::string& version : kVersions) {
        // Versions are tried in the order listed, and the first with a file that still exists ends
        // the search, so lists of two versions are never mixed.
        if (!found.empty())
            break;
        const win32::RegistryProfile key("Software\\Microsoft\\Office\\" + version + "\\Visio");
        for (const std::string& entry : kEntries) {
            const std::string path = key.GetString("Application", entry);
            std::error_code ec;
            // Empty values, paths of 1024 bytes or more and files that no longer exist are passed
            // over; a version with only such entries counts as having none.
            if (!path.empty() && path.size() < 1024 && std::filesystem::exists(path, ec))
                found.push_back(path);
        }
    }
    files.insert(files.end(), found.begin(), found.end());
    return static_cast<int>(files.size());
}

} // namespace shell
