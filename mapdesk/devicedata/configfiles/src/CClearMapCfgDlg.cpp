// Clearing a map's configuration files and copying them into the workspace.
#include "devicedata/CClearMapCfgDlg.h"

#include "devicedata/DeviceConfigClipboard.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CWinApp.h"

#include <filesystem>

namespace devicedata {

// Lists a map's devices with a tick box each and acts on the ticked ones, either removing their
// configuration files from the map or importing them into the workspace. The common base creates
// the controls, fills the rows that MapConfigRows gives for the dialog's Purpose, and collects the
// ticked names. The derived dialogs add their texts through BuildLayout and their action in
// OnClear or OnCopy. The controls have to exist before OnInitDialog adds columns and rows. Without
// a map the list stays empty and both actions return without doing anything.
IMPLEMENT_DYNAMIC(CMapCfgListDlg, CDialog)
IMPLEMENT_DYNAMIC(CClearMapCfgDlg, CMapCfgListDlg)
IMPLEMENT_DYNAMIC(CCopyCfgtoWSDlg, CMapCfgListDlg)

BEGIN_MESSAGE_MAP(CMapCfgListDlg, CDialog)
ON_BN_CLICKED(CMapCfgListDlg::kSelectAll, &CMapCfgListDlg::OnToggleSelectAll)
ON_NOTIFY(NM_CLICK, CMapCfgListDlg::kDeviceList, &CMapCfgListDlg::OnListClick)
END_MESSAGE_MAP()

CMapCfgListDlg::CMapCfgListDlg(UINT templateId, CTopologyBaseView* view, CWnd* pParent)
    : CDialog(templateId, pParent), m_pView(view) {}

// Null when the dialog has no view, so callers test the result. The map is returned non-const
// because clearing changes it.
canvas::CNetMap* CMapCfgListDlg::Map() const {
    return m_pView ? m_pView->GetNetMap() : nullptr;
}

void CMapCfgListDlg::Layout(const char* caption, const char* note, const char* action) {
    SetWindowText(caption);
    SetDialogSize(520, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_list.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 512, 250}, this, kDeviceList);
    m_note.Create(note, child, RECT{8, 258, 512, 300}, this);
    // Starts with the deselect text because OnInitDialog ticks every row.
    m_toggle.Create(kDeselectAllText, child | WS_TABSTOP, RECT{8, 324, 108, 350}, this, kSelectAll);
    m_ok.Create(action, child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{346, 324, 426, 350}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{432, 324, 512, 350}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CMapCfgListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set before the rows are added, since a list shows and keeps ticks only once it has the
    // checkbox style.
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, configclip::kHostColumn, LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, configclip::kInMapColumn, LVCFMT_LEFT, 150);
    if (Purpose() == MapConfigPurpose::Copy)
        m_list.InsertColumn(2, configclip::kInWorkspaceColumn, LVCFMT_LEFT, 150);
    const canvas::CNetMap* map = Map();
    if (!map)
        return TRUE;
    for (const MapConfigRow& row : MapConfigRows(*map, Purpose())) {
        // Appends, which keeps the order of MapConfigRows. The returned index is used for the
        // other cells and the tick of the same row.
        const int i = m_list.InsertItem(m_list.GetItemCount(), row.host.c_str());
        m_list.SetItemText(i, 1, row.mapTime.c_str());
        if (Purpose() == MapConfigPurpose::Copy)
            m_list.SetItemText(i, 2, row.workspaceTime.c_str());
        m_list.SetCheck(i, TRUE);
    }
    return TRUE;
}

void CMapCfgListDlg::OnToggleSelectAll() {
    // Follows its own flag and not the ticks: if some rows were unticked by hand while the button
    // says deselect, a click unticks the rest.
    m_selectAll = !m_selectAll;
    m_toggle.SetWindowText(m_selectAll ? kDeselectAllText : kSelectAllText);
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetCheck(i, m_selectAll);
}

// The names are read back from column 0, so that column must hold the bare host name and nothing
// else.
std::vector<std::string> CMapCfgListDlg::TickedHosts() const {
    std::vector<std::string> hosts;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i))
            hosts.push_back(m_list.GetItemText(i, 0).GetString());
    return hosts;
}

// ---- clearing ---------------------------------------------------------------------------

CClearMapCfgDlg::CClearMapCfgDlg(CTopologyBaseView* view, CWnd* pParent)
    : CMapCfgListDlg(IDD, view, pParent) {}

void CClearMapCfgDlg::BuildLayout() {
    Layout(configclip::kClearCaption, configclip::kClearNote, configclip::kClearButton);
}

void CClearMapCfgDlg::OnClear() {
    canvas::CNetMap* map = Map();
    if (!map)
        return;
    // Checked before the question, so nobody confirms an action that has nothing to work on.
    if (TickedHosts().empty()) {
        AfxMessageBox(kNothingTicked, MB_OK);
        return;
    }
    if (AfxMessageBox(map->IsLock() ? kAskLocked : kAsk, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A file that will not go keeps its row, and the engineer is told.
    std::string failed;
    int i = 0;
    // The index moves on only past rows that stay. With A and B ticked and C not, A goes and B
    // becomes row 0, B goes and C becomes row 0, then C is passed and the loop ends at a count of
    // 1.
    while (i < m_list.GetItemCount()) {
        const std::string host = m_list.GetItemText(i, 0).GetString();
        std::string why;
        if (!m_list.GetCheck(i)) {
            ++i;
        } else if (RemoveMapConfigFile(*map, host, why)) {
            m_list.DeleteItem(i);
        } else {
            failed += host + ": " + why + "\n";
            ++i;
        }
    }
    // The map's remaining files are kept as they are from now on; the lock
    // is part of the map, which therefore has changed.
    map->SetLock(true);
    map->SetModified(true);
    // Opened again only if it was open already, so clearing does not bring up a pane the user had
    // closed.
    if (GuiCenter::Instance()->IsValidateMapPaneOpen())
        GuiCenter::Instance()->OpenValidateMapPane(m_pView, true);
    // The dialog is not closed from here, so rows that failed stay in view and can be tried again.
    if (failed.empty())
        AfxMessageBox(kCleared, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(StrFormat(kNotCleared, failed).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// ---- copying into the workspace ---------------------------------------------------------

CCopyCfgtoWSDlg::CCopyCfgtoWSDlg(CTopologyBaseView* view, CWnd* pParent)
    : CMapCfgListDlg(IDD, view, pParent) {}

void CCopyCfgtoWSDlg::BuildLayout() {
    Layout(configclip::kCopyCaption, configclip::kCopyNote, configclip::kCopyButton);
}

void CCopyCfgtoWSDlg::OnCopy() {
    // Comes before all other checks; a refusal ends the action without a further message from
    // here.
    if (!GuiCenter::Instance()->CheckAdminPassword(5))
        return;
    if (!GetCurrBaselineFileSystem() || !m_pView)
        return;
    const canvas::CNetMap* map = Map();
    if (!map)
        return;
    const std::vector<std::string> hosts = TickedHosts();
    if (hosts.empty()) {
        AfxMessageBox(kNothingTicked, MB_OK);
        return;
    }
    // Every file is checked before the first is imported.
    std::vector<std::string> paths;
    std::string refused;
    // Goes through all hosts even after a refusal, so the message can name every one. With three
    // ticked and one refused, nothing is imported.
    for (const std::string& host : hosts) {
        std::string why;
        const std::filesystem::path file = ContainedMapConfigFile(*map, host, why);
        if (file.empty())
            refused += host + ": " + why + "\n";
        else
            paths.push_back(file.string());
    }
    if (!refused.empty()) {
        AfxMessageBox(StrFormat(kRefused, refused).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string error;
    // On failure the dialog stays open with its ticks, so the import can be repeated.
    if (!ImportConfigFilesToWorkspace(paths, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Reached only after a successful import; the earlier exits leave the dialog open.
    EndDialog(IDOK);
}

} // namespace devicedata
