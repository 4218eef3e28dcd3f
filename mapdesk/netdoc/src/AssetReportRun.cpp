// The asset report as the engineer runs it: the folder, the checks on the
// files already there, the progress dialog over the worker, and the answer.
#include "netdoc/AssetReport.h"

#include "netdoc/AssetReportProgress.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "corelib/QVEnvironment.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"
#include "win32/Shell.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace netdoc {

namespace fs = std::filesystem;

namespace {

const char* const kReportNames[] = {kAssetDeviceFile, kAssetInterfaceFile, kAssetSwitchPortFile};

// Without a parent the application's main window owns the message box; if there is none either,
// the box has no owner.
HWND OwnerOf(CWnd* parent) {
    if (!parent)
        parent = AfxGetMainWnd();
    return parent ? parent->GetSafeHwnd() : nullptr;
}

// The folder whose stored configurations and show output the report reads.
std::shared_ptr<const QVDataFolder> StoredData() {
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* folder = QVEnvironment::Instance()->IsShareWorkspace() ? manager->GetBaselineDataFolder()
                                                                         : manager->GetConfigDataFolder();
    // The folder object is copied, so the worker reads through an object of its own and not
    // through the manager's pointer.
    return folder ? std::make_shared<const QVDataFolder>(*folder) : nullptr;
}

} // namespace

// A file that exists but cannot be opened for update counts as open, for example one that a
// spreadsheet program holds. Missing files are passed over. The message is shown once, after the
// loop, whichever file was the first to fail.
bool AssetReportWriter::AreFilesOpen(CWnd* parent, const std::string& folder) {
    bool locked = false;
    for (const char* name : kReportNames) {
        const std::string path = ReportPath(folder, name);
        // With an error code, exists reports trouble by returning false and does not throw.
        std::error_code ec;
        if (!fs::exists(path, ec))
            continue;
        // Opened for update, which neither truncates nor changes it.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        if (!file) {
            locked = true;
            break;
        }
        std::fclose(file);
    }
    if (locked)
        ::MessageBox(OwnerOf(parent), kAssetFilesOpen, kAssetWarning, MB_OK | MB_ICONINFORMATION);
    return locked;
}

// The first report file found asks the one question that covers the whole report. With none
// present the answer is true and no box appears.
bool AssetReportWriter::ConfirmOverwrite(CWnd* parent, const std::string& folder) {
    for (const char* name : kReportNames) {
        std::error_code ec;
        if (fs::exists(ReportPath(folder, name), ec))
            return ::MessageBox(OwnerOf(parent), kAssetExists, kAssetWarning, MB_YESNO | MB_ICONQUESTION) ==
                   IDYES;
    }
    return true;
}

// Everything that needs an answer from the engineer comes before the worker starts. The worker
// writes staging files only, and these get their final names here, once the dialog has closed
// without a cancel or a failure.
void AssetReportWriter::Run(CWnd* parent) {
    if (GuiCenter::Instance()->ShowAddDeviceTip(true)) {
        AfxMessageBox(kAssetNoDevice, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_failed = 0;
    m_failedFiles.clear();
    // This shared pointer is also placed in the context, so the topology stays alive for the whole
    // run even if the workspace changes its current one.
    std::shared_ptr<GlobalDevstock> topology = GetCurrentGlobalDevstockShared();
    if (!topology || !QVRoot::Instance()->GetCurrentBaseline())
        return;

    CFolderPickerDialog picker(LastFolder().c_str(), parent);
    picker.SetTitle(kAssetSelectFolder);
    if (picker.DoModal() != IDOK)
        return;
    const std::string folder = picker.GetFolderPath().GetString();
    if (folder.empty())
        return;
    // Remembered before the checks, so the picker starts here next time even if the engineer then
    // declines to overwrite.
    LastFolder() = folder;
    if (AreFilesOpen(parent, folder) || !ConfirmOverwrite(parent, folder))
        return;

    CThreadProgressDlg progress(parent);
    int devices = 0;
    // One step per device, over the same main types that BuildFiles walks. Types with 10, 4 and 0
    // devices give a range of 14.
    for (int type : DeviceType::GetMainTypesOfNetworkDevices())
        devices += static_cast<int>(topology->GetDevicesOfType(type).size());
    progress.AddStepRange(devices);
    // The context and the dialog live on this stack frame and the worker gets plain pointers to
    // them, so the worker must have ended before this function returns.
    AssetReportContext context;
    context.folder = folder;
    context.stop = progress.StopFlag();
    context.writer = this;
    context.progress = &progress;
    context.topology = topology;
    context.data = StoredData();
    progress.SetCaption(kAssetBuilding);
    progress.SetStartProc(&AssetReportWriter::ThreadProc, &context);
    progress.DoModal();
    // Tested before the result, because a cancel may arrive when the files are already complete;
    // DiscardFiles has nothing left to do if the worker has discarded them itself.
    if (progress.IsCancelled()) {
        DiscardFiles();
        return;
    }
    // The order matters: CommitFiles is not tried after a failed build. A failure inside it adds
    // its path to m_failedFiles, which is why the path is read afterwards.
    if (Failed() || !CommitFiles()) {
        const std::string path = m_failedFiles.empty() ? folder : m_failedFiles.front();
        ::MessageBox(OwnerOf(parent), (kAssetWriteFailed + path + ".").c_str(), kAssetWarning,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    if (AfxMessageBox(kAssetOpenFolder, MB_YESNO | MB_ICONQUESTION) == IDYES)
        win32::ShellExecuteArgs("open", folder, {});
}

} // namespace netdoc
