// Export and Import of the access-settings dialog: the folder, the
// questions around the files and the refill after an import.
#include "discovery/CLiveSettingDlg.h"

#include "discovery/CredentialFiles.h"
#include "discovery/CredentialTexts.h"
#include "discovery/DiscoveryTexts.h"

#include "corelib/QVEnvironment.h"
#include "mfc/CFileDialog.h"

namespace discovery {
namespace {

// The folder the engineer chooses; empty when the chooser was cancelled.
std::string ChooseFolder(CWnd* parent) {
    CFolderPickerDialog picker(nullptr, parent);
    picker.SetTitle(kSelectFolder);
    if (picker.DoModal() != IDOK)
        return {};
    return picker.GetFolderPath().GetString();
}

} // namespace

void CLiveSettingDlg::ExportSettings() {
    if (!m_lists.IsAvailable())
        return;
    const std::string folder = ChooseFolder(this);
    if (folder.empty())
        return;
    CredentialFiles files(*KOMPlus::Instance(), m_local != 0);
    if (files.AnyExists(folder) && MessageBox(kFolderNotEmpty, kFolderQuestionTitle, MB_YESNO) != IDYES)
        return;
    if (MessageBox(kExportHoldsSecrets, kTitleLiveSettings, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
        IDYES)
        return;
    if (!files.Export(folder))
        MessageBox(kExportFailed, kTitleLiveSettings, MB_OK | MB_ICONERROR);
}

void CLiveSettingDlg::ImportSettings() {
    if (!m_lists.IsAvailable() || RefuseWhenOffline())
        return;
    const std::string folder = ChooseFolder(this);
    if (folder.empty())
        return;
    CredentialFiles files(*KOMPlus::Instance(), m_local != 0);
    const std::string problem = files.Import(folder, QVEnvironment::Instance()->IsShareWorkspace());
    if (!problem.empty())
        MessageBox((std::string(kImportRefused) + "\n\n" + problem).c_str(), kTitleLiveSettings,
                   MB_OK | MB_ICONERROR);
    Refill();
}

} // namespace discovery
