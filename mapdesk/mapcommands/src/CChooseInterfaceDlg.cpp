// The interface chooser of the path ends.
#include "mapcommands/CChooseInterfaceDlg.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QFontDatabase>
#include <QWidget>

namespace mapcommands {

// Lets the user pick one interface of a device and hands back its address and mask as text.
// ChooseDeviceInterface gathers the choices through DeviceInterfaces, stops with a message when
// there are none, and otherwise runs the dialog modally. The list rows are added in the order of
// m_choices, so the number of the selected row is also the index that OnOK reads. The choice is
// taken from the dialog after it has returned IDOK.
IMPLEMENT_DYNAMIC(CChooseInterfaceDlg, CDialog)

std::vector<InterfaceChoice> CChooseInterfaceDlg::DeviceInterfaces(const std::string& device) {
    std::vector<InterfaceChoice> up, down;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    // Without a current workspace topology the result is empty, which the caller treats like a
    // device without addresses.
    if (!topo)
        return up;
    for (const TopoInterface& i : topo->GetInterfaces(device)) {
        if (i.ip.isNull())
            continue;
        InterfaceChoice c{i.name, i.ip.unmaskedAddress().textForm(), i.ip.mask().textForm()};
        (i.isShutDown() ? down : up).push_back(c);
    }
    // The interfaces that are shut down follow the others, so the row selected at first is an
    // active one whenever the device has one.
    for (InterfaceChoice& c : down) {
        c.name += " (shut down)";
        up.push_back(std::move(c));
    }
    return up;
}

// Pads the name to 24 characters and adds two spaces, so "Gi0/1" gets 19 + 2 blanks before its
// address. A longer name is kept whole and pushes its address to the right.
std::string CChooseInterfaceDlg::LineOf(const InterfaceChoice& c) {
    std::string name = c.name;
    if (name.size() < 24)
        name.resize(24, ' ');
    return name + "  " + c.address + " / " + c.mask;
}

CChooseInterfaceDlg::CChooseInterfaceDlg(std::string device, std::vector<InterfaceChoice> choices,
                                         CWnd* pParent)
    : CDialog(IDD_CHOOSE_INTERFACE, pParent), m_device(std::move(device)), m_choices(std::move(choices)) {}

void CChooseInterfaceDlg::BuildLayout() {
    SetWindowText(m_caption.c_str());
    SetDialogSize(540, 330);
    m_label.Create((m_prompt.empty() ? "Interface of " + m_device + ":" : m_prompt).c_str(),
                   WS_CHILD | WS_VISIBLE, RECT{8, 8, 532, 26}, this, IDC_DEVICE);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL, RECT{8, 30, 532, 284}, this,
                  IDC_INTERFACES);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{372, 294, 448, 320}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{456, 294, 532, 320}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CChooseInterfaceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A fixed-width font keeps the addresses in one column.
    if (QWidget* list = m_list.GetWidget())
        list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const InterfaceChoice& c : m_choices)
        m_list.AddString(LineOf(c).c_str());
    // An empty list gets -1, no selection, which OnOK then rejects.
    m_list.SetCurSel(m_choices.empty() ? -1 : 0);
    return TRUE;
}

void CChooseInterfaceDlg::OnOK() {
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_choices.size())) {
        AfxMessageBox("Select an interface.", MB_OK | MB_ICONINFORMATION);
        // Returning without the base OnOK keeps the dialog open for another try.
        return;
    }
    m_chosen = m_choices[static_cast<size_t>(sel)];
    CDialog::OnOK();
}

// Returns false when there is nothing to choose or the dialog is cancelled; address and mask are
// then left as they were.
bool ChooseDeviceInterface(CWnd* parent, const std::string& device, std::string& address, std::string& mask) {
    std::vector<InterfaceChoice> choices = CChooseInterfaceDlg::DeviceInterfaces(device);
    if (choices.empty()) {
        AfxMessageBox(("The device " + device + " has no interface with an IP address.").c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CChooseInterfaceDlg dlg(device, std::move(choices), parent);
    if (dlg.DoModal() != IDOK)
        return false;
    address = dlg.GetChosen().address;
    mask = dlg.GetChosen().mask;
    return true;
}

} // namespace mapcommands
