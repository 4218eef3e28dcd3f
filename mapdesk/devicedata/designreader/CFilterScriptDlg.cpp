// The filter-script page: editing, checking and trying a design filter.
#include "devicedata/CFilterScriptDlg.h"

#include "devicedata/CBestPracticeDlg.h"

#include "DesignReaderInput.h"

#include "notepanel/DesignNoteData.h"
#include "remarkscan/DRScriptFile.h"
#include "remarkscan/DesignNoteParser.h"

#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFileDialog.h"
#include "topostore/Topostore.h"

#include <filesystem>

namespace devicedata {

using namespace designreader;
using notepanel::CDesignNoteData;
using remarkscan::DesignNoteParser;
using remarkscan::DRScriptFile;
namespace fs = std::filesystem;

// Edits one filter script, checks its syntax and tries it on a sample configuration. LoadFilter
// fills the editor from the script file of the entry chosen in the manager's tree, and
// m_scriptPath then names the file OnSave writes to. The sample comes from a workspace device or a
// text file, or is typed in, and OnRun applies the script in the editor to it, saved or not. The
// description is kept in a hidden control here but edited on the best-practice page, so OnSave
// asks that page for it.
IMPLEMENT_DYNAMIC(CFilterScriptDlg, CDialog)

BEGIN_MESSAGE_MAP(CFilterScriptDlg, CDialog)
ON_BN_CLICKED(kSave, &CFilterScriptDlg::OnSave)
ON_BN_CLICKED(kCheckSyntax, &CFilterScriptDlg::OnCheckSyntax)
ON_BN_CLICKED(kSelectDevice, &CFilterScriptDlg::OnSelectDevice)
ON_BN_CLICKED(kImportConfig, &CFilterScriptDlg::OnImportConfig)
ON_BN_CLICKED(kRun, &CFilterScriptDlg::OnRun)
END_MESSAGE_MAP()

CFilterScriptDlg::CFilterScriptDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CFilterScriptDlg::BuildLayout() {
    SetWindowText(kManagerTitle);
    SetDialogSize(790, 596);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // ES_WANTRETURN lets Enter start a new line in the editors instead of pressing the default
    // button.
    const DWORD multi =
        child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    m_scriptLabel.Create("Filter script:", child, RECT{0, 0, 390, 16}, this, 6327);
    m_scriptEdit.Create(multi, RECT{0, 18, 390, 340}, this, kScriptEdit);
    m_syntaxLabel.Create("Script syntax check result:", child, RECT{0, 348, 390, 364}, this, 6328);
    m_syntaxEdit.Create(multi | ES_READONLY, RECT{0, 366, 390, 540}, this, kSyntaxEdit);
    m_save.Create("Save", child | WS_TABSTOP, RECT{0, 556, 90, 582}, this, kSave);
    m_check.Create("Check syntax", child | WS_TABSTOP, RECT{96, 556, 206, 582}, this, kCheckSyntax);
    m_run.Create("Run", child | WS_TABSTOP, RECT{212, 556, 302, 582}, this, kRun);
    m_sampleLabel.Create("Sample Config", child, RECT{400, 0, 790, 16}, this);
    m_sampleEdit.Create(multi, RECT{400, 18, 790, 250}, this, kSampleEdit);
    m_selectDevice.Create("Select Device", child | WS_TABSTOP, RECT{400, 256, 510, 282}, this, kSelectDevice);
    m_importConfig.Create("Import Config", child | WS_TABSTOP, RECT{516, 256, 626, 282}, this, kImportConfig);
    m_resultLabel.Create("Config Let", child, RECT{400, 294, 790, 310}, this);
    m_resultEdit.Create(multi | ES_READONLY, RECT{400, 312, 790, 582}, this, kResultEdit);
    // The description travels with the script; the best-practice page edits it.
    m_descriptionLabel.Create("Filter description:", WS_CHILD, RECT{0, 0, 10, 10}, this, 686);
    m_descriptionEdit.Create(WS_CHILD | ES_MULTILINE, RECT{0, 0, 10, 10}, this, 152);
    // The two controls are created without WS_VISIBLE and hidden as well; they carry text and take
    // no part in the layout.
    m_descriptionLabel.ShowWindow(SW_HIDE);
    m_descriptionEdit.ShowWindow(SW_HIDE);
}

void CFilterScriptDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kScriptEdit, m_script);
    // The length check has to follow the exchange of the same field, because a failed check puts
    // the focus back on the control last exchanged. It makes UpdateData return FALSE, which stops
    // OnRun.
    DDV_MaxChars(pDX, m_script, kMaxScript);
    DDX_Text(pDX, kSampleEdit, m_sample);
    DDX_Text(pDX, kResultEdit, m_result);
}

// Reads a control directly, without the exchange and its length check. A control that does not
// exist gives an empty string.
std::string CFilterScriptDlg::TextOf(UINT id) const {
    CString text;
    if (CWnd* w = GetDlgItem(static_cast<int>(id)))
        w->GetWindowText(text);
    return text.GetString();
}

void CFilterScriptDlg::Tell(const char* text) {
    MessageBox(text, kCaption, MB_OK | MB_ICONINFORMATION);
}

void CFilterScriptDlg::ShowSyntax(const std::string& script) {
    // An empty answer from the parser means no errors were found, so kSyntaxOk is shown in its
    // place.
    const std::string errors = DesignNoteParser::checkScriptFile(script);
    m_syntaxEdit.SetWindowText(errors.empty() ? kSyntaxOk : errors.c_str());
}

void CFilterScriptDlg::LoadFilter(bool isFolder, const std::string& notePath) {
    std::error_code ec;
    if (isFolder) {
        // Choosing a folder keeps the script being edited as long as its file still exists, so
        // browsing the tree does not lose the text. If the file has been deleted or renamed, the
        // page is emptied.
        if (!m_scriptPath.empty() && fs::exists(m_scriptPath, ec))
            return;
        m_scriptEdit.SetWindowText("");
        m_descriptionEdit.SetWindowText("");
        m_syntaxEdit.SetWindowText("");
        SetWindowText(kManagerTitle);
        // With the path empty, OnSave refuses until a filter is chosen.
        m_scriptPath.clear();
        return;
    }
    m_scriptPath = CDesignNoteData::GetScriptFileFullPath(notePath);
    const DRScriptFile file(m_scriptPath);
    m_context = file.getContext();
    m_description = file.getDescription();
    // Line ends are converted only for display; m_context keeps the text as the file has it, and
    // the syntax check below uses that.
    m_scriptEdit.SetWindowText(CDesignNoteData::RepleaceCRorLF(m_context).c_str());
    m_descriptionEdit.SetWindowText(CDesignNoteData::RepleaceCRorLF(m_description).c_str());
    // An empty script gets no verdict, since "no errors" would say nothing about it.
    if (m_context.empty())
        m_syntaxEdit.SetWindowText("");
    else
        ShowSyntax(m_context);
    SetWindowText((std::string(kManagerTitle) + " - [" + m_scriptPath + "]").c_str());
}

void CFilterScriptDlg::OnSave() {
    if (m_scriptPath.empty()) {
        Tell(kSelectFilter);
        return;
    }
    const std::string text = TextOf(kScriptEdit);
    if (text.empty()) {
        Tell(kEnterContent);
        return;
    }
    // The shipped filters live in the read-only system folder.
    fs::path inside;
    // The path is resolved before it is compared, and a script outside the user folder is refused.
    // The resolved path is then the one written.
    if (!QVFileSystem::ResolvedInside(CDesignNoteData::UserFolder(), m_scriptPath, inside)) {
        Tell(kSystemFilterReadOnly);
        return;
    }
    // Without a linked best-practice page the description loaded with the script is written back,
    // so saving does not lose it.
    const std::string description = m_pBestPractice ? m_pBestPractice->GetDescriptionText() : m_description;
    DRScriptFile file(inside.string());
    file.setContext(text, false);
    file.setDescription(description, false);
    const bool saved = file.save();
    // The members follow the file only when the save worked; after a failure they still hold what
    // was last loaded or saved.
    if (saved) {
        m_context = text;
        m_description = description;
    }
    // The check runs after the save and does not prevent it, so an unfinished script with errors
    // can be stored.
    ShowSyntax(text);
    Tell(saved ? kSaved : kSaveFailed);
}

void CFilterScriptDlg::OnCheckSyntax() {
    ShowSyntax(TextOf(kScriptEdit));
}

void CFilterScriptDlg::OnSelectDevice() {
    CDRSelectDeviceDlg chooser(this);
    // The host is empty unless a device was confirmed in the chooser.
    if (chooser.DoModal() != IDOK || chooser.GetHost().empty())
        return;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // Both the topology and the workspace files are needed: the first names the configuration
    // file, the second says where it lies.
    QVFileSystem* files = GetCurrBaselineFileSystem();
    if (!topo || !files)
        return;
    const TopoDevice device = topo->GetDevice(chooser.GetHost());
    // Only devices of filter type 1 are accepted, the same test CDRSelectDeviceDlg uses for its
    // list. A device without a configuration file leaves the sample as it is.
    if (!device.isValid() ||
        remarkscan::CDesignNoteHelper::GetDeginFilterTypeByDevType(device.getSubType()) != 1 ||
        device.getConfigFileName().empty())
        return;
    // The workspace names the file; it is read only from the workspace's
    // configuration folder.
    fs::path path;
    if (!QVFileSystem::ResolvedInside(files->GetConfigFileFolder(),
                                      files->GetConfigFileFolder() / device.getConfigFileName(), path))
        return;
    std::string text;
    // The sample is replaced only after a complete read; on failure the old text stays.
    if (remarkscan::ReadWholeFile(path.string(), text))
        m_sampleEdit.SetWindowText(text.c_str());
}

void CFilterScriptDlg::OnImportConfig() {
    // OFN_FILEMUSTEXIST keeps the dialog open until an existing file is named.
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kTextFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::string text;
    if (remarkscan::ReadWholeFile(dialog.GetPathName().GetString(), text))
        m_sampleEdit.SetWindowText(text.c_str());
}

void CFilterScriptDlg::OnRun() {
    // Brings the script, sample and result from the controls into the members; a script longer
    // than kMaxScript ends the run here.
    if (!UpdateData(TRUE))
        return;
    const std::unique_ptr<remarkscan::DesignNoteTree> tree =
        DesignNoteParser::testDesignFilter(m_script.GetString(), m_sample.GetString());
    // Without a tree m_result keeps the text just read from the control, so the earlier result
    // stays on view.
    if (tree) {
        std::string text;
        std::vector<int> lines;
        int count = 0;
        // A tree that cannot be turned into text and one that yields no text are both shown as no
        // match.
        if (!DesignNoteParser::BuildSyntaxStringFromTree(tree.get(), 0, text, lines, count) || text.empty())
            text = kNoMatch;
        m_result = text.c_str();
    }
    UpdateData(FALSE);
}

} // namespace devicedata
