// The map element difference dialog: one row per difference of the device,
// in element order, as the map's comparison with the workspace found them.
#include "mapfiles/CMapElementDeffDlg.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"

IMPLEMENT_DYNAMIC(CMapElementDeffDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapElementDeffDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMapElementDeffDlg::CMapElementDeffDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMapElementDeffDlg::BuildLayout() {
    SetDialogSize(520, 300);
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{2, 2, 518, 262}, this,
                    kReport);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{436, 268, 514, 294}, this, IDOK);
}

BOOL CMapElementDeffDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString title;
    title.Format("Map Element Difference (%s)", m_strDevice.c_str());
    SetWindowText(title);
    for (const char* caption : {"Element Type", "Data", "In Map", "In Workspace"})
        m_report.InsertColumn(m_report.GetColumnCount(), caption, LVCFMT_LEFT, 120);
    m_report.DeleteAllItems();
    canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    if (map != nullptr) {
        const auto& diffs = map->GetMapWorkspaceDiffs();
        const auto it = diffs.find(m_strDevice);
        if (it != diffs.end()) {
            for (const auto& [element, rows] : it->second.rows) {
                for (const auto& row : rows) {
                    const int i = m_report.InsertItem(m_report.GetItemCount(), row[0].c_str());
                    for (int c = 1; c < 4; ++c)
                        m_report.SetItemText(i, c, row[static_cast<size_t>(c)].c_str());
                }
            }
        }
    }
    return TRUE;
}

void CMapElementDeffDlg::OnSize(UINT, int cx, int cy) {
    if (m_report.GetSafeHwnd() == nullptr)
        return;
    m_report.MoveWindow(2, 2, cx - 4, cy - 38);
    m_ok.MoveWindow(cx - 84, cy - 32, 78, 26);
}
