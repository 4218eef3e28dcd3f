// The generic device page's two lists: layer-3 interfaces entered through
// the device panel's interface dialog, layer-2 ports through its port
// dialogs. The page keeps the rows and checks duplicate interfaces.
#include "devicedata/CGenericDevicePage.h"

#include "devicepanel/CGenericEntryDlgs.h"

namespace devicedata::generic {

namespace {

// The fields are matched by position here and in ToRow. Reordering the members of either struct
// could still compile and would swap values, such as speed and duplex.
devicepanel::PortEntry ToEntry(const PortRow& row) {
    return devicepanel::PortEntry{row.name, row.speed, row.duplex, row.mode, row.vlans};
}

PortRow ToRow(const devicepanel::PortEntry& entry) {
    return PortRow{entry.name, entry.speed, entry.duplex, entry.mode, entry.vlans};
}

// Reads a bandwidth cell. Up to nine digits fit an int, so std::stoi cannot overflow; an empty
// cell, a sign or other characters give 0.
int ToInt(const CString& text) {
    const std::string t = text.GetString();
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(t);
}

// The selected rows, first to last.
std::vector<int> SelectedRows(const CListCtrl& list) {
    // The search starts after the given row, so -1 includes row 0. The ascending order matters to
    // the delete handlers, which walk the result backwards.
    std::vector<int> rows;
    for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED))
        rows.push_back(r);
    return rows;
}

} // namespace

// Copies the names and addresses of all rows in list order, so the position returned by
// InterfaceRows::Find is also the list row. A negative index means that there is no match.
bool CGenericDevicePage::FindInterfaceRow(const std::string& name, const std::string& address,
                                          int& index) const {
    InterfaceRows rows;
    for (int r = 0; r < m_interfaceList.GetItemCount(); ++r)
        rows.Rows().push_back({m_interfaceList.GetItemText(r, 0).GetString(),
                               m_interfaceList.GetItemText(r, 1).GetString(), "", 0});
    index = rows.Find(name, address);
    return index >= 0;
}

// Replaces a matching row instead of adding a second one. The new row goes to the end, so a
// replaced interface moves to the bottom of the list.
void CGenericDevicePage::InsertInterfaceRow(const std::string& name, const std::string& address,
                                            const std::string& mask, int bandwidth, bool fromSnmp) {
    int found = -1;
    if (FindInterfaceRow(name, address, found))
        m_interfaceList.DeleteItem(found);
    const int row = m_interfaceList.InsertItem(m_interfaceList.GetItemCount(), name.c_str());
    m_interfaceList.SetItemText(row, 1, address.c_str());
    m_interfaceList.SetItemText(row, 2, mask.c_str());
    m_interfaceList.SetItemText(row, 3, std::to_string(bandwidth).c_str());
    // Rows read by SNMP are told apart from rows the engineer typed.
    m_interfaceList.SetItemData(row, fromSnmp ? 1 : 0);
    MarkModified();
}

// The index found is valid for m_ports and for the list control alike; it is -1 if the name is
// absent.
bool CGenericDevicePage::FindPortRow(const std::string& name, int& index) const {
    for (std::size_t i = 0; i < m_ports.size(); ++i)
        if (m_ports[i].name == name) {
            index = static_cast<int>(i);
            return true;
        }
    index = -1;
    return false;
}

// Keeps the rule that m_ports[i] describes row i of the list: both lose the old entry at the same
// index and both gain the new one at the end. With A, B, C present, inserting A again gives B, C,
// A in both.
void CGenericDevicePage::InsertPortRow(const PortRow& port) {
    int found = -1;
    if (FindPortRow(port.name, found)) {
        m_portList.DeleteItem(found);
        m_ports.erase(m_ports.begin() + found);
    }
    const int row = m_portList.InsertItem(m_portList.GetItemCount(), port.name.c_str());
    m_portList.SetItemText(row, 1, port.speed.c_str());
    m_portList.SetItemText(row, 2, port.duplex.c_str());
    m_portList.SetItemText(row, 3, port.mode.c_str());
    m_portList.SetItemText(row, 4, port.vlans.c_str());
    m_ports.push_back(port);
    MarkModified();
}

std::set<std::string> CGenericDevicePage::CollectInterfaceNames() const {
    std::set<std::string> names;
    for (int r = 0; r < m_interfaceList.GetItemCount(); ++r)
        names.insert(m_interfaceList.GetItemText(r, 0).GetString());
    return names;
}

// An interface without an address contributes an empty string, and several of them collapse into
// one entry of the set.
std::set<std::string> CGenericDevicePage::CollectInterfaceAddresses() const {
    std::set<std::string> addresses;
    for (int r = 0; r < m_interfaceList.GetItemCount(); ++r)
        addresses.insert(m_interfaceList.GetItemText(r, 1).GetString());
    return addresses;
}

// A cancelled dialog leaves the list and the modified state as they were.
void CGenericDevicePage::OnAddInterface() {
    devicepanel::InterfaceEntry entry;
    if (!devicepanel::EditInterfaceEntry(this, entry, 0, CollectInterfaceNames(), CollectInterfaceAddresses(),
                                         "", ""))
        return;
    int found = -1;
    // This check must come before the insertion, because InsertInterfaceRow would silently replace
    // the existing row instead of refusing the new one.
    if (FindInterfaceRow(entry.name, entry.address, found)) {
        Tell(kInterfaceExists);
        return;
    }
    InsertInterfaceRow(entry.name, entry.address, entry.mask, entry.bandwidth);
}

void CGenericDevicePage::OnDeleteInterfaces() {
    const std::vector<int> rows = SelectedRows(m_interfaceList);
    if (rows.empty())
        return;
    if (MessageBox(kAskDelete, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Deletes from the bottom up because each deletion shifts the rows below it. With rows 1 and 3
    // selected, deleting 1 first would move the other to row 2, and index 3 would then hit the
    // wrong row.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        m_interfaceList.DeleteItem(*r);
        MarkModified();
    }
}

// Works on the first selected row only, even if several are selected, and rewrites it in place so
// that it keeps its position.
void CGenericDevicePage::OnModifyInterface() {
    const int row = m_interfaceList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    devicepanel::InterfaceEntry entry{
        m_interfaceList.GetItemText(row, 0).GetString(), m_interfaceList.GetItemText(row, 1).GetString(),
        m_interfaceList.GetItemText(row, 2).GetString(), ToInt(m_interfaceList.GetItemText(row, 3))};
    // The collected sets still contain this row's own values, so the former name and address go to
    // the dialog with them to let it tell the row from its neighbours.
    const std::string formerName = entry.name, formerAddress = entry.address;
    if (!devicepanel::EditInterfaceEntry(this, entry, 1, CollectInterfaceNames(), CollectInterfaceAddresses(),
                                         formerName, formerAddress))
        return;
    m_interfaceList.SetItemText(row, 0, entry.name.c_str());
    m_interfaceList.SetItemText(row, 1, entry.address.c_str());
    m_interfaceList.SetItemText(row, 2, entry.mask.c_str());
    m_interfaceList.SetItemText(row, 3, std::to_string(entry.bandwidth).c_str());
    // The engineer's own values now.
    m_interfaceList.SetItemData(row, 0);
    MarkModified();
}

// The position of the click is ignored; the selection decides, so nothing opens when no row is
// selected.
void CGenericDevicePage::OnInterfaceListDblClk(NMHDR*, LRESULT* pResult) {
    OnModifyInterface();
    *pResult = 0;
}

// Asks for a device name before opening the port dialog; UpdateData fetches what has been typed so
// far, as m_deviceName may be out of date.
void CGenericDevicePage::OnAddPorts() {
    UpdateData(TRUE);
    if (m_deviceName.IsEmpty()) {
        Tell(kEnterDeviceName);
        return;
    }
    std::vector<devicepanel::PortEntry> added;
    if (!devicepanel::AddPortEntries(this, added))
        return;
    // A port whose name is already listed is replaced by the new entry, without a question.
    for (const devicepanel::PortEntry& entry : added)
        InsertPortRow(ToRow(entry));
    MarkModified();
}

void CGenericDevicePage::OnDeletePorts() {
    const std::vector<int> rows = SelectedRows(m_portList);
    if (!rows.empty() && MessageBox(kAskDelete, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Runs backwards so that the remaining indices stay valid, and removes each port from the list
    // and from m_ports at the same index to keep the two aligned.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        m_portList.DeleteItem(*r);
        m_ports.erase(m_ports.begin() + *r);
    }
    MarkModified();
}

// Needs exactly one selected row, unlike OnModifyInterface, which takes the first of several.
void CGenericDevicePage::OnModifyPort() {
    const std::vector<int> rows = SelectedRows(m_portList);
    if (rows.size() != 1)
        return;
    const int row = rows.front();
    // The entry comes from m_ports and not from the cells, which relies on the list row and the
    // vector index being the same.
    devicepanel::PortEntry entry = ToEntry(m_ports[row]);
    if (!devicepanel::EditPortEntry(this, entry))
        return;
    m_ports[row] = ToRow(entry);
    m_portList.SetItemText(row, 1, entry.speed.c_str());
    m_portList.SetItemText(row, 2, entry.duplex.c_str());
    m_portList.SetItemText(row, 3, entry.mode.c_str());
    m_portList.SetItemText(row, 4, entry.vlans.c_str());
    MarkModified();
}

void CGenericDevicePage::OnPortListDblClk(NMHDR*, LRESULT* pResult) {
    OnModifyPort();
    *pResult = 0;
}

// Only displays the text: nothing is committed, and the modified state stays as it is.
void CGenericDevicePage::OnPreviewConfig() {
    // The text the workspace will read the device from.
    MessageBox(BuildConfigText().c_str(), kPageCaption, MB_OK | MB_ICONINFORMATION);
}

} // namespace devicedata::generic
