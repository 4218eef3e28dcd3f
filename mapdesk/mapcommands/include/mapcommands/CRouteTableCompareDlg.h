// The window of a route-table comparison: one row per difference with the
// device, what differs, the destination and the route as each data folder
// has it.
#pragma once

#include "mapcommands/RouteTableCompare.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

class CRouteTableCompareDlg : public CDialog {
    DECLARE_DYNAMIC(CRouteTableCompareDlg)
public:
    static constexpr UINT IDD_ROUTE_TABLE_COMPARE = 164;
    static constexpr UINT IDC_DIFFERENCES = 1001;
    static constexpr UINT IDC_SUMMARY = 1002;
    CRouteTableCompareDlg(std::string firstName, std::string secondName,
                          std::vector<RouteDifference> differences, size_t devices, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CRouteTableCompareDlg"; }
    // "3 differences in 2 of 5 devices", or that the tables are the same.
    static std::string Summary(const std::vector<RouteDifference>& differences, size_t devices);
    const std::vector<RouteDifference>& Differences() const { return m_differences; }
    static constexpr const char* kSameText =
        "The route tables of the {0} devices are the same in both folders.";

protected:
    void BuildLayout() override;

private:
    std::string m_firstName, m_secondName;
    std::vector<RouteDifference> m_differences;
    size_t m_devices = 0;
    CListCtrl m_list;
    CStatic m_summary;
    CButton m_close;
};

// Compares the named devices' route tables in the two data folders (every
// device with a table when none is named) and shows the window.
void ShowRouteTableDifferences(const std::string& firstPath, const std::string& firstName,
                               const std::string& secondPath, const std::string& secondName,
                               const std::vector<std::string>& devices);

} // namespace mapcommands
