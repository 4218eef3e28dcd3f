// "Select Interface": the interface chooser of Set as Source and Set as
// Destination. It lists the device's interfaces that hold an address, with
// the address and mask, and hands back the one chosen.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

struct InterfaceChoice {
    std::string name, address, mask;
};

class CChooseInterfaceDlg : public CDialog {
    DECLARE_DYNAMIC(CChooseInterfaceDlg)
public:
    enum ControlId : UINT { IDD_CHOOSE_INTERFACE = 4164, IDC_INTERFACES = 1001, IDC_DEVICE = 1002 };

    // The interfaces of the workspace device that hold an address, in the
    // device's order; shut-down ones last, marked.
    static std::vector<InterfaceChoice> DeviceInterfaces(const std::string& device);
    // One line of the list: "Gi0/1    10.1.1.1 / 255.255.255.0".
    static std::string LineOf(const InterfaceChoice& choice);

    CChooseInterfaceDlg(std::string device, std::vector<InterfaceChoice> choices, CWnd* pParent = nullptr);
    const InterfaceChoice& GetChosen() const { return m_chosen; }
    // The caption and the line above the list ("Select Interface" and
    // "Interface of <device>:" unless set).
    void SetTitle(std::string caption, std::string prompt) {
        m_caption = std::move(caption);
        m_prompt = std::move(prompt);
    }
    CListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CChooseInterfaceDlg"; }

protected:
    void BuildLayout() override;

private:
    std::string m_device;
    std::string m_caption = "Select Interface", m_prompt;
    std::vector<InterfaceChoice> m_choices;
    InterfaceChoice m_chosen;
    CStatic m_label;
    CListBox m_list;
    CButton m_ok, m_cancel;
};

// Lets the engineer choose one of the device's interfaces; true with its
// address and mask when one was chosen. A device without an addressed
// interface is refused with a message.
bool ChooseDeviceInterface(CWnd* parent, const std::string& device, std::string& address, std::string& mask);

} // namespace mapcommands
