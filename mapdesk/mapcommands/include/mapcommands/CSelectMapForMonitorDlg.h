// "Monitor Devices in D-graph": the engineer chooses one of the open maps (or
// opens one) to monitor; the dialog activates that map and collects its
// devices that can be monitored, for the main frame's monitor commands.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CTopologyBaseView;
class GlobalDevstock;

namespace canvas {
class CNetMap;
}

namespace mapcommands {

// Device management id -> device sub type, as a monitor request takes them.
using MonitorDeviceList = std::vector<std::pair<std::string, int>>;

// The map's devices that the workspace knows and whose type supports
// monitoring, in the map's order, each once.
MonitorDeviceList MonitorableDevicesOf(const canvas::CNetMap& map, const GlobalDevstock* topo);

class CSelectMapForMonitorDlg : public CDialog {
    DECLARE_DYNAMIC(CSelectMapForMonitorDlg)
public:
    enum ControlId : UINT {
        IDD_SELECT_MAP_FOR_MONITOR = 3530,
        IDC_MONITOR = 1323,
        IDC_OPEN_MAP = 242,
        IDC_MAP_LIST = 6351,
    };
    static constexpr const char* kCaption = "Monitor Devices in D-graph";
    static constexpr const char* kNoMapChosen = "Please select a D-graph to monitor.";
    static constexpr const char* kMapFilter =
        "D-graph Files (*.dgraph;*.map; *.l2map)|*.dgraph;*.map;*.l2map||";

    explicit CSelectMapForMonitorDlg(CWnd* pParent = nullptr);

    MonitorDeviceList GetSelectedItems() const { return m_selection; }
    std::uint64_t GetSelectedMapId() const { return m_mapId; }
    // Activates the view's map and takes its id and monitorable devices.
    void CollectMonitorableDevices(CTopologyBaseView* view);
    // One entry of the list: "<map display name>::<page name>".
    static std::string EntryText(const CTopologyBaseView& view);
    CListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CSelectMapForMonitorDlg"; }
    afx_msg void OnMonitor();
    afx_msg void OnOpenMap();

    DECLARE_MESSAGE_MAP()

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Ends with OK once a map is chosen; without one the engineer is told
    // and the dialog stays.
    void EndWithChosenMap();

    CListBox m_list;
    std::vector<CTopologyBaseView*> m_views;
    std::uint64_t m_mapId = 0;
    MonitorDeviceList m_selection;
    CStatic m_label;
    CButton m_monitor, m_open, m_cancel;
};

} // namespace mapcommands
