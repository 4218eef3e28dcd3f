// The route table of one device as the workspace stores it: one row per
// route with its code, destination, distance and metric, next hop and
// interface.
#pragma once

#include "netprims/ShowTables.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

class CRouteTableDlg : public CDialog {
    DECLARE_DYNAMIC(CRouteTableDlg)
public:
    static constexpr UINT IDD_ROUTE_TABLE = 163;
    static constexpr UINT IDC_ROUTES = 1001;
    CRouteTableDlg(std::string device, std::vector<RouteEntry> routes, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CRouteTableDlg"; }
    // The row texts of a route: code, destination, "[distance/metric]",
    // next hop, interface.
    static std::vector<std::string> RowOf(const RouteEntry& route);

protected:
    void BuildLayout() override;

private:
    std::string m_device;
    std::vector<RouteEntry> m_routes;
    CListCtrl m_list;
    CStatic m_count;
    CButton m_close;
};

// Shows the device's stored route table; tells the engineer when no
// workspace is open or it holds no route table of the device.
void ShowRouteTable(const std::string& device);
constexpr const char* kNoRouteTableText = "The workspace holds no route table of {0}.";

} // namespace mapcommands
