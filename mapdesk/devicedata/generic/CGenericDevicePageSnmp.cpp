// The generic device page's SNMP settings: the version buttons, the
// credential list (communities shown masked; the last item makes a new
// one), the network server list, and "SNMP Get", which reads the device's
// system name and interfaces on a worker thread.
#include "devicedata/CGenericDevicePage.h"

#include "discovery/AccessSettingsLists.h"
#include "discovery/CAccessEntryDlg.h"

#include "CSnmpV3CredentialDlg.h"

#include "corelib/StrFormat.h"
#include "netprims/InterfaceTypeCfg.h"
#include "outside/NotAvailable.h"

#include <algorithm>

namespace devicedata::generic {

namespace {

// Fills the page's credential list from the store, turns the picks into access values and runs the
// SNMP query whose answer becomes interface rows. FillCredentialList rebuilds the list for the
// current version. Item data holds the store id, or 0 for a credential the store lacks, and
// m_communities runs parallel to the community items. The change handlers keep m_currentCommunity,
// m_selectedV3 and m_lastCredentialSel in step, so a rebuild or a cancelled dialog can restore the
// selection. OnSnmpGet checks the input and starts m_query; OnSnmpDone takes the answer when the
// worker posts back.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An alias "core" with a six-character community shows as "core ******". The list text therefore
// never yields the community itself, which is why m_communities keeps it.
std::string ShownCommunity(const KOMP_SnmpRoInfo& entry) {
    const std::string masked = MaskedCommunity(entry.roCommunity);
    return entry.alias.empty() ? masked : entry.alias + " " + masked;
}

// Read afresh on each call, so an entry that a dialog has just stored is found.
std::vector<KOMP_SnmpRoInfo> Credentials() {
    std::vector<KOMP_SnmpRoInfo> all;
    KOMPlus::Instance()->GetSnmpRoInfos(all);
    return all;
}

constexpr const char* kServerQuery = "Reading a device by SNMP through a network server";

} // namespace

void CGenericDevicePage::FillCredentialList() {
    const int version = GetSnmpVersion();
    // A community picked on the page wins over the one in the setting, so changing to version 3
    // and back keeps an unsaved pick.
    std::string preferred = m_setting ? m_setting->GetSnmpInfo() : std::string();
    if (!m_currentCommunity.empty())
        preferred = m_currentCommunity;
    // Only sets a button; clearing the other two is left to OnVersionClicked.
    CheckDlgButton(version == 2 ? IDC_GD_V2C : version == 3 ? IDC_GD_V3 : IDC_GD_V1, 1);
    m_credentialList.ResetContent();
    m_communities.clear();
    const std::vector<KOMP_SnmpRoInfo> all = Credentials();
    if (version == 3) {
        for (const KOMP_SnmpRoInfo& e : all)
            if (e.snmpVersion == 3) {
                const int item =
                    m_credentialList.AddString(SnmpV3Text(e.v3.user, e.v3.securityLevel).c_str());
                m_credentialList.SetItemData(item, static_cast<DWORD_PTR>(e.id));
            }
        // The closing new-entry item is not in the list yet, so the count here covers real
        // credentials only.
        if (m_selectedV3 >= 0 && m_selectedV3 < m_credentialList.GetCount()) {
            m_credentialList.SetCurSel(m_selectedV3);
        } else {
            // With no remembered pick, the device's own credential is looked for by its shown
            // text, since the setting's user and level are what can be compared.
            const std::string own = m_setting && !m_setting->snmpV3.user.empty()
                                        ? SnmpV3Text(m_setting->snmpV3.user, m_setting->snmpV3.securityLevel)
                                        : std::string();
            if (!own.empty()) {
                int found = -1;
                for (int i = 0; i < m_credentialList.GetCount() && found < 0; ++i) {
                    CString text;
                    m_credentialList.GetLBText(i, text);
                    // A case-blind "starts with" test: "Admin (authPriv)" matches an own text of
                    // "admin (authPriv)". The first hit ends the loop.
                    if (Lower(text.GetString()).rfind(Lower(own), 0) == 0)
                        found = i;
                }
                if (found < 0) {
                    found = m_credentialList.AddString(own.c_str());
                    // Id 0 marks a credential known only from the device's setting. SelectedV3
                    // finds nothing for it, and OnSnmpGet then falls back to the setting.
                    m_credentialList.SetItemData(found, 0);
                }
                m_credentialList.SetCurSel(found);
                m_selectedV3 = found;
            }
        }
        m_credentialList.AddString(kNewSnmpV3);
    } else {
        int selected = -1;
        for (const KOMP_SnmpRoInfo& e : all)
            if (e.snmpVersion != 3) {
                const int item = m_credentialList.AddString(ShownCommunity(e).c_str());
                m_credentialList.SetItemData(item, static_cast<DWORD_PTR>(e.id));
                // Pushed in step with AddString, because SelectedCredential uses the list index to
                // read m_communities. This needs a list that keeps insertion order.
                m_communities.push_back(e.roCommunity);
                // If several entries share the community, the first one is selected.
                if (selected < 0 && !preferred.empty() && e.roCommunity == preferred)
                    selected = item;
            }
        m_currentCommunity = preferred;
        // A preferred community that is not in the store still gets an item, masked and with id 0,
        // plus its own place in m_communities so the indexes stay aligned.
        if (selected < 0 && !preferred.empty()) {
            selected = m_credentialList.AddString(MaskedCommunity(preferred).c_str());
            m_credentialList.SetItemData(selected, 0);
            m_communities.push_back(preferred);
        }
        m_credentialList.AddString(kNewSnmpString);
        // When nothing is preferred, selected is still -1, which leaves the list without a
        // selection.
        m_credentialList.SetCurSel(selected);
    }
    // The new-entry item is now counted, so it is taken off: three credentials give a count of 4
    // and valid indexes 0 to 2.
    if (version == 3)
        m_credentialList.SetCurSel(
            m_selectedV3 >= 0 && m_selectedV3 < m_credentialList.GetCount() - 1 ? m_selectedV3 : -1);
    m_lastCredentialSel = m_credentialList.GetCurSel();
}

// Empty when nothing or the closing new-entry item is selected. For version 3 the result is the
// shown text, such as "admin (authPriv)", good for telling that something is chosen but not for a
// query.
std::string CGenericDevicePage::SelectedCredential() const {
    const int sel = m_credentialList.GetCurSel();
    if (sel < 0 || sel >= m_credentialList.GetCount() - 1)
        return {};
    if (GetSnmpVersion() != 3)
        return sel < static_cast<int>(m_communities.size()) ? m_communities[sel] : std::string();
    CString text;
    m_credentialList.GetLBText(sel, text);
    return text.GetString();
}

// Looks the selected id up in the store again. No selection, id 0 and an id no longer stored all
// give nullopt.
std::optional<KOMP_Snmpv3> CGenericDevicePage::SelectedV3() const {
    const int sel = m_credentialList.GetCurSel();
    if (sel < 0)
        return std::nullopt;
    const int id = static_cast<int>(m_credentialList.GetItemData(sel));
    for (const KOMP_SnmpRoInfo& e : Credentials())
        if (id != 0 && e.id == id)
            return e.v3;
    return std::nullopt;
}

AccessValues CGenericDevicePage::ReadAccess() const {
    AccessValues access;
    access.snmpVersion = GetSnmpVersion();
    access.community = access.snmpVersion == 3 ? std::string() : SelectedCredential();
    if (access.snmpVersion == 3)
        access.v3 = SelectedV3();
    const int sel = m_credentialList.GetCurSel();
    access.snmpRoInfoId = sel >= 0 ? static_cast<int>(m_credentialList.GetItemData(sel)) : 0;
    const int server = m_serverList.GetCurSel();
    // Index 0 and no selection both mean no network server, stored as id 0.
    access.applianceId = server > 0 ? static_cast<int>(m_serverList.GetItemData(server)) : 0;
    return access;
}

// The list is rebuilt only when the clicked button ended up checked. The version argument serves
// just to choose the label.
void CGenericDevicePage::OnVersionClicked(UINT id, int version) {
    MarkModified();
    if (IsDlgButtonChecked(id)) {
        FillCredentialList();
        for (UINT other : {IDC_GD_V1, IDC_GD_V2C, IDC_GD_V3})
            if (other != id)
                CheckDlgButton(other, 0);
    }
    m_labelCredential.SetWindowText(version == 3 ? kCredentialLabel : kRoLabel);
}

void CGenericDevicePage::OnVersion1() {
    OnVersionClicked(IDC_GD_V1, 1);
}

void CGenericDevicePage::OnVersion2c() {
    OnVersionClicked(IDC_GD_V2C, 2);
}

void CGenericDevicePage::OnVersion3() {
    OnVersionClicked(IDC_GD_V3, 3);
}

// Picking the last item opens a dialog for a new entry; if that fails or is cancelled, the
// previous selection returns and the page is not marked modified.
void CGenericDevicePage::OnCredentialChange() {
    int sel = m_credentialList.GetCurSel();
    const int count = m_credentialList.GetCount();
    const int version = GetSnmpVersion();
    if (count > 0 && sel == count - 1 &&
        !(version == 3 ? NewV3Credential(sel) : NewCommunity(sel, version))) {
        m_credentialList.SetCurSel(m_lastCredentialSel);
        return;
    }
    // Read again because the dialog helpers insert the new entry and select it.
    sel = m_credentialList.GetCurSel();
    m_lastCredentialSel = sel;
    MarkModified();
    if (version == 3)
        m_selectedV3 = sel;
    else if (sel >= 0 && sel < static_cast<int>(m_communities.size()))
        m_currentCommunity = m_communities[sel];
}

// The new entry is inserted at the index of the new-entry item, which moves down and stays last:
// with sel 2, the credential takes 2 and the new-entry item 3. A stored id of 0 counts as no
// entry.
bool CGenericDevicePage::NewV3Credential(int sel) {
    discovery::AccessSettingsLists lists(*KOMPlus::Instance(), false);
    CSnmpV3CredentialDlg dlg(lists, this);
    if (dlg.DoModal() != IDOK || dlg.Stored().id == 0)
        return false;
    const KOMP_SnmpRoInfo& added = dlg.Stored();
    m_credentialList.InsertString(sel, SnmpV3Text(added.v3.user, added.v3.securityLevel).c_str());
    m_credentialList.SetItemData(sel, static_cast<DWORD_PTR>(added.id));
    m_credentialList.SetCurSel(sel);
    m_selectedV3 = sel;
    return true;
}

bool CGenericDevicePage::NewCommunity(int sel, int version) {
    // The edit dialog reports only success, so the new entry is recognised as the one whose id was
    // not there before.
    std::vector<int> before;
    for (const KOMP_SnmpRoInfo& e : Credentials())
        before.push_back(e.id);
    discovery::AccessSettingsLists lists(*KOMPlus::Instance(), false);
    if (!discovery::EditAccessEntry(lists, discovery::kSnmp, -1, this, version))
        return false;
    for (const KOMP_SnmpRoInfo& e : Credentials())
        if (std::find(before.begin(), before.end(), e.id) == before.end()) {
            // At most 127 characters are kept; a shorter community is taken whole.
            const std::string community = e.roCommunity.substr(0, 127);
            m_credentialList.InsertString(sel, ShownCommunity(e).c_str());
            m_credentialList.SetItemData(sel, static_cast<DWORD_PTR>(e.id));
            // The same index as in the list keeps both aligned; the min keeps the iterator within
            // the vector.
            m_communities.insert(m_communities.begin() + std::min<std::size_t>(sel, m_communities.size()),
                                 community);
            m_currentCommunity = community;
            m_credentialList.SetCurSel(sel);
            break;
        }
    return true;
}

void CGenericDevicePage::OnNetworkServerChange() {
    const int sel = m_serverList.GetCurSel();
    CString text;
    if (sel >= 0)
        m_serverList.GetLBText(sel, text);
    // The new-server item is recognised by its text, not its position. Without a selection the
    // text stays empty.
    if (text == kNewNetworkServer) {
        std::vector<KOMP_Appliance> before;
        KOMPlus::Instance()->GetAppliances(before);
        discovery::AccessSettingsLists lists(*KOMPlus::Instance(), false);
        std::vector<KOMP_Appliance> after;
        if (discovery::EditAccessEntry(lists, discovery::kServer, -1, this) &&
            KOMPlus::Instance()->GetAppliances(after) && after.size() > before.size()) {
            // Takes the last appliance as the new one, so this relies on the store listing
            // additions at the end.
            const KOMP_Appliance& added = after.back();
            const int item = m_serverList.InsertString(m_serverList.GetCount() - 1, added.alias.c_str());
            m_serverList.SetItemData(item, static_cast<DWORD_PTR>(added.id));
            m_serverList.SetCurSel(item);
        } else {
            // Back to the first item, which ReadAccess takes as no server.
            m_serverList.SetCurSel(0);
        }
    }
    MarkModified();
}

void CGenericDevicePage::OnSnmpGet() {
    if (m_query.IsRunning())
        return;
    UpdateData(TRUE);
    std::string address;
    if (!GetManagementAddress(address)) {
        Tell(kBadManageIp);
        return;
    }
    // This covers version 3 too, where the credential's shown text only has to be non-empty.
    if (StlHelper::trim(SelectedCredential()).empty()) {
        Tell(kEnterSnmpInfo);
        return;
    }
    CString portText;
    m_port.GetWindowText(portText);
    const auto port = ParseSnmpPort(portText.GetString());
    if (!port) {
        Tell(kBadSnmpPort);
        return;
    }
    iptools::SnmpTarget target;
    target.address = address;
    target.port = *port;
    target.version = GetSnmpVersion();
    if (target.version == 3) {
        // A stored credential comes first; an item with id 0 has none, so the device's setting
        // supplies it.
        if (auto v3 = SelectedV3())
            target.v3 = *v3;
        else if (m_setting)
            target.v3 = m_setting->snmpV3;
    } else {
        target.community = StlHelper::trim(SelectedCredential());
    }
    const int server = m_serverList.GetCurSel();
    if (server > 0 && m_serverList.GetItemData(server) != kNewServerData) {
        // A device reached through a network server is asked by that server.
        outside::TellNotAvailable(kServerQuery);
        return;
    }
    // The name is asked for only when a new device is being described, so modifying one never
    // renames it.
    m_queryWithName = !m_modifyMode;
    // Kept because the address field can change while the worker runs; OnSnmpDone must work with
    // the address actually asked.
    m_queryAddress = address;
    if (m_query.Start(target, m_queryWithName, GetSafeHwnd(), WM_GD_SNMP_DONE))
        m_snmpGet.EnableWindow(FALSE);
}

LRESULT CGenericDevicePage::OnSnmpDone(WPARAM, LPARAM) {
    std::unique_ptr<SnmpQueryAnswer> answer = m_query.TakeAnswer();
    // Enabled before any return, so a failed query can be tried again.
    m_snmpGet.EnableWindow(TRUE);
    if (!answer)
        return 0;
    if (!answer->ok) {
        Tell(kSnmpFailed);
        return 0;
    }
    if (m_queryWithName && answer->sysNameRead) {
        const std::string name = StlHelper::trim(answer->sysName);
        // A blank system name is replaced by the queried address.
        m_deviceName = name.empty() ? m_queryAddress.c_str() : name.c_str();
    }
    if (m_queryAddress != m_lastQueriedAddress) {
        // Rows read from another address go; rows the engineer typed stay.
        RemoveSnmpRows();
        MarkModified();
        m_lastQueriedAddress = m_queryAddress;
    }
    FillInterfacesFromSnmp(answer->maps);
    UpdateData(FALSE);
    return 0;
}

void CGenericDevicePage::RemoveSnmpRows() {
    // Counts down because a deletion shifts the rows after it. Item data 1 marks a row that came
    // from SNMP.
    for (int r = m_interfaceList.GetItemCount() - 1; r >= 0; --r)
        if (m_interfaceList.GetItemData(r) == 1)
            m_interfaceList.DeleteItem(r);
}

void CGenericDevicePage::FillInterfacesFromSnmp(const SnmpMaps& maps) {
    // Supplies a bandwidth by interface name for interfaces whose answer has no usable speed.
    const auto defaults = [](const std::string& name) {
        return InterfaceTypeCfg::Instance().getBandwidth(name);
    };
    for (const InterfaceRow& row : RowsFromSnmp(maps, defaults))
        InsertInterfaceRow(row.name, row.address, row.mask, row.bandwidth, true);
}

} // namespace devicedata::generic
