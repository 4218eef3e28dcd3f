// The entry dialogs of the generic device page: an interface, the ports
// added at once, a port changed.
#include "devicepanel/CGenericEntryDlgs.h"

#include "netprims/IpAddress.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace devicepanel {

namespace {

// Lets the user enter interfaces and switch ports in two modal dialogs and checks what was typed.
// A dialog's OnOK reads the controls into a local entry, passes it to CheckInterfaceEntry or
// CheckPortEntry, and shows the returned text if there is a problem. Only an entry without a
// problem is copied to the caller's object, so a refused or cancelled dialog changes nothing
// there. The functions at the end create a dialog, run it and report the outcome as a bool.
bool HasSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// An empty text is not a number here; callers that allow an empty field test for that first.
bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string Trimmed(const CString& text) {
    std::string t = text.GetString();
    const auto first = t.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // The length counts both ends: in "  Gi0/1 " the first character is at 2 and the last at 6,
    // which gives 5 characters.
    return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

std::string TextOf(const CWnd& control) {
    CString text;
    control.GetWindowText(text);
    return Trimmed(text);
}

// The length is tested before std::stoi runs, since a long row of digits would make it throw.
// "4094" passes; "0" and "4095" do not.
bool ValidVlan(const std::string& text) {
    return AllDigits(text) && text.size() <= 4 && std::stoi(text) >= 1 && std::stoi(text) <= 4094;
}

// "10", "10,20", "10-20,30".
bool ValidVlanList(const std::string& text) {
    if (text.empty())
        return false;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        // Both ends of a range must be VLAN numbers. "10-" fails on its empty end, and "10-20-30"
        // fails because the text after the first dash is "20-30".
        if (dash == std::string::npos ? !ValidVlan(part)
                                      : !ValidVlan(part.substr(0, dash)) || !ValidVlan(part.substr(dash + 1)))
            return false;
    }
    // getline gives no empty part after a final comma, so "10," would get through the loop and has
    // to be caught here.
    return text.back() != ',';
}

// The duplex list fills the combo box and is also what CheckPortEntry searches, so a new value is
// offered and accepted together.
const char* const kDuplexes[] = {"", "auto", "full", "half"};
// This list only fills the combo box. CheckPortEntry spells out the modes itself, so a new mode
// must be added there too.
const char* const kModes[] = {"access", "trunk"};

} // namespace

// Returns the first problem found, or nullopt. An address and a mask must be given together or
// both left empty.
std::optional<std::string> CheckInterfaceEntry(const InterfaceEntry& entry) {
    if (entry.name.empty())
        return std::string("Please enter the interface name.");
    if (HasSpace(entry.name))
        return std::string("The interface name cannot include the space character.");
    if (!entry.address.empty() && !IpAddress::isValidIpAddress(entry.address))
        return std::string("Please enter a valid IP address.");
    if (!entry.address.empty()) {
        const auto mask = IpAddress::parse(entry.mask);
        // The mask must parse as an address and also have a length that is not negative.
        if (!mask || IpAddress::maskLength(*mask) < 0)
            return std::string("Please enter a valid mask.");
    } else if (!entry.mask.empty()) {
        return std::string("A mask needs an IP address.");
    }
    // OnOK passes -1 for a bandwidth it could not read, and this is where that is refused.
    if (entry.bandwidth < 0)
        return std::string("Please enter the bandwidth in kbit/s.");
    return std::nullopt;
}

// Speed and VLANs may be empty. What counts as a valid VLAN text depends on the mode: "10,20-30"
// is accepted for a trunk and refused for an access port, which takes a single number.
std::optional<std::string> CheckPortEntry(const PortEntry& entry) {
    if (entry.name.empty() || HasSpace(entry.name))
        return std::string(CPortEntryDlg::kNoNames);
    if (!entry.speed.empty() && entry.speed != "auto" && !AllDigits(entry.speed))
        return std::string("The speed is \"auto\" or a number of Mbit/s.");
    if (std::find(std::begin(kDuplexes), std::end(kDuplexes), entry.duplex) == std::end(kDuplexes))
        return std::string("The duplex is \"auto\", \"full\" or \"half\".");
    if (entry.mode != "access" && entry.mode != "trunk")
        return std::string("The mode is \"access\" or \"trunk\".");
    if (!entry.vlans.empty() &&
        (entry.mode == "access" ? !ValidVlan(entry.vlans) : !ValidVlanList(entry.vlans)))
        return std::string(entry.mode == "access" ? "The access VLAN is a number from 1 to 4094."
                                                  : "The VLANs are numbers from 1 to 4094, as \"10,20-30\".");
    return std::nullopt;
}

// Splits at commas and white space; several separators in a row make no empty names. A repeated
// name makes the whole result empty, which CPortEntryDlg::OnOK treats like no names at all.
std::vector<std::string> SplitPortNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    // The added comma ends the last name, which would otherwise never be stored.
    for (char c : text + ",") {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!name.empty()) {
                if (std::find(names.begin(), names.end(), name) != names.end())
                    return {};
                names.push_back(name);
            }
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

// ---- interface

CInterfaceEntryDlg::CInterfaceEntryDlg(CWnd* parent, InterfaceEntry& entry, int mode,
                                       std::set<std::string> names, std::set<std::string> addresses,
                                       std::string formerName, std::string formerAddress)
    : CDialog(IDD, parent), m_entry(entry), m_mode(mode), m_names(std::move(names)),
      m_addresses(std::move(addresses)), m_formerName(std::move(formerName)),
      m_formerAddress(std::move(formerAddress)) {}

void CInterfaceEntryDlg::BuildLayout() {
    SetWindowText(m_mode == 0 ? "Add Interface" : "Modify Interface");
    SetDialogSize(340, 190);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const char* labels[] = {"Interface Name:", "IP Address:", "Mask:", "Bandwidth (kbit/s):"};
    CEdit* edits[] = {&m_name, &m_address, &m_mask, &m_bandwidth};
    const UINT ids[] = {IDC_IE_NAME, IDC_IE_ADDRESS, IDC_IE_MASK, IDC_IE_BANDWIDTH};
    // Label, edit box and id are matched by index, so the arrays must keep the same order. Rows
    // are 34 apart: for i = 2 the label starts at 84 and the edit box at 80.
    for (int i = 0; i < 4; ++i) {
        m_labels[i].Create(labels[i], WS_CHILD | WS_VISIBLE, RECT{12, 16 + 34 * i, 140, 36 + 34 * i}, this);
        edits[i]->Create(child | WS_BORDER | ES_AUTOHSCROLL, RECT{144, 12 + 34 * i, 328, 36 + 34 * i}, this,
                         ids[i]);
    }
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{160, 152, 240, 180}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{248, 152, 328, 180}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CInterfaceEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_name.SetWindowText(m_entry.name.c_str());
    m_address.SetWindowText(m_entry.address.c_str());
    m_mask.SetWindowText(m_entry.mask.c_str());
    m_bandwidth.SetWindowText(std::to_string(m_entry.bandwidth).c_str());
    return TRUE;
}

// In mode 1 the name and address are also looked up among the existing ones. The former name and
// address are exempt, so a row can be saved without changing them. In other modes no such test is
// made here.
void CInterfaceEntryDlg::OnOK() {
    InterfaceEntry entry;
    entry.name = TextOf(m_name);
    entry.address = TextOf(m_address);
    entry.mask = TextOf(m_mask);
    const std::string bandwidth = TextOf(m_bandwidth);
    // Nine digits at most, up to 999999999, fit an int. An empty field means 0; other text or a
    // longer number becomes -1 for CheckInterfaceEntry to refuse.
    entry.bandwidth = bandwidth.empty()                               ? 0
                      : AllDigits(bandwidth) && bandwidth.size() <= 9 ? std::stoi(bandwidth)
                                                                      : -1;
    if (auto problem = CheckInterfaceEntry(entry)) {
        MessageBox(problem->c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A changed interface may not take another row's name or address.
    if (m_mode == 1 &&
        ((entry.name != m_formerName && m_names.count(entry.name)) ||
         (!entry.address.empty() && entry.address != m_formerAddress && m_addresses.count(entry.address)))) {
        MessageBox(kExists, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // m_entry is the caller's object, so it is assigned only after the last test.
    m_entry = entry;
    EndDialog(IDOK);
}

// ---- ports

CPortEntryDlg::CPortEntryDlg(CWnd* parent, std::vector<PortEntry>* added, PortEntry* edit)
    : CDialog(IDD, parent), m_added(added), m_edit(edit) {}

// A set m_edit means that one existing port is changed; otherwise the dialog adds ports and takes
// several names.
void CPortEntryDlg::BuildLayout() {
    SetWindowText(m_edit ? "Modify Port" : "Add Ports");
    SetDialogSize(360, 224);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const char* labels[] = {m_edit ? "Name:" : "Names:", "Speed:", "Duplex:", "Mode:", "Vlan:"};
    for (int i = 0; i < 5; ++i)
        m_labels[i].Create(labels[i], WS_CHILD | WS_VISIBLE, RECT{12, 16 + 34 * i, 100, 36 + 34 * i}, this);
    m_names.Create(child | WS_BORDER | ES_AUTOHSCROLL, RECT{104, 12, 348, 36}, this, IDC_PE_NAMES);
    m_speed.Create(child | WS_BORDER | ES_AUTOHSCROLL, RECT{104, 46, 348, 70}, this, IDC_PE_SPEED);
    // The combo boxes reach down over the rows below because the height of a drop-down combo
    // includes its opened list.
    m_duplex.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{104, 80, 348, 180}, this, IDC_PE_DUPLEX);
    m_mode.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{104, 114, 348, 200}, this, IDC_PE_MODE);
    m_vlans.Create(child | WS_BORDER | ES_AUTOHSCROLL, RECT{104, 148, 348, 172}, this, IDC_PE_VLANS);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{180, 186, 260, 214}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{268, 186, 348, 214}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CPortEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const char* d : kDuplexes)
        m_duplex.AddString(d);
    for (const char* m : kModes)
        m_mode.AddString(m);
    const PortEntry shown = m_edit ? *m_edit : PortEntry{};
    m_names.SetWindowText(shown.name.c_str());
    // A port's name cannot be changed here; OnOK takes it from m_edit and does not read this box.
    m_names.EnableWindow(m_edit == nullptr);
    m_speed.SetWindowText(shown.speed.c_str());
    // FindStringExact returns a negative number when nothing matches, and max turns that into row
    // 0. An unknown mode is therefore shown as "access". The rows must have been added before
    // this.
    m_duplex.SetCurSel(std::max(0, m_duplex.FindStringExact(-1, shown.duplex.c_str())));
    m_mode.SetCurSel(std::max(0, m_mode.FindStringExact(-1, shown.mode.c_str())));
    m_vlans.SetWindowText(shown.vlans.c_str());
    return TRUE;
}

// Applies one set of values to all the names: "Gi0/1 Gi0/2" with speed 1000 gives two ports of
// speed 1000.
void CPortEntryDlg::OnOK() {
    PortEntry values;
    values.speed = TextOf(m_speed);
    values.duplex = TextOf(m_duplex);
    values.mode = TextOf(m_mode);
    values.vlans = TextOf(m_vlans);
    const std::vector<std::string> names =
        m_edit ? std::vector<std::string>{m_edit->name} : SplitPortNames(TextOf(m_names));
    if (names.empty()) {
        MessageBox(kNoNames, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<PortEntry> ports;
    // The ports are gathered locally until all have passed, so one bad name means that none is
    // handed over.
    for (const std::string& name : names) {
        PortEntry port = values;
        port.name = name;
        if (auto problem = CheckPortEntry(port)) {
            MessageBox(problem->c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        ports.push_back(port);
    }
    // When editing there is exactly one name, so front() exists. When adding, the caller's list is
    // replaced, not extended.
    if (m_edit)
        *m_edit = ports.front();
    else if (m_added)
        *m_added = ports;
    EndDialog(IDOK);
}

bool EditInterfaceEntry(CWnd* parent, InterfaceEntry& entry, int mode, const std::set<std::string>& names,
                        const std::set<std::string>& addresses, const std::string& formerName,
                        const std::string& formerAddress) {
    CInterfaceEntryDlg dlg(parent, entry, mode, names, addresses, formerName, formerAddress);
    return dlg.DoModal() == IDOK;
}

bool AddPortEntries(CWnd* parent, std::vector<PortEntry>& added) {
    CPortEntryDlg dlg(parent, &added, nullptr);
    return dlg.DoModal() == IDOK;
}

// Returns true only when OK was pressed and a value differs from before, so OK without a change
// counts as nothing to do.
bool EditPortEntry(CWnd* parent, PortEntry& port) {
    // The dialog works on a copy, which leaves the old values in port to compare with.
    PortEntry edited = port;
    CPortEntryDlg dlg(parent, nullptr, &edited);
    if (dlg.DoModal() != IDOK)
        return false;
    // The name is left out of the comparison because the dialog keeps it fixed.
    const bool changed = edited.speed != port.speed || edited.duplex != port.duplex ||
                         edited.mode != port.mode || edited.vlans != port.vlans;
    port = edited;
    return changed;
}

} // namespace devicepanel
