// Clearing a map's configuration files and copying them into the workspace.
#include "devicedata/CClearMapCfgDlg.h"

#include "devicedata/DeviceConfigClipboard.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CWinApp.h"

#include <filesystem>

namespace devicedata {

IMPLEMENT_DYNAMIC(CMapCfgListDlg, CDialog)
IMPLEMENT_DYNAMIC(CClearMapCfgDlg, CMapCfgListDlg)
IMPLEMENT_DYNAMIC(CCopyCfgtoWSDlg, CMapCfgListDlg)

BEGIN_MESSAGE_MAP(CMapCfgListDlg, CDialog)
ON_BN_CLICKED(CMapCfgListDlg::kSelectAll, &CMapCfgListDlg::OnToggleSelectAll)
END_MESSAGE_MAP()

CMapCfgListDlg::CMapCfgListDlg(UINT templateId, CTopologyBaseView* view, CWnd* pParent)
    : CDialog(templateId, pParent), m_pView(view) {}

canvas::CNetMap* CMapCfgListDlg::Map() const {
    return m_pView ? m_pView->GetNetMap() : nullptr;
}

void CMapCfgListDlg::Layout(const char* caption, const char* note, const char* action) {
    SetWindowText(caption);
    SetDialogSize(520, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_list.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 512, 250}, this, kDeviceList);
    m_note.Create(note, child, RECT{8, 258, 512, 300}, this);
    m_toggle.Create(kDeselectAllText, child | WS_TABSTOP, RECT{8, 324, 108, 350}, this, kSelectAll);
    m_ok.Create(action, child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{346, 324, 426, 350}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{432, 324, 512, 350}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CMapCfgListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "Hostname", LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, "In Map", LVCFMT_LEFT, 150);
    if (Purpose() == MapConfigPurpose::Copy)
        m_list.InsertColumn(2, "In Workspace", LVCFMT_LEFT, 150);
    const canvas::CNetMap* map = Map();
    if (!map)
        return TRUE;
    for (const MapConfigRow& row : MapConfigRows(*map, Purpose())) {
        const int i = m_list.InsertItem(m_list.GetItemCount(), row.host.c_str());
        m_list.SetItemText(i, 1, row.mapTime.c_str());
        if (Purpose() == MapConfigPurpose::Copy)
            m_list.SetItemText(i, 2, row.workspaceTime.c_str());
        m_list.SetCheck(i, TRUE);
    }
    return TRUE;
}

void CMapCfgListDlg::OnToggleSelectAll() {
    m_selectAll = !m_selectAll;
    m_toggle.SetWindowText(m_selectAll ? kDeselectAllText : kSelectAllText);
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetCheck(i, m_selectAll);
}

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
    Layout("Clear Map Configuration Files",
           "Note: This operation will remove configuration files attached to the current map. For security "
           "reason, the configuration files in workspace will Not be changed.",
           "Clear");
}

void CClearMapCfgDlg::OnClear() {
    canvas::CNetMap* map = Map();
    if (!map)
        return;
    if (TickedHosts().empty()) {
        AfxMessageBox(kNothingTicked, MB_OK);
        return;
    }
    if (AfxMessageBox(map->IsLock() ? kAskLocked : kAsk, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int i = 0;
    while (i < m_list.GetItemCount()) {
        if (!m_list.GetCheck(i)) {
            ++i;
            continue;
        }
        const std::filesystem::path file = MapConfigFilePath(*map, m_list.GetItemText(i, 0).GetString());
        std::error_code ec;
        if (!file.empty())
            std::filesystem::remove(file, ec); // a file that will not go is left; its row goes all the same
        m_list.DeleteItem(i);
    }
    // The map's remaining files are kept as they are from now on; the lock
    // is part of the map, which therefore has changed.
    map->SetLock(true);
    map->SetModified(true);
    if (GuiCenter::Instance()->IsValidateMapPaneOpen())
        GuiCenter::Instance()->OpenValidateMapPane(m_pView, true);
    AfxMessageBox(kCleared, MB_OK | MB_ICONINFORMATION);
}

// ---- copying into the workspace ---------------------------------------------------------

CCopyCfgtoWSDlg::CCopyCfgtoWSDlg(CTopologyBaseView* view, CWnd* pParent)
    : CMapCfgListDlg(IDD, view, pParent) {}

void CCopyCfgtoWSDlg::BuildLayout() {
    Layout("Copy Configuration Files to Workspace",
           "Note: This operation will use configuration files embedded inside map to overwrite configuration "
           "files in current workspace.",
           "Copy");
}

void CCopyCfgtoWSDlg::OnCopy() {
    if (!GuiCenter::Instance()->CheckAdminPassword(5))
        return;
    if (!GetCurrBaselineFileSystem() || !m_pView)
        return;
    const canvas::CNetMap* map = Map();
    if (!map)
        return;
    std::vector<std::string> paths;
    for (const std::string& host : TickedHosts())
        paths.push_back(MapConfigFilePath(*map, host).string());
    if (paths.empty()) {
        AfxMessageBox(kNothingTicked, MB_OK);
        return;
    }
    std::string error;
    if (!ImportConfigFilesToWorkspace(paths, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

} // namespace devicedata
