// The device panel's entry dialogs of the generic device page: one layer-3
// interface (name, address, mask, bandwidth), the layer-2 ports added at
// once, and one port changed. Each checks its own fields and changes
// nothing unless the engineer confirms.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devicepanel {

struct InterfaceEntry {
    std::string name;
    std::string address; // may be empty
    std::string mask;    // dotted; empty with an empty address
    int bandwidth = 0;   // kbit/s
};

struct PortEntry {
    std::string name;
    std::string speed;           // empty, "auto" or a number
    std::string duplex;          // "", "auto", "full", "half"
    std::string mode = "access"; // "access" or "trunk"
    std::string vlans;           // the access VLAN, or the trunk's list "10,20-30"
};

// The checks of the entry dialogs, without a window; the text of the first
// problem, none when the values may be taken.
std::optional<std::string> CheckInterfaceEntry(const InterfaceEntry& entry);
std::optional<std::string> CheckPortEntry(const PortEntry& entry);
// "eth1, eth2 eth3" -> the names; empty when a name is repeated.
std::vector<std::string> SplitPortNames(const std::string& text);

class CInterfaceEntryDlg : public CDialog {
public:
    enum { IDD = 6850 };
    enum : UINT { IDC_IE_NAME = 6851, IDC_IE_ADDRESS = 6852, IDC_IE_MASK = 6853, IDC_IE_BANDWIDTH = 6854 };
    static constexpr const char* kExists = "The interface name or IP address already exists.";

    // mode 0 adds, 1 modifies the interface that had formerName and formerAddress.
    CInterfaceEntryDlg(CWnd* parent, InterfaceEntry& entry, int mode, std::set<std::string> names,
                       std::set<std::string> addresses, std::string formerName, std::string formerAddress);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;

private:
    InterfaceEntry& m_entry;
    int m_mode;
    std::set<std::string> m_names, m_addresses;
    std::string m_formerName, m_formerAddress;
    CStatic m_labels[4];
    CEdit m_name, m_address, m_mask, m_bandwidth;
    CButton m_ok, m_cancel;
};

// The ports added at once: one name or several, sharing the other values.
class CPortEntryDlg : public CDialog {
public:
    enum { IDD = 6860 };
    enum : UINT {
        IDC_PE_NAMES = 6861,
        IDC_PE_SPEED = 6862,
        IDC_PE_DUPLEX = 6863,
        IDC_PE_MODE = 6864,
        IDC_PE_VLANS = 6865
    };
    static constexpr const char* kNoNames = "Please enter the port names, separated by commas or spaces.";

    // With `edit` the dialog changes that one port (its name stays); without,
    // it fills `added` with new ports.
    CPortEntryDlg(CWnd* parent, std::vector<PortEntry>* added, PortEntry* edit);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;

private:
    std::vector<PortEntry>* m_added;
    PortEntry* m_edit;
    CStatic m_labels[5];
    CEdit m_names, m_speed, m_vlans;
    CComboBox m_duplex, m_mode;
    CButton m_ok, m_cancel;
};

// The three operations the page calls; true when the engineer confirmed.
bool EditInterfaceEntry(CWnd* parent, InterfaceEntry& entry, int mode, const std::set<std::string>& names,
                        const std::set<std::string>& addresses, const std::string& formerName,
                        const std::string& formerAddress);
bool AddPortEntries(CWnd* parent, std::vector<PortEntry>& added);
bool EditPortEntry(CWnd* parent, PortEntry& port);

} // namespace devicepanel
