// The route-table view of a device, read from the workspace's data folder.
#include "mapcommands/CRouteTableDlg.h"

#include "mapcommands/PathCommands.h"
#include "pathpanel/WorkspacePathEngine.h"

#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

IMPLEMENT_DYNAMIC(CRouteTableDlg, CDialog)

CRouteTableDlg::CRouteTableDlg(std::string device, std::vector<RouteEntry> routes, CWnd* pParent)
    : CDialog(IDD_ROUTE_TABLE, pParent), m_device(std::move(device)), m_routes(std::move(routes)) {}

std::vector<std::string> CRouteTableDlg::RowOf(const RouteEntry& r) {
    const bool showCost = !r.isConnected();
    return {r.code, r.prefix.textForm(),
            showCost ? "[" + std::to_string(r.distance) + "/" + std::to_string(r.metric) + "]" : std::string(),
            r.nextHop.isNull() ? (r.isConnected() ? std::string("directly connected") : std::string())
                               : r.nextHop.textForm(),
            r.outInterface};
}

void CRouteTableDlg::BuildLayout() {
    SetWindowText(("Route Table of " + m_device).c_str());
    SetDialogSize(640, 420);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 632, 372}, this,
                  IDC_ROUTES);
    m_count.Create("", WS_CHILD | WS_VISIBLE, RECT{8, 384, 400, 404}, this);
    m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{552, 382, 632, 408}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CRouteTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const char* columns[] = {"Code", "Destination", "Distance/Metric", "Next Hop", "Interface"};
    const int widths[] = {45, 130, 95, 135, 200};
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, columns[c], LVCFMT_LEFT, widths[c]);
    for (size_t i = 0; i < m_routes.size(); ++i) {
        const std::vector<std::string> row = RowOf(m_routes[i]);
        const int item = m_list.InsertItem(static_cast<int>(i), row[0].c_str());
        for (int c = 1; c < 5; ++c)
            m_list.SetItemText(item, c, row[c].c_str());
    }
    m_count.SetWindowText((std::to_string(m_routes.size()) + (m_routes.size() == 1 ? " route" : " routes")).c_str());
    return TRUE;
}

void ShowRouteTable(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo) {
        AfxMessageBox("Open a workspace first: route tables are read from its data.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const TopoDevice known = topo->FindDevice(device);
    const std::string name = known.isValid() ? known.getName() : device;
    const std::optional<std::vector<RouteEntry>> routes = CurrentRouteTable(name);
    if (!routes) {
        AfxMessageBox(StrFormat(kNoRouteTableText, name).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CRouteTableDlg dlg(name, *routes, AfxGetMainWnd());
    dlg.DoModal();
}

} // namespace mapcommands
