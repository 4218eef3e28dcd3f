// Asks for the address of a host to add to a LAN of the map: one line that
// must hold an address of the LAN's subnet.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

constexpr UINT IDD_ADD_HOST = 3992;
constexpr UINT IDC_HOST_ADDRESS = 1437;

// Empty when text is an address of the LAN named lan ("a.b.c.d/len");
// otherwise what is wrong with it. The address, trimmed, goes to address.
std::string CheckHostAddress(const std::string& text, const std::string& lan, std::string& address);

class CAddHostDlg : public CDialog {
    DECLARE_DYNAMIC(CAddHostDlg)
public:
    CAddHostDlg(std::string lan, CWnd* pParent = nullptr);
    const std::string& GetAddress() const { return m_address; }
    CString GetDialogClassName() const override { return "CAddHostDlg"; }

    static constexpr const char* kInvalidAddress = "Please enter a valid IP address.";
    static constexpr const char* kNotOnLan = "The address {0} is not in the LAN {1}.";

protected:
    void BuildLayout() override;
    void OnOK() override;

private:
    std::string m_lan;
    std::string m_address;
    CStatic m_label;
    CEdit m_edit;
    CButton m_ok;
    CButton m_cancel;
};
