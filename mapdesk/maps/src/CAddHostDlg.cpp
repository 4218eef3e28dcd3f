// The address dialog of "Add Host" on a LAN of the map.
#include "maps/CAddHostDlg.h"

#include "corelib/StrFormat.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

std::string CheckHostAddress(const std::string& text, const std::string& lan, std::string& address) {
    address = StlHelper::trim(text);
    const std::optional<IpAddress> ip = IpAddress::parse(address);
    if (!ip)
        return CAddHostDlg::kInvalidAddress;
    const std::optional<NetAddress> subnet = NetAddress::parse(lan);
    if (subnet && !subnet->contains(*ip))
        return StrFormat(CAddHostDlg::kNotOnLan, address, lan);
    return {};
}

IMPLEMENT_DYNAMIC(CAddHostDlg, CDialog)

CAddHostDlg::CAddHostDlg(std::string lan, CWnd* pParent)
    : CDialog(IDD_ADD_HOST, pParent), m_lan(std::move(lan)) {}

void CAddHostDlg::BuildLayout() {
    SetWindowText("Add Host");
    SetDialogSize(320, 90);
    m_label.Create(("Address of the host on " + m_lan + ":").c_str(), WS_CHILD | WS_VISIBLE,
                   RECT{10, 10, 310, 28}, this);
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 30, 310, 52}, this,
                  IDC_HOST_ADDRESS);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{150, 60, 225, 84}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{235, 60, 310, 84}, this, IDCANCEL);
}

void CAddHostDlg::OnOK() {
    CString text;
    m_edit.GetWindowText(text);
    // m_address is overwritten on each attempt, so it holds a checked address only once the base
    // OnOK has been reached; a refusal keeps the dialog open.
    const std::string wrong = CheckHostAddress(text.GetString(), m_lan, m_address);
    if (!wrong.empty()) {
        AfxMessageBox(wrong.c_str(), MB_OK | MB_ICONINFORMATION);
        m_edit.SetFocus();
        return;
    }
    CDialog::OnOK();
}
