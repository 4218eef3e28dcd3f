// The generic device page: its layout, its set-up from the workspace, its
// enabling rules, its modified state and its commit. The lists are in
// CGenericDevicePageLists.cpp, the SNMP settings and query in
// CGenericDevicePageSnmp.cpp.
#include "devicedata/CGenericDevicePage.h"

#include "devicedata/CPropertyBar.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/AtomicFile.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

namespace devicedata::generic {

namespace {

// Dialog units of the page's template in pixels.
RECT Dlu(int x, int y, int w, int h) {
    // The far edges are scaled after the addition, not as a scaled size, so boxes that touch in
    // dialog units also touch in pixels: the L3 box ends at (117 + 95) * 13 / 8 = 344, and the L2
    // box starts at 212 * 13 / 8 = 344.
    return RECT{x * 7 / 4, y * 13 / 8, (x + w) * 7 / 4, (y + h) * 13 / 8};
}

// Reads an unsigned decimal and gives 0 for whatever else it meets: "1000" gives 1000, while "",
// "-5" and "10 M" give 0.
int ToInt(const std::string& text) {
    // Nine digits are at most 999999999, which fits an int, so std::stoi cannot throw here.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

// Decides whether the port list and its buttons are usable. A further device type with layer-2
// ports has to be added here.
bool PortTypeOf(int type) {
    return type == DeviceType::l3_switch || type == DeviceType::lan_switch || type == DeviceType::wap;
}

} // namespace

IMPLEMENT_DYNAMIC(CGenericDevicePage, CDialog)

BEGIN_MESSAGE_MAP(CGenericDevicePage, CDialog)
ON_EN_CHANGE(IDC_GD_DEVICE_NAME, &CGenericDevicePage::OnFieldChanged)
ON_EN_CHANGE(IDC_GD_MANAGE_IP, &CGenericDevicePage::OnFieldChanged)
ON_EN_CHANGE(IDC_GD_SNMP_PORT, &CGenericDevicePage::OnFieldChanged)
ON_BN_CLICKED(IDC_GD_ADD_INTERFACE, &CGenericDevicePage::OnAddInterface)
ON_BN_CLICKED(IDC_GD_DELETE_INTERFACES, &CGenericDevicePage::OnDeleteInterfaces)
ON_BN_CLICKED(IDC_GD_MODIFY_INTERFACE, &CGenericDevicePage::OnModifyInterface)
ON_BN_CLICKED(IDC_GD_ADD_PORTS, &CGenericDevicePage::OnAddPorts)
ON_BN_CLICKED(IDC_GD_DELETE_PORTS, &CGenericDevicePage::OnDeletePorts)
ON_BN_CLICKED(IDC_GD_MODIFY_PORT, &CGenericDevicePage::OnModifyPort)
ON_NOTIFY(NM_DBLCLK, IDC_GD_INTERFACE_LIST, &CGenericDevicePage::OnInterfaceListDblClk)
ON_NOTIFY(NM_DBLCLK, IDC_GD_PORT_LIST, &CGenericDevicePage::OnPortListDblClk)
ON_BN_CLICKED(IDC_GD_PREVIEW, &CGenericDevicePage::OnPreviewConfig)
ON_BN_CLICKED(IDC_GD_SNMP_GET, &CGenericDevicePage::OnSnmpGet)
ON_MESSAGE(WM_GD_SNMP_DONE, &CGenericDevicePage::OnSnmpDone)
ON_BN_CLICKED(IDC_GD_V1, &CGenericDevicePage::OnVersion1)
ON_BN_CLICKED(IDC_GD_V2C, &CGenericDevicePage::OnVersion2c)
ON_BN_CLICKED(IDC_GD_V3, &CGenericDevicePage::OnVersion3)
ON_CBN_SELCHANGE(IDC_GD_CREDENTIAL, &CGenericDevicePage::OnCredentialChange)
ON_CBN_SELCHANGE(IDC_GD_NETWORK_SERVER, &CGenericDevicePage::OnNetworkServerChange)
ON_CBN_SELCHANGE(IDC_GD_DRIVER, &CGenericDevicePage::OnDriverChange)
ON_BN_CLICKED(IDC_GD_APPLY, &CGenericDevicePage::OnApplyButton)
END_MESSAGE_MAP()

CGenericDevicePage::CGenericDevicePage(CWnd* parent) : CDialog(kPageTemplateId, parent) {}

// Has to be called before DoModal: OnInitDialog looks the device up by this name, and the modify
// flag makes it load the device's rows and lock the name field.
void CGenericDevicePage::SetDeviceToModify(const std::string& host) {
    m_modifyMode = true;
    m_deviceName = host.c_str();
}

// Creates the controls in code. They must exist before OnInitDialog adds columns and texts, and
// the order of creation is also the tab order, so moving a line changes how the Tab key travels.
void CGenericDevicePage::BuildLayout() {
    SetWindowText(m_caption.empty() ? kPageCaption : m_caption.c_str());
    // The page proper is 467 by 510 pixels. The extra 44 hold the button row, which starts 8
    // pixels below the page and is 26 high, leaving 10 beneath it.
    SetDialogSize(267 * 7 / 4, 314 * 13 / 8 + 44);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD tab = child | WS_TABSTOP;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    // The group boxes first, so that the controls in them lie above them.
    m_groupL3.Create("L3 Interface Information", child | BS_GROUPBOX, Dlu(5, 117, 258, 95), this, 0xffff);
    m_groupL2.Create("L2 Interface Information", child | BS_GROUPBOX, Dlu(5, 212, 258, 95), this, 0xffff);
    m_groupSnmp.Create("SNMP Community String", child | BS_GROUPBOX, Dlu(5, 71, 258, 40), this, 0xffff);
    m_name.Create(tab | WS_BORDER | ES_AUTOHSCROLL, Dlu(74, 4, 87, 13), this, IDC_GD_DEVICE_NAME);
    m_address.Create(tab | WS_BORDER, Dlu(74, 22, 87, 13), this, IDC_GD_MANAGE_IP);
    m_driverList.Create(tab | list, Dlu(74, 39, 88, 70), this, IDC_GD_DRIVER);
    m_serverList.Create(tab | list, Dlu(74, 55, 88, 59), this, IDC_GD_NETWORK_SERVER);
    m_labelVersion.Create(kVersionLabel, child, Dlu(8, 81, 33, 9), this);
    // WS_GROUP opens the radio group here. V2c and V3 follow without it and so belong to the same
    // group, which makes the three exclude each other when clicked.
    m_v1.Create("V1", tab | BS_AUTORADIOBUTTON | WS_GROUP, Dlu(42, 81, 24, 10), this, IDC_GD_V1);
    m_v2c.Create("V2c", tab | BS_AUTORADIOBUTTON, Dlu(74, 81, 27, 10), this, IDC_GD_V2C);
    m_v3.Create("V3", tab | BS_AUTORADIOBUTTON, Dlu(109, 81, 24, 10), this, IDC_GD_V3);
    m_port.Create(tab | WS_BORDER | ES_NUMBER, Dlu(166, 78, 31, 12), this, IDC_GD_SNMP_PORT);
    m_credentialList.Create(tab | list, Dlu(75, 94, 122, 97), this, IDC_GD_CREDENTIAL);
    m_snmpGet.Create("SNMP Get", tab, Dlu(214, 93, 43, 14), this, IDC_GD_SNMP_GET);
    m_addInterface.Create("Add", tab, Dlu(221, 128, 36, 14), this, IDC_GD_ADD_INTERFACE);
    m_deleteInterfaces.Create("Delete", tab, Dlu(221, 155, 36, 14), this, IDC_GD_DELETE_INTERFACES);
    m_modifyInterface.Create("Modify", tab, Dlu(221, 182, 36, 14), this, IDC_GD_MODIFY_INTERFACE);
    m_addPorts.Create("Add", tab, Dlu(221, 225, 36, 14), this, IDC_GD_ADD_PORTS);
    m_deletePorts.Create("Delete", tab, Dlu(221, 252, 36, 14), this, IDC_GD_DELETE_PORTS);
    m_modifyPort.Create("Modify", tab, Dlu(221, 279, 36, 14), this, IDC_GD_MODIFY_PORT);
    m_labelName.Create("Device Name:", child, Dlu(8, 8, 64, 9), this);
    m_interfaceList.Create(tab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, Dlu(9, 127, 209, 81), this,
                           IDC_GD_INTERFACE_LIST);
    m_portList.Create(tab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, Dlu(9, 222, 210, 81), this,
                      IDC_GD_PORT_LIST);
    m_labelIp.Create("Management IP:", child, Dlu(8, 25, 64, 9), this);
    m_labelDriver.Create("Device Driver:", child, Dlu(8, 41, 64, 9), this);
    m_labelServer.Create("Network Server:", child, Dlu(8, 57, 64, 9), this);
    m_labelPort.Create("Port:", child, Dlu(143, 81, 19, 8), this);
    m_labelCredential.Create(kCredentialLabel, child, Dlu(8, 97, 66, 9), this, IDC_GD_CREDENTIAL_LABEL);
    // The sheet's buttons under the page.
    const int y = 314 * 13 / 8 + 8;
    m_preview.Create("Preview...", tab, RECT{12, y, 100, y + 26}, this, IDC_GD_PREVIEW);
    const int right = 267 * 7 / 4 - 8;
    // Each button takes a slot of 84 pixels, 78 for itself and 6 for the gap. With right at 459
    // the row starts at 207 for three buttons and at 291 for two.
    int x = right - (m_withApply ? 3 : 2) * 84;
    m_ok.Create("OK", tab | BS_DEFPUSHBUTTON, RECT{x, y, x + 78, y + 26}, this, IDOK);
    x += 84;
    m_cancel.Create("Cancel", tab, RECT{x, y, x + 78, y + 26}, this, IDCANCEL);
    if (m_withApply) {
        x += 84;
        m_apply.Create("Apply", tab, RECT{x, y, x + 78, y + 26}, this, IDC_GD_APPLY);
    }
    SetDefID(IDOK);
}

// Only the device name travels through UpdateData. The other fields are read from their controls
// in ReadDraft, so UpdateData(TRUE) alone does not refresh them.
void CGenericDevicePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_GD_DEVICE_NAME, m_deviceName);
}

// Brings the page up in dependent steps: the stored setting first, then the driver selector, which
// settles m_deviceType, then the device's rows, and last the fields that a stored setting may
// override.
BOOL CGenericDevicePage::OnInitDialog() {
    // Filling the page from the workspace is no change of the engineer's.
    m_initialising = true;
    CDialog::OnInitDialog();
    int version = 1;
    const std::string host = m_deviceName.GetString();
    DeviceSetting stored;
    // m_setting is filled only when the lookup succeeds, so later code can test it to tell a
    // device with stored settings from one without. Otherwise the version stays 1.
    if (!host.empty() && KOMPlus::Instance()->GetDeviceSetting(host, stored)) {
        m_setting = stored;
        version = stored.getSnmpVersion();
    }
    m_name.SetLimitText(100);
    m_interfaceList.SetExtendedStyle(0x420);
    m_portList.SetExtendedStyle(0x420);
    // The column order is a contract: ReadDraft, FindInterfaceRow and OnModifyInterface read the
    // cells back by index, 0 for the name, 1 for the address, 2 for the mask and 3 for the
    // bandwidth.
    m_interfaceList.InsertColumn(0, kColInterfaceName, LVCFMT_LEFT, 100);
    m_interfaceList.InsertColumn(1, kColIpAddress, LVCFMT_LEFT, 80);
    m_interfaceList.InsertColumn(2, kColMask, LVCFMT_LEFT, 86);
    m_interfaceList.InsertColumn(3, kColBandwidth, LVCFMT_LEFT, 66);
    const char* portColumns[] = {kColName, kColSpeed, kColDuplex, kColMode, kColVlan};
    for (int c = 0; c < 5; ++c)
        m_portList.InsertColumn(c, portColumns[c], LVCFMT_LEFT, c == 0 ? 100 : 90);
    InitDriverSelector();
    LoadExistingDevice();
    ShowSnmpVersion(version);
    FillCredentialList();
    // The address handed in by the caller is only a start value; a stored setting replaces it a
    // few lines below.
    m_address.SetWindowText(m_presetAddress.c_str());
    m_lastQueriedAddress = m_presetAddress;
    int server = 0;
    if (m_setting) {
        server = m_setting->getApplianceID();
        m_address.SetWindowText(m_setting->getManageIpAddr().textForm().c_str());
        m_port.SetWindowText(std::to_string(m_setting->getSNMPPort()).c_str());
    } else {
        m_port.SetWindowText(kDefaultPort);
    }
    FillNetworkServerList(server);
    SelectDeviceNetworkServer();
    // This goes by the device's own type, whereas UpdatePortControls goes by the driver selected
    // in the list.
    if (!PortTypeOf(m_deviceType))
        EnablePortControls(false, false);
    // Writes the name into its field. This may raise a change notification, so it has to happen
    // while m_initialising is still set, or the page would open as modified.
    UpdateData(FALSE);
    m_initialising = false;
    return TRUE;
}

// Settles the driver from three sources in turn: the driver stored for the host if it is a generic
// one, else the generic driver of the device's subtype, else the one of the page's own type. Then
// it fills the list and selects the match.
void CGenericDevicePage::InitDriverSelector() {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (m_modifyMode && topo) {
        const TopoDevice device = topo->FindDevice(m_deviceName.GetString());
        if (device.isValid()) {
            // A stored driver that is not generic is treated like a missing one, because this page
            // can only offer generic drivers.
            if (!KOMPlus::Instance()->GetDriverIDByHostName(device.name, m_driverId) ||
                TypeOfGenericDriver(m_driverId) < 0)
                m_driverId = GenericDriverId(device.getSubType());
            m_deviceType = device.getMainType();
        }
    }
    // Types set by the caller win. The default depends on m_deviceType and so must come after the
    // lookup above, which may have changed it.
    if (m_offeredTypes.empty())
        m_offeredTypes = OfferedDeviceTypes(m_deviceType);
    // One generic driver per device type; the page's own type picks its
    // driver when the device has none yet.
    if (m_driverId.empty())
        m_driverId = GenericDriverId(m_deviceType);
    int selected = -1;
    for (int type : m_offeredTypes) {
        const int item = m_driverList.AddString(DeviceType::Int2Str(type).c_str());
        // The type is kept as item data so that GetSelectedDriverType can read it back without
        // parsing the displayed text.
        m_driverList.SetItemData(item, static_cast<DWORD_PTR>(type));
        if (GenericDriverId(type) == m_driverId)
            selected = item;
    }
    // If no offered type has this driver, the first entry is selected; with an empty list the
    // selection is -1, which GetSelectedDriverType reports as no type.
    m_driverList.SetCurSel(selected >= 0 ? selected : (m_driverList.GetCount() > 0 ? 0 : -1));
}

// Fills both lists from the topology when a device is being modified. A host that is not found, or
// is not a router by isRouter, leaves them empty.
void CGenericDevicePage::LoadExistingDevice() {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!m_modifyMode || !topo)
        return;
    // The name is the key to the topology device, its stored setting and its configuration file,
    // so it is locked even if the lookup below finds nothing.
    m_name.EnableWindow(FALSE);
    const std::string host = m_deviceName.GetString();
    const TopoDevice device = topo->FindDevice(host);
    if (!device.isValid() || !device.isRouter())
        return;
    for (const TopoInterface& i : topo->GetInterfaces(host)) {
        const bool none = i.ip.isNull();
        std::string address = none ? "" : i.ip.unmaskedAddress().textForm();
        std::string mask = none ? "" : i.ip.mask().textForm();
        // An all-zero address or mask is shown as an empty cell, just like an interface that has
        // no address.
        if (address == "0.0.0.0")
            address.clear();
        if (mask == "0.0.0.0")
            mask.clear();
        // Switch ports come back as ports.
        bool isPort = false;
        // An interface counts as a port only if a switch port of the same name has a mode. The
        // port loop below skips ports without a mode by the same test, so the two conditions must
        // stay in step or a name could land in both lists or in neither.
        for (const SwitchPort& p : topo->GetSwitchPorts(host))
            isPort = isPort || (p.name == i.name && !p.mode.empty());
        if (!isPort)
            InsertInterfaceRow(i.name, address, mask, static_cast<int>(i.bandwidthKbps));
    }
    // The import keeps no port speed; the stored configuration says it.
    std::string stored;
    // Without a workspace manager the text stays empty. The result of the read is not checked,
    // since a missing speed only leaves its cell blank.
    if (auto manager = WorkspaceTopologyManager::ForCurrentWorkspace())
        ReadWholeFile(manager->ConfigFileOf(host), stored);
    const auto speeds = PortSpeedsOf(stored);
    for (const SwitchPort& p : topo->GetSwitchPorts(host)) {
        if (p.mode.empty())
            continue;
        const auto speed = speeds.find(p.name);
        // The VLAN cell depends on the mode: a trunk shows its VLAN list, other modes the access
        // VLAN, so 10 becomes "10" and 0 becomes an empty cell.
        InsertPortRow(
            PortRow{p.name, speed == speeds.end() ? "" : speed->second, p.duplex, p.mode,
                    p.mode == "trunk" ? p.trunkVlans : (p.accessVlan ? std::to_string(p.accessVlan) : "")});
    }
}

// The row helpers and change handlers all report through here, so the one test of m_initialising
// keeps loading from counting as an edit. OnApply commits nothing unless the flag is set.
void CGenericDevicePage::MarkModified() {
    if (!m_initialising)
        m_modified = true;
}

// Version 3 is the fallback, so it is also the answer when no button is checked.
int CGenericDevicePage::GetSnmpVersion() const {
    if (IsDlgButtonChecked(IDC_GD_V1))
        return 1;
    if (IsDlgButtonChecked(IDC_GD_V2C))
        return 2;
    return 3;
}

// Values other than 2 and 3 select V1. CheckDlgButton does not clear the other buttons, so this
// relies on none of them being checked yet, as in OnInitDialog, or on the right one being checked
// already.
void CGenericDevicePage::ShowSnmpVersion(int version) {
    CheckDlgButton(version == 2 ? IDC_GD_V2C : version == 3 ? IDC_GD_V3 : IDC_GD_V1, 1);
    m_labelCredential.SetWindowText(version == 3 ? kCredentialLabel : kRoLabel);
}

// Returns false and leaves the caller's string untouched when the text does not parse as a
// management address.
bool CGenericDevicePage::GetManagementAddress(std::string& address) const {
    CString text;
    m_address.GetWindowText(text);
    const auto parsed = ParseManagementAddress(text.GetString());
    if (!parsed)
        return false;
    address = *parsed;
    return true;
}

// An empty id means that no usable driver is selected.
std::string CGenericDevicePage::GetSelectedDriverId() const {
    const int type = GetSelectedDriverType();
    return type < 0 ? std::string() : GenericDriverId(type);
}

// Gives -1 both for an empty selection and for a type the factory has no register for, so callers
// have a single failure value to test.
int CGenericDevicePage::GetSelectedDriverType() const {
    const int sel = m_driverList.GetCurSel();
    if (sel < 0)
        return -1;
    const int type = static_cast<int>(m_driverList.GetItemData(sel));
    return QVDeviceFactory::Instance()->GetRegister(type) ? type : -1;
}

void CGenericDevicePage::EnablePortControls(bool list, bool buttons) {
    m_portList.EnableWindow(list);
    m_addPorts.EnableWindow(buttons);
    m_deletePorts.EnableWindow(buttons);
    m_modifyPort.EnableWindow(buttons);
}

// Judges by the main type in the register, not by the listed type itself. A selection without a
// register counts as kUnclassifiedType.
void CGenericDevicePage::UpdatePortControls() {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(GetSelectedDriverType());
    const int main = reg ? reg->GetMainType() : kUnclassifiedType;
    EnablePortControls(PortTypeOf(main), PortTypeOf(main));
}

// Edit controls send this notification for text set by code as well as for typing, which is why
// MarkModified has to check for initialisation.
void CGenericDevicePage::OnFieldChanged() {
    MarkModified();
    UpdatePortControls();
}

void CGenericDevicePage::OnDriverChange() {
    MarkModified();
    // A driver of a type with ports lets ports be given.
    UpdatePortControls();
}

// Each entry carries its server id as item data, with 0 for no server and kNewServerData for the
// closing entry that stands for a new one. The empty choice is selected first, so an id that
// matches no server falls back to it.
void CGenericDevicePage::FillNetworkServerList(int id) {
    m_serverList.ResetContent();
    m_serverList.SetItemData(m_serverList.AddString(kNone), 0);
    m_serverList.SetCurSel(0);
    std::vector<KOMP_Appliance> servers;
    KOMPlus::Instance()->GetAppliances(servers);
    for (const KOMP_Appliance& s : servers) {
        const int item = m_serverList.AddString(s.alias.c_str());
        m_serverList.SetItemData(item, static_cast<DWORD_PTR>(s.id));
        if (s.id == id)
            m_serverList.SetCurSel(item);
    }
    m_serverList.SetItemData(m_serverList.AddString(kNewNetworkServer), kNewServerData);
}

// Selects by item data, not by position, so it must run after FillNetworkServerList. If no entry
// matches, the present selection stays.
void CGenericDevicePage::SelectDeviceNetworkServer() {
    if (!m_setting)
        return;
    for (int i = 0; i < m_serverList.GetCount(); ++i)
        if (m_serverList.GetItemData(i) == static_cast<DWORD_PTR>(m_setting->getApplianceID())) {
            m_serverList.SetCurSel(i);
            m_serverList.EnableWindow(TRUE);
            return;
        }
}

// Takes one snapshot of the page for both the preview and the commit. Interfaces are read from the
// list control, which is their only store; ports come from m_ports, which is kept in step with its
// list.
GenericDeviceDraft CGenericDevicePage::ReadDraft() {
    // Refreshes m_deviceName from its field; without it the draft would carry the name from the
    // last exchange.
    UpdateData(TRUE);
    GenericDeviceDraft draft;
    draft.modifyMode = m_modifyMode;
    draft.hostName = m_deviceName.GetString();
    CString text;
    m_address.GetWindowText(text);
    draft.address = text.GetString();
    m_port.GetWindowText(text);
    draft.port = text.GetString();
    draft.snmpVersion = GetSnmpVersion();
    draft.credential = SelectedCredential();
    draft.driverType = GetSelectedDriverType();
    draft.driverId = GetSelectedDriverId();
    for (int r = 0; r < m_interfaceList.GetItemCount(); ++r) {
        const std::string bandwidth = m_interfaceList.GetItemText(r, 3).GetString();
        draft.interfaces.push_back(InterfaceRow{
            m_interfaceList.GetItemText(r, 0).GetString(), m_interfaceList.GetItemText(r, 1).GetString(),
            m_interfaceList.GetItemText(r, 2).GetString(), ToInt(bandwidth)});
    }
    draft.ports = m_ports;
    return draft;
}

// Works on the same draft as the commit, so the preview includes edits that have not been applied
// yet.
std::string CGenericDevicePage::BuildConfigText() {
    return GenericDeviceCommit::ConfigText(ReadDraft());
}

// The result tells whether the page may close, not whether something was written: an unmodified
// page gives TRUE without a commit, while a missing workspace topology or a refused commit gives
// FALSE.
BOOL CGenericDevicePage::OnApply() {
    if (!GetCurrentGlobalDevstock(false))
        return FALSE;
    if (!m_modified)
        return TRUE;
    const GenericDeviceDraft draft = ReadDraft();
    const CommitOutcome outcome = GenericDeviceCommit::Run(draft, ReadAccess());
    if (!outcome.committed) {
        // A refusal without text is passed over silently. In either case m_modified stays set, so
        // the next attempt runs the commit again.
        if (!outcome.refusal.text.empty())
            Tell(outcome.refusal.text, outcome.refusal.caption,
                 outcome.refusal.caption == kCaptionQuorvane ? MB_OK | MB_ICONERROR
                                                             : MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Clearing the flag keeps a following OK from committing the same data twice. m_committed is
    // not cleared here, so a sheet that was applied and then cancelled still reports a commit.
    m_modified = false;
    m_committed = true;
    // The property pane may not exist; the commit stands regardless.
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowDeviceProperty(draft.hostName, false);
    return TRUE;
}

// The base class handler is not called because it would close the dialog even after a refused
// commit.
void CGenericDevicePage::OnOK() {
    if (OnApply())
        EndDialog(IDOK);
}

// The result can be dropped, as the sheet stays open either way and OnApply reports refusals
// itself.
void CGenericDevicePage::OnApplyButton() {
    OnApply();
}

// An empty caption is passed as null so that MFC supplies its default title instead of a blank
// one.
void CGenericDevicePage::Tell(const std::string& text, const std::string& caption, UINT type) {
    MessageBox(text.c_str(), caption.empty() ? nullptr : caption.c_str(), type);
}

// A host without a stored driver is not generic here, although InitDriverSelector would still pick
// a generic driver for it.
bool IsGenericDevice(const std::string& host) {
    std::string driver;
    return KOMPlus::Instance()->GetDriverIDByHostName(host, driver) && TypeOfGenericDriver(driver) >= 0;
}

// All setters run before DoModal because OnInitDialog consumes their values. The answer comes from
// Committed and not from the dialog result, since Apply may have committed before the sheet was
// cancelled.
bool ShowGenericDeviceSheet(const GenericDeviceSheetSetup& setup, CWnd* parent) {
    CGenericDevicePage page(parent);
    page.SetSheetCaption(setup.caption);
    page.SetApplyButton(setup.withApply);
    // A device to modify takes precedence over a given type, as its type is then read from the
    // topology.
    if (!setup.deviceToModify.empty())
        page.SetDeviceToModify(setup.deviceToModify);
    else
        page.SetDeviceType(setup.deviceType);
    page.SetDeviceTypes(setup.deviceTypes);
    page.SetAddressToAdd(setup.address);
    page.DoModal();
    return page.Committed();
}

} // namespace devicedata::generic
