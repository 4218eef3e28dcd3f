// The network definition row dialog: checks what the engineer entered and
// stores the row.
#include "discovery/NetDefIds.h"
#include "discovery/NetDefRules.h"
#include "discovery/NetDefWindow.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <set>

namespace discovery::netdef {

// Two modal dialogs: one edits a single network definition row, the other picks a device name for
// it. BuildLayout creates the controls, OnInitDialog fills them from the row, and OnOK checks the
// input and hands it to the store. The caller's row changes only once the store has accepted the
// new values, so after IDOK the caller can read the result from its own row. OnPickHost opens the
// picker and copies the chosen name back into the hostname field.
IMPLEMENT_DYNAMIC(CNetworkDefinitionDlg, CDialog)

BEGIN_MESSAGE_MAP(CNetworkDefinitionDlg, CDialog)
ON_CBN_SELCHANGE(kTypeComboId, &CNetworkDefinitionDlg::OnTypeChanged)
ON_BN_CLICKED(kPickHostId, &CNetworkDefinitionDlg::OnPickHost)
END_MESSAGE_MAP()

namespace {
// Blank input comes back empty, so OnOK treats a field of spaces as not filled in. For "  r1 " the
// first kept position is 2 and the last is 3, which gives substr(2, 2), or "r1".
std::string Trimmed(const CString& text) {
    std::string s = text.GetString();
    const auto b = s.find_first_not_of(" \t\r\n");
    // Without this return, substr would be called with npos and throw.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
} // namespace

// m_row refers to the caller's row, which must outlive the dialog; m_copy is the snapshot OnOK
// puts back when a save fails.
CNetworkDefinitionDlg::CNetworkDefinitionDlg(CWnd* parent, NDTableRow& row, Mode mode, NDTableStore& store)
    : CDialog(kRowDialogId, parent), m_row(row), m_copy(row), m_mode(mode), m_store(store) {}

void CNetworkDefinitionDlg::BuildLayout() {
    SetWindowText("Network Definition");
    SetDialogSize(460, 230);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD field = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    m_hostLabel.Create("Hostname:", child, RECT{10, 14, 120, 34}, this);
    m_hostname.Create(field, RECT{126, 10, 410, 34}, this, kHostnameId);
    m_pick.Create("...", child | WS_TABSTOP, RECT{416, 10, 450, 34}, this, kPickHostId);
    // WS_GROUP starts the radio group and the next button joins it, so a click on one clears the
    // other.
    m_regex.Create("Regular Expression", child | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP,
                   RECT{126, 42, 280, 62}, this, kRegexRadioId);
    m_normal.Create("Normal String", child | WS_TABSTOP | BS_AUTORADIOBUTTON, RECT{290, 42, 450, 62}, this,
                    kNormalRadioId);
    m_rangeLabel.Create("IP address range:", child, RECT{10, 76, 120, 96}, this);
    m_ranges.Create(field, RECT{126, 72, 450, 96}, this, kRangesId);
    m_typeLabel.Create("Device Type:", child, RECT{10, 110, 120, 130}, this);
    m_type.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{126, 106, 450, 130}, this, kTypeComboId);
    m_driverLabel.Create("Device Driver:", child, RECT{10, 144, 120, 164}, this);
    // The list is created without CBS_SORT because a driver's position here must equal its index
    // in m_drivers.
    m_driver.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{126, 140, 450, 164}, this, kDriverComboId);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{280, 190, 360, 216}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{370, 190, 450, 216}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CNetworkDefinitionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hostname.SetLimitText(static_cast<UINT>(NDTableRow::kHostnameMax));
    m_ranges.SetLimitText(static_cast<UINT>(NDTableRow::kRangesMax));
    for (int main : DeviceType::GetMainDevTypes())
        for (int sub : QVDeviceFactory::Instance()->GetSubTypes(main, false)) {
            const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(sub);
            // The null test has to come before IsVisible, since a subtype may have no register.
            if (!DeviceType::IsRealDevice(sub) || !reg || !reg->IsVisible())
                continue;
            const int at = m_type.AddString(reg->GetDisplayName().c_str());
            // The type number travels as item data, so SelectedType does not depend on the order
            // of the entries.
            m_type.SetItemData(at, static_cast<DWORD_PTR>(sub));
        }
    // A row whose type is not listed falls back to the first entry. An empty list gets -1, which
    // OnOK answers with kNoType.
    int typeAt = 0;
    for (int i = 0; i < m_type.GetCount(); ++i)
        if (static_cast<int>(m_type.GetItemData(i)) == m_row.deviceType)
            typeAt = i;
    m_type.SetCurSel(m_type.GetCount() > 0 ? typeAt : -1);
    // The type must be selected before this call, which reads it. FillDrivers selects entry 0, so
    // the loop below then moves to the row's own driver, or leaves the driver open if it is not
    // listed.
    FillDrivers();
    for (std::size_t i = 0; i < m_drivers.size(); ++i)
        if (m_drivers[i].id == m_row.driverId)
            m_driver.SetCurSel(static_cast<int>(i));
    if (m_mode == kEdit) {
        // OnOK stores the regular expression flag as false when the hostname is empty, so the flag
        // alone does not mean a normal string. Such a row opens with the regular expression button
        // set.
        const bool normal = !m_row.hostnameExpression.empty() && !m_row.isRegularExpression;
        m_hostname.SetWindowText(m_row.hostnameExpression.c_str());
        m_ranges.SetWindowText(m_row.ipRanges.c_str());
        m_regex.SetCheck(normal ? 0 : 1);
        m_normal.SetCheck(normal ? 1 : 0);
    } else {
        m_regex.SetCheck(1);
    }
    m_hostname.SetSel(0, -1);
    m_hostname.SetFocus();
    // FALSE tells the framework that the focus is already set; TRUE would let it move the focus to
    // the first control.
    return FALSE;
}

// Rebuilds m_drivers and the combo box together, entry for entry, for the type now selected.
// SelectedDriver relies on the two having the same order.
void CNetworkDefinitionDlg::FillDrivers() {
    m_drivers.clear();
    m_driver.ResetContent();
    // The drivers this workspace knows for the type are those its
    // vendor-model rows name; a row may also leave the driver open.
    m_drivers.push_back({"", kNoDriverEntry});
    std::vector<KOMP_VendorModel> models;
    KOMPlus::Instance()->GetVendorModelRows(models);
    const int type = SelectedType();
    std::set<std::string> seen;
    std::vector<DriverEntry> found;
    // The first matching row that names a driver supplies its label, and later ones are skipped.
    // The insert stands last in the test so that a row of another type does not mark the driver as
    // seen.
    for (const KOMP_VendorModel& m : models)
        if (m.deviceType == type && !m.driverId.empty() && seen.insert(m.driverId).second)
            found.push_back({m.driverId, m.driver.empty() ? m.driverId : m.driver});
    // Only the found drivers are sorted; the open entry stays at index 0, where the selection
    // below expects it.
    std::stable_sort(found.begin(), found.end(),
                     [](const DriverEntry& a, const DriverEntry& b) { return a.name < b.name; });
    m_drivers.insert(m_drivers.end(), found.begin(), found.end());
    for (const DriverEntry& e : m_drivers)
        m_driver.AddString(e.name.c_str());
    m_driver.SetCurSel(0);
}

// The driver chosen before is dropped, and the new list starts at the open entry.
void CNetworkDefinitionDlg::OnTypeChanged() {
    FillDrivers();
}

void CNetworkDefinitionDlg::OnPickHost() {
    std::vector<std::string> hosts;
    // Holding the shared pointer keeps the device stock alive during the loop. When there is none,
    // the picker opens with an empty list.
    if (const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared())
        for (const TopoDevice& d : topo->GetDevices())
            if (DeviceType::IsRealDevice(d.getSubType()))
                hosts.push_back(d.getName());
    std::sort(hosts.begin(), hosts.end());
    CNDDevicePickDlg pick(this, std::move(hosts));
    // OK in an empty picker yields no name, and the hostname field then keeps its text.
    if (pick.DoModal() != IDOK || pick.Chosen().empty())
        return;
    m_hostname.SetWindowText(pick.Chosen().c_str());
    // A picked name is meant literally, so the kind switches to normal string. SetCheck does not
    // clear the other button of the group, hence both calls.
    m_regex.SetCheck(0);
    m_normal.SetCheck(1);
}

// ---- Device picker -----------------------------------------------------

IMPLEMENT_DYNAMIC(CNDDevicePickDlg, CDialog)

CNDDevicePickDlg::CNDDevicePickDlg(CWnd* parent, std::vector<std::string> hostNames)
    : CDialog(kPickDialogId, parent), m_hosts(std::move(hostNames)) {}

void CNDDevicePickDlg::BuildLayout() {
    SetWindowText("Select Device");
    SetDialogSize(300, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // No LBS_SORT, because OnOK uses the list position as an index into m_hosts, which the caller
    // has already sorted.
    m_list.Create(child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, RECT{10, 10, 290, 310}, this, kPickListId);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{120, 322, 200, 348}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{210, 322, 290, 348}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CNDDevicePickDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& host : m_hosts)
        m_list.AddString(host.c_str());
    if (!m_hosts.empty())
        m_list.SetCurSel(0);
    return TRUE;
}

// With nothing selected m_chosen is left alone, and OnPickHost ignores an empty name.
void CNDDevicePickDlg::OnOK() {
    const int at = m_list.GetCurSel();
    if (at >= 0 && at < static_cast<int>(m_hosts.size()))
        m_chosen = m_hosts[at];
    EndDialog(IDOK);
}

BOOL CNetworkDefinitionDlg::PreTranslateMessage(MSG* msg) {
    // Only a key of this dialog's own controls: the device picker above it
    // takes its Esc itself.
    CWnd* inner = CWnd::FromHandle(msg->hwnd);
    while (inner && inner != this && !dynamic_cast<CDialog*>(inner))
        inner = inner->GetParent();
    // Returning TRUE consumes Esc, so it does not cancel the dialog but selects the hostname for
    // retyping.
    if (inner == this && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        m_hostname.SetSel(0, -1);
        m_hostname.SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

int CNetworkDefinitionDlg::SelectedType() const {
    const int at = m_type.GetCurSel();
    return at < 0 ? 0 : static_cast<int>(m_type.GetItemData(at));
}

// An empty id means the open entry as well as no selection; OnOK tells them apart by asking the
// combo box itself.
std::string CNetworkDefinitionDlg::SelectedDriver() const {
    const int at = m_driver.GetCurSel();
    return at < 0 || at >= static_cast<int>(m_drivers.size()) ? std::string() : m_drivers[at].id;
}

bool CNetworkDefinitionDlg::RegexKind() const {
    return m_regex.GetCheck() == 1;
}

int CNetworkDefinitionDlg::Message(const std::string& text) {
    return AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Must normalise the input just as OnOK does before saving. With an empty hostname and the regular
// expression button set, the flag compares as false, so reopening such a row does not count as a
// change.
bool CNetworkDefinitionDlg::IsChanged() const {
    const std::string host = Trimmed(m_hostname.GetWindowText());
    return host != m_row.hostnameExpression || (RegexKind() && !host.empty()) != m_row.isRegularExpression ||
           Trimmed(m_ranges.GetWindowText()) != m_row.ipRanges || SelectedType() != m_row.deviceType ||
           SelectedDriver() != m_row.driverId;
}

// Each failed check shows its message, puts the focus on the field concerned and leaves the dialog
// open.
void CNetworkDefinitionDlg::OnOK() {
    const std::string host = Trimmed(m_hostname.GetWindowText());
    const std::string ranges = Trimmed(m_ranges.GetWindowText());
    if (!ranges.empty() && !ValidateIpRanges(ranges)) {
        Message(kBadRange);
        m_ranges.SetFocus();
        return;
    }
    if (!host.empty() && RegexKind() && !StrIsRegex(host)) {
        Message(kBadRegex);
        m_hostname.SetFocus();
        return;
    }
    if (!host.empty() && !RegexKind() && m_normal.GetCheck() != 1) {
        Message(kNoKind);
        m_regex.SetFocus();
        return;
    }
    if (m_type.GetCurSel() < 0) {
        Message(kNoType);
        m_type.SetFocus();
        return;
    }
    if (m_driver.GetCurSel() < 0) {
        Message(kNoDriver);
        m_driver.SetFocus();
        return;
    }
    // Either field may stand alone, but a row with neither would hold no condition to match a
    // device by.
    if (host.empty() && ranges.empty()) {
        Message(kNothingEntered);
        m_hostname.SetFocus();
        return;
    }
    // An unchanged edit closes as accepted without a call to the store.
    if (m_mode == kEdit && !IsChanged()) {
        EndDialog(IDOK);
        return;
    }
    // Starting from a copy keeps the fields this dialog does not show, such as the id, and leaves
    // m_row untouched until the save succeeds.
    NDTableRow row = m_row;
    row.hostnameExpression = host;
    row.isRegularExpression = !host.empty() && RegexKind();
    row.ipRanges = ranges;
    row.deviceType = SelectedType();
    row.driverId = SelectedDriver();
    std::string error;
    CWaitCursor wait;
    if (!m_store.SaveNDRow(row, m_mode == kAdd, error)) {
        // The dialog stays open after a refusal, with the entered text still in the controls for
        // another try.
        m_row = m_copy;
        Message(error.empty() ? std::string(kSaveFailed) : error);
        return;
    }
    m_row = row;
    EndDialog(IDOK);
}

} // namespace discovery::netdef
