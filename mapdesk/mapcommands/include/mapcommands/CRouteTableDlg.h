// The route table of one device as the workspace stores it: one row per
// route with its code, destination, distance and metric, next hop and
// interface. The window stays open beside the maps; its rows can be dragged
// onto a map, which draws where the routes lead.
#pragma once

#include "mapcommands/RouteEntryDrag.h"
#include "netprims/ShowTables.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <string>
#include <vector>

class QObject;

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
    const std::string& GetDevice() const { return m_device; }
    // What dragging the rows carries: the routes with their next hops named
    // as the workspace knows them.
    RouteEntryDrag DragOfRows(const std::vector<int>& rows) const;
    std::vector<int> SelectedRows() const;
    // The open route-table window of a device (shown by ShowRouteTable), or
    // null.
    static CRouteTableDlg* Find(const std::string& device);
    ~CRouteTableDlg() override;

protected:
    void BuildLayout() override;

private:
    std::string m_device;
    std::vector<RouteEntry> m_routes;
    CListCtrl m_list;
    CStatic m_count;
    CButton m_close;
    std::unique_ptr<QObject> m_dragStarter;
};

// Shows the device's stored route table in a window of its own (a window
// already open for the device is replaced); tells the engineer when no
// workspace is open or it holds no route table of the device.
void ShowRouteTable(const std::string& device);
constexpr const char* kNoRouteTableText = "The workspace holds no route table of {0}.";

} // namespace mapcommands
