// Picking interfaces of the workspace's devices for the boundary table.
#include "devicedata/BoundaryIds.h"
#include "devicedata/CInternetInterfaceView.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

namespace devicedata {

using namespace devicedata::boundary;

IMPLEMENT_DYNAMIC(CInterfacePickDlg, CDialog)

CInterfacePickDlg::CInterfacePickDlg(InterfacePickRequest& request, CWnd* parent)
    : CDialog(kPickDialogId, parent), m_request(request) {}

void CInterfacePickDlg::BuildLayout() {
    SetWindowText(kPickTitle);
    SetDialogSize(520, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{8, 8, 512, 316}, this,
                  kPickListId);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{346, 324, 426, 350}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{432, 324, 512, 350}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CInterfacePickDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, "Device", LVCFMT_LEFT, 160);
    m_list.InsertColumn(1, "Interface", LVCFMT_LEFT, 180);
    m_list.InsertColumn(2, "IP", LVCFMT_LEFT, 140);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo)
        return TRUE;
    for (const TopoDevice& device : topo->GetDevices()) {
        // Without a type set, interfaces of each device are offered. With one, a device passes
        // when its subtype or its main type is in the set, and is skipped only when both are
        // missing.
        if (m_request.types && !m_request.types->count(device.getSubType()) &&
            !m_request.types->count(device.getMainType()))
            continue;
        for (const TopoInterface& iface : topo->GetInterfaces(device.name)) {
            InterfaceRef ref{device.name, device.getSubType(), iface.name, iface.ip};
            const int row = m_list.InsertItem(m_list.GetItemCount(), device.name.c_str());
            m_list.SetItemText(row, 1, iface.name.c_str());
            m_list.SetItemText(row, 2, iface.ip.isNull() ? "" : iface.ip.textFormForUI().c_str());
            // Interfaces the caller already has start ticked, so OK hands them back along with the
            // new ones unless the user unticks them.
            m_list.SetCheck(row, m_request.existing && m_request.existing->count(ref) > 0);
            // Rows are appended at the end of an unsorted list, so list row n belongs to
            // m_rows[n]. OnOK relies on that pairing; sorting the list or inserting elsewhere
            // would return the wrong interfaces.
            m_rows.push_back(ref);
        }
    }
    return TRUE;
}

void CInterfacePickDlg::OnOK() {
    if (m_request.picked) {
        // The ticked rows replace whatever the set held before. It is written only here, so
        // cancelling leaves the caller's set as it was.
        m_request.picked->clear();
        for (int row = 0; row < m_list.GetItemCount() && row < static_cast<int>(m_rows.size()); ++row)
            if (m_list.GetCheck(row))
                m_request.picked->insert(m_rows[row]);
    }
    EndDialog(IDOK);
}

bool PickInterfaces(InterfacePickRequest& request, CWnd* parent) {
    CInterfacePickDlg dlg(request, parent);
    // The dialog fills the caller's set through the request, so the set is worth reading only when
    // this returns true.
    return dlg.DoModal() == IDOK;
}

} // namespace devicedata
