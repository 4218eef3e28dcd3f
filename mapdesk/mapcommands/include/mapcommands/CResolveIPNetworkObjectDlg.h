// "Resolve IP to Network Object": which workspace device an address stands
// for. The list shows every device and interface of the workspace topology
// that holds the address; the engineer picks one row. An address that no
// device holds is offered to live discovery instead, and the dialog closes.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <cstddef>
#include <string>
#include <vector>

class GlobalDevstock;

namespace mapcommands {

// One row of the list: a device that holds the address, through one of its
// interfaces.
struct IpObjectRow {
    std::string device;
    std::string type; // the text of the device's main type
    std::string interfaceName;
    std::string interfaceIp;
    int subType = 0;
};

// The rows for an address, apart from any window.
class IpObjectMatches {
public:
    // The topology's records for the address (none without a topology);
    // records whose device is not valid count but give no row.
    static IpObjectMatches Find(const GlobalDevstock* topo, const std::string& address);
    const std::vector<IpObjectRow>& Rows() const { return m_rows; }
    std::size_t RecordCount() const { return m_records; }
    // The line above the list.
    std::string SummaryText(const std::string& address) const;
    static std::string NotFoundQuestion(const std::string& address);
    // Why OK cannot take the choice (rowCount rows, selected row or -1), or
    // null when it can.
    static const char* RefusalOf(int rowCount, int selected);

    static constexpr const char* kNoObjectText = "No network object.";
    static constexpr const char* kSelectObjectText = "Please select a network object.";

private:
    std::vector<IpObjectRow> m_rows;
    std::size_t m_records = 0;
};

class CResolveIPNetworkObjectDlg : public CDialog {
    DECLARE_DYNAMIC(CResolveIPNetworkObjectDlg)
public:
    enum ControlId : UINT { IDD_RESOLVE_IP = 243, IDC_SUMMARY = 224, IDC_RESULTS = 251 };
    static constexpr const char* kTitle = "Resolve IP to Network Object";

    explicit CResolveIPNetworkObjectDlg(const char* address, CWnd* pParent = nullptr);
    // The choice after IDOK: the device's name and its sub-type.
    const CString& GetDeviceName() const { return m_strDevName; }
    int GetItemData() const { return m_nItemData; }
    CListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    CString GetDialogClassName() const override { return "CResolveIPNetworkObjectDlg"; }
    DECLARE_MESSAGE_MAP()

protected:
    void BuildLayout() override;

private:
    // Widens the column when the text needs more room than it has.
    void FitColumn(int column, const std::string& text);
    CString m_strDevName;
    int m_nItemData = -1;
    CString m_strIp;
    CListCtrl m_list;
    CStatic m_summary;
    CButton m_ok, m_cancel;
    std::vector<int> m_widths;
};

} // namespace mapcommands
