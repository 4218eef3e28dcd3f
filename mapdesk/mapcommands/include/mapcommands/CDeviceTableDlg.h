// A stored table of one device (ARP, MAC, CDP or STP) in a window of its
// own, beside the maps, the way the route table is shown: one row per entry
// as the device printed it when its data was saved.
#pragma once

#include "mapcommands/StoredDeviceTable.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace mapcommands {

class CDeviceTableDlg : public CDialog {
    DECLARE_DYNAMIC(CDeviceTableDlg)
public:
    static constexpr UINT IDD_DEVICE_TABLE = 165;
    static constexpr UINT IDC_ENTRIES = 1001;
    explicit CDeviceTableDlg(StoredDeviceTable table, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CDeviceTableDlg"; }
    const StoredDeviceTable& GetTable() const { return m_table; }
    // The list as shown: its column captions and its rows' texts.
    std::vector<std::string> ShownColumns() const;
    std::vector<std::vector<std::string>> ShownRows() const;
    // The open window of that table of the device (shown by ShowDeviceTable), or null.
    static CDeviceTableDlg* Find(DeviceTable table, const std::string& device);

protected:
    void BuildLayout() override;

private:
    StoredDeviceTable m_table;
    CListCtrl m_list;
    CStatic m_count;
    CButton m_close;
};

// Shows the device's stored table in a window of its own (a window already
// open for that table of the device is replaced); tells the engineer when no
// workspace is open or its data folder holds no such table of the device.
void ShowDeviceTable(const std::string& device, DeviceTable table);
constexpr const char* kNoWorkspaceForTablesText =
    "Open a workspace first: device tables are read from its data.";
constexpr const char* kNoDeviceTableText = "The workspace holds no {0} table of {1}.";

} // namespace mapcommands
