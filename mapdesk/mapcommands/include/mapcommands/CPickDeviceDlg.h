// "Select Device": the device picker of the traffic path dialog's "..."
// buttons; it lists the workspace's devices that hold addresses, by name.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

class CPickDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CPickDeviceDlg)
public:
    enum ControlId : UINT { IDD_PICK_DEVICE = 4163, IDC_DEVICES = 1001 };

    // The devices of the open workspace that own an address, sorted by name.
    static std::vector<std::string> WorkspaceDevices();

    CPickDeviceDlg(std::vector<std::string> devices, std::string current, CWnd* pParent = nullptr);
    // The device chosen with OK; empty when none was.
    const std::string& GetPicked() const { return m_picked; }
    CListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CPickDeviceDlg"; }

protected:
    void BuildLayout() override;

private:
    std::vector<std::string> m_devices;
    std::string m_current, m_picked;
    CListBox m_list;
    CButton m_ok, m_cancel;
};

} // namespace mapcommands
