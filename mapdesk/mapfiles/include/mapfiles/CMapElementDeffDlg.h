// "Map Element Difference": for one device of a map, where the map's element
// and the workspace disagree, read from the map's last comparison and
// grouped by element type.
#pragma once

#include "xtp/ReportControl.h"
#include "xtp/ResizeDialog.h"

#include <functional>
#include <string>

class CTopologyBaseView;

namespace mapfiles {

// The heading of one group of a device's differences, given as the grouping
// column's caption, ": " and the group's value. The device's own data
// ("Device Data") keeps its heading; any other value is an interface, shown
// as "Interface(value)", or "Port(value)" when isSwitchPort says so. A
// heading without the separator after its first character stays as it is.
std::string DifferenceGroupCaption(const std::string& caption,
                                   const std::function<bool(const std::string&)>& isSwitchPort);

} // namespace mapfiles

class CMapElementDeffDlg : public CXTPResizeDialog {
    DECLARE_DYNAMIC(CMapElementDeffDlg)
public:
    enum { IDD = 1482 };
    static constexpr UINT kReport = 1003;
    static constexpr DWORD kReportStyle = 0x115;
    static constexpr UINT kAppIcon = 117;
    static constexpr const char* kTitle = "Map Element Difference (%s)";

    explicit CMapElementDeffDlg(CWnd* pParent);
    void SetView(CTopologyBaseView* view) { m_pView = view; }
    void SetDeviceName(const std::string& name) { m_strDevice = name; }

    CXTPReportControl& GetReport() { return m_report; }
    // Whether the name is a switch port of the dialog's device on the
    // view's layer-2 map, as the workspace topology knows it.
    bool IsSwitchPortOfDevice(const std::string& name) const;

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    afx_msg void OnReportGroupCaption(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillReport();

    std::string m_strDevice;
    CTopologyBaseView* m_pView = nullptr;
    CXTPReportControl m_report;
};
