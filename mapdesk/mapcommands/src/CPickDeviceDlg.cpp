// The device picker of the traffic path dialog.
#include "mapcommands/CPickDeviceDlg.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <algorithm>

namespace mapcommands {

// Lets the user pick one workspace device by name from a modal list. The caller hands in the
// names, which WorkspaceDevices can supply, and the name to preselect. The names go into the list
// box in the order given, and OK copies the selected row's text into m_picked for the caller to
// fetch.
IMPLEMENT_DYNAMIC(CPickDeviceDlg, CDialog)

std::vector<std::string> CPickDeviceDlg::WorkspaceDevices() {
    std::vector<std::string> names;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo)
        return names;
    // A device with neither a management address nor any other address is left out of the choice.
    for (const TopoDevice& d : topo->GetDevices())
        if (!d.getManageIP().isNull() || !d.getAllIps().empty())
            names.push_back(d.getName());
    std::sort(names.begin(), names.end());
    return names;
}

CPickDeviceDlg::CPickDeviceDlg(std::vector<std::string> devices, std::string current, CWnd* pParent)
    : CDialog(IDD_PICK_DEVICE, pParent), m_devices(std::move(devices)), m_current(std::move(current)) {}

void CPickDeviceDlg::BuildLayout() {
    SetWindowText("Select Device");
    SetDialogSize(300, 380);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL, RECT{8, 8, 292, 334}, this,
                  IDC_DEVICES);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{132, 344, 208, 370}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{216, 344, 292, 370}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CPickDeviceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& name : m_devices)
        m_list.AddString(name.c_str());
    // The side's device so far is chosen already.
    const int current = m_current.empty() ? -1 : m_list.FindStringExact(-1, m_current.c_str());
    // An empty or unknown current name falls back to row 0, and an empty list gets -1, no
    // selection.
    m_list.SetCurSel(current >= 0 ? current : (m_devices.empty() ? -1 : 0));
    return TRUE;
}

void CPickDeviceDlg::OnOK() {
    const int sel = m_list.GetCurSel();
    // With no row selected m_picked is left alone and the dialog still closes with OK, so a caller
    // has to test for an empty pick.
    if (sel >= 0 && sel < static_cast<int>(m_devices.size())) {
        CString text;
        m_list.GetText(sel, text);
        m_picked = text.str();
    }
    CDialog::OnOK();
}

} // namespace mapcommands
