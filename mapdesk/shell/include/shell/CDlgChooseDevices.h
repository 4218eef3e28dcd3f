// The chooser of workspace devices: the devices of the open workspace by
// name, several of which may be chosen; the same over its groups and sites.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CDlgChooseDevices : public CDialog {
public:
    enum { IDD = 4180 };
    enum : UINT { IDC_DEVICES = 4181 };
    static constexpr const char* kNoneChosen = "Please choose at least one device.";
    static constexpr const char* kNoDevices = "The workspace holds no devices.";

    CDlgChooseDevices(CWnd* parent, std::vector<std::string> devices);
    // The same chooser over other names of the workspace (groups, sites):
    // its window title and the label above the list.
    CDlgChooseDevices(CWnd* parent, std::vector<std::string> names, std::string title, std::string label);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Chooses (or lets go of) the device of that name; false when it is not offered.
    bool Choose(const std::string& device, bool chosen = true);
    const std::vector<std::string>& Offered() const { return m_devices; }
    const std::vector<std::string>& Chosen() const { return m_chosen; }

private:
    std::vector<std::string> m_devices;
    std::vector<std::string> m_chosen;
    std::string m_title = "Select Devices";
    std::string m_labelText = "Devices of the workspace:";
    CStatic m_label;
    CListBox m_list;
    CButton m_ok;
    CButton m_cancel;
};

namespace shell {
// Installs the program's own operations of the workspace module's centre
// (the device chooser); the module's other operations stay its stand-in's.
void RegisterWorkspaceCentre();
} // namespace shell
