// The traffic path dialog: two ends, each from a device's up interfaces or
// typed as an address or a device's name, and the map to draw on; OK
// calculates and draws.
#include "mapcommands/CRoutePropDlg.h"

#include "mapcommands/CDlgSimulation.h"
#include "mapcommands/CPickDeviceDlg.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "devstock/GlobalDevstock.h"
#include "outside/NotAvailable.h"
#include "pathpanel/WorkspacePathEngine.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <strings.h>

namespace mapcommands {

// Asks for the two ends of a traffic path, the route data and the map to draw on, then calculates
// and draws the path. A caller may preset the ends before DoModal; OnInitDialog shows them, and
// the pickers and interface lists rewrite the From and To boxes. OnOK takes those two boxes as the
// final word, turns typed device names into addresses and settles the target map id.
// RunTrafficPathDialog then calculates from the dialog's getters, and looks for or creates a map
// only once a path exists.
IMPLEMENT_DYNAMIC(CRoutePropDlg, CDialog)

BEGIN_MESSAGE_MAP(CRoutePropDlg, CDialog)
ON_CBN_SELCHANGE(CRoutePropDlg::IDC_SOURCE_INTERFACES, &CRoutePropDlg::OnSourceInterface)
ON_CBN_SELCHANGE(CRoutePropDlg::IDC_DEST_INTERFACES, &CRoutePropDlg::OnDestInterface)
ON_CONTROL_RANGE(BN_CLICKED, CRoutePropDlg::IDC_NEW_MAP, CRoutePropDlg::IDC_ACTIVE_MAP,
                 &CRoutePropDlg::OnMapChoice)
ON_CONTROL_RANGE(BN_CLICKED, CRoutePropDlg::IDC_ROUTE_SNMP, CRoutePropDlg::IDC_ROUTE_SIMULATION,
                 &CRoutePropDlg::OnRouteData)
ON_BN_CLICKED(CRoutePropDlg::IDC_PICK_SOURCE, &CRoutePropDlg::OnPickSource)
ON_BN_CLICKED(CRoutePropDlg::IDC_PICK_DEST, &CRoutePropDlg::OnPickDestination)
ON_BN_CLICKED(CRoutePropDlg::IDC_SIMULATE, &CRoutePropDlg::OnSimulate)
END_MESSAGE_MAP()

namespace {

CTopologyBaseView* ActiveMapView() {
    return ChartroomCenter::Instance()->GetActiveView();
}

// Prefers the management address, then the first of the device's other addresses. Empty means no
// workspace, an unknown device or a device without addresses, and callers choose their own
// fallback.
std::string ManageAddress(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice dev = topo ? topo->FindDevice(device) : TopoDevice();
    if (!dev.isValid())
        return {};
    if (!dev.getManageIP().isNull())
        return dev.getManageIP().textForm();
    const std::vector<IpAddress> all = dev.getAllIps();
    return all.empty() ? std::string() : all.front().textForm();
}

// Strips spaces and tabs at both ends only. For a tab, a space, "r1" and a space, first is 2 and
// the last kept position is 3, so 3 - 2 + 1 = 2 characters remain. Blank text gives an empty
// string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CRoutePropDlg::CRoutePropDlg(CWnd* pParent) : CDialog(IDD_TRAFFIC_PATH, pParent) {}

// Fills three parallel vectors: index i is the same interface in each, and the selection handlers
// and MaskOf rely on that. Interfaces that are shut down or have no address are skipped in all
// three together.
void CRoutePropDlg::FillInterfaces(const std::string& device, std::vector<std::string>& names,
                                   std::vector<std::string>& addresses, std::vector<std::string>& masks) {
    // Clearing before the workspace test makes sure a failed lookup leaves empty lists and not
    // those of the previous device.
    names.clear();
    addresses.clear();
    masks.clear();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo)
        return;
    for (const TopoInterface& i : topo->GetInterfaces(device)) {
        if (i.isShutDown() || i.ip.isNull())
            continue;
        names.push_back(i.name);
        addresses.push_back(i.ip.unmaskedAddress().textForm());
        masks.push_back(i.ip.mask().textForm());
    }
}

void CRoutePropDlg::SetSourceDevice(const std::string& device) {
    m_sourceDevice = device;
    FillInterfaces(device, m_sourceIfNames, m_sourceIfAddresses, m_sourceIfMasks);
}

// Takes an address as the source and looks up which device owns it. The address is kept even when
// no device is found, so an end outside the workspace can still be used.
void CRoutePropDlg::SetSourceByIp(const std::string& address) {
    m_sourceAddress = address;
    m_sourceIfAddresses.clear();
    m_sourceIfNames.clear();
    m_sourceIfMasks.clear();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice dev = topo ? topo->FindDeviceByIp(address) : TopoDevice();
    if (!dev.isValid())
        return;
    m_sourceDevice = dev.getName();
    // Only a router gets its interface list filled here; for another device the lists stay empty
    // as cleared above.
    if (dev.isRouter())
        FillInterfaces(m_sourceDevice, m_sourceIfNames, m_sourceIfAddresses, m_sourceIfMasks);
}

// Keeps the address whether or not a device owns it; a known owner also brings its name and
// interface lists, with no test for a router as on the source side.
void CRoutePropDlg::SetDestination(const std::string& address, const std::string&) {
    m_destAddress = address;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice dev = topo ? topo->FindDeviceByIp(address) : TopoDevice();
    if (dev.isValid()) {
        m_destDevice = dev.getName();
        FillInterfaces(m_destDevice, m_destIfNames, m_destIfAddresses, m_destIfMasks);
    }
}

// Gives the mask stored at the same index as the first equal address, or the host mask when the
// address is not in the list, as with one typed by hand. The loop stops at the shorter vector, so
// lists of unequal length are not read past their end.
std::string CRoutePropDlg::MaskOf(const std::string& address, const std::vector<std::string>& addresses,
                                  const std::vector<std::string>& masks) {
    for (size_t i = 0; i < addresses.size() && i < masks.size(); ++i)
        if (addresses[i] == address)
            return masks[i];
    return kHostMask;
}

void CRoutePropDlg::BuildLayout() {
    SetWindowText("Map Traffic Path");
    SetDialogSize(470, 330);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_fromLabel.Create("From:", child, RECT{10, 14, 60, 32}, this);
    m_from.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, RECT{65, 10, 215, 32}, this, IDC_FROM);
    m_sourceList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{225, 10, 424, 32}, this,
                        IDC_SOURCE_INTERFACES);
    m_pickSource.Create("...", child | WS_TABSTOP, RECT{430, 10, 460, 32}, this, IDC_PICK_SOURCE);
    m_toLabel.Create("To:", child, RECT{10, 48, 60, 66}, this);
    m_to.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, RECT{65, 44, 215, 66}, this, IDC_TO);
    m_destList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{225, 44, 424, 66}, this,
                      IDC_DEST_INTERFACES);
    m_pickDest.Create("...", child | WS_TABSTOP, RECT{430, 44, 460, 66}, this, IDC_PICK_DEST);
    m_routeLabel.Create("Route data:", child, RECT{10, 84, 200, 102}, this);
    m_snmp.Create("SNMP", child | WS_TABSTOP | BS_RADIOBUTTON, RECT{20, 104, 110, 124}, this, IDC_ROUTE_SNMP);
    m_cached.Create("Cached Live Route Table", child | BS_RADIOBUTTON, RECT{110, 104, 285, 124}, this,
                    IDC_ROUTE_CACHED);
    m_simulation.Create("Simulation", child | BS_RADIOBUTTON, RECT{285, 104, 380, 124}, this,
                        IDC_ROUTE_SIMULATION);
    m_simulate.Create("Simulate...", child | WS_TABSTOP, RECT{380, 101, 460, 127}, this, IDC_SIMULATE);
    m_note.Create("Paths follow the stored route tables, or with Simulation those of the last route table "
                  "simulation; live route data is not available on this platform.",
                  child | SS_LEFT, RECT{20, 126, 460, 160}, this);
    m_mapLabel.Create("Show the path on:", child, RECT{10, 170, 200, 188}, this);
    m_newMap.Create("New map", child | WS_TABSTOP | BS_RADIOBUTTON, RECT{20, 190, 150, 210}, this,
                    IDC_NEW_MAP);
    m_existingMap.Create("An existing map", child | BS_RADIOBUTTON, RECT{20, 214, 150, 234}, this,
                         IDC_EXISTING_MAP);
    m_mapList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{155, 212, 460, 234}, this, IDC_MAP_LIST);
    m_activeMap.Create("The active map", child | BS_RADIOBUTTON, RECT{20, 238, 200, 258}, this,
                       IDC_ACTIVE_MAP);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{300, 292, 375, 318}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{385, 292, 460, 318}, this, IDCANCEL);
    SetDefID(IDOK);
}

// Rebuilds one end after its device is known: interface vectors, drop-down, address member and
// edit box. The references at the top select the side, so both ends follow the same steps. The
// drop-down is filled in vector order because the selection handlers use its index on the address
// vector.
void CRoutePropDlg::ShowSide(bool source) {
    const std::string& device = source ? m_sourceDevice : m_destDevice;
    auto& names = source ? m_sourceIfNames : m_destIfNames;
    auto& addresses = source ? m_sourceIfAddresses : m_destIfAddresses;
    auto& masks = source ? m_sourceIfMasks : m_destIfMasks;
    std::string& address = source ? m_sourceAddress : m_destAddress;
    CEdit& edit = source ? m_from : m_to;
    CComboBox& list = source ? m_sourceList : m_destList;
    FillInterfaces(device, names, addresses, masks);
    list.ResetContent();
    for (const std::string& n : names)
        list.AddString(n.c_str());
    if (names.empty()) {
        address = ManageAddress(device);
        // A destination without addresses falls back to the device name, while a source is left
        // empty. DeviceEndAddress keeps the same rule for typed names.
        if (address.empty() && !source)
            address = device;
        list.EnableWindow(FALSE);
    } else {
        address = addresses.front();
        list.SetCurSel(0);
        list.EnableWindow(TRUE);
    }
    edit.SetWindowText(address.c_str());
}

// Shows the preset ends and fills the map choices. An end with a known device goes through
// ShowSide; otherwise just its address is shown and its interface list is disabled, as there is
// nothing to choose from.
BOOL CRoutePropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_sourceDevice.empty()) {
        ShowSide(true);
    } else {
        m_from.SetWindowText(m_sourceAddress.c_str());
        m_sourceList.EnableWindow(FALSE);
    }
    if (!m_destDevice.empty()) {
        ShowSide(false);
    } else {
        m_to.SetWindowText(m_destAddress.c_str());
        m_destList.EnableWindow(FALSE);
    }
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    m_mapIds.clear();
    for (CTopologyBaseView* v : views) {
        const canvas::CNetMap* map = v ? v->GetNetMap() : nullptr;
        // Only L3 maps are offered, and each map id once, since several views may show the same
        // map. The id is added together with the name, so a position in the drop-down is also an
        // index into m_mapIds, as OnOK needs.
        if (!map || map->GetNetMapType() != canvas::kMapL3 ||
            std::find(m_mapIds.begin(), m_mapIds.end(), map->GetId()) != m_mapIds.end())
            continue;
        m_mapList.AddString(map->GetName().c_str());
        m_mapIds.push_back(map->GetId());
    }
    // With no map to list, the choice goes to a new map, and the existing-map controls are
    // disabled below.
    if (m_mapIds.empty())
        m_mapChoice = kNewMap;
    else
        m_mapList.SetCurSel(0);
    m_mapList.EnableWindow(m_mapChoice == kExistingMap && !m_mapIds.empty());
    m_existingMap.EnableWindow(!m_mapIds.empty());
    m_activeMap.EnableWindow(ActiveMapView() != nullptr);
    // Both radio groups store their choice as the offset from the group's first control id. The
    // ids must stay consecutive and in the order of the choice constants, or the wrong button is
    // checked.
    CheckRadioButton(IDC_NEW_MAP, IDC_ACTIVE_MAP, IDC_NEW_MAP + m_mapChoice);
    CheckRadioButton(IDC_ROUTE_SNMP, IDC_ROUTE_SIMULATION, IDC_ROUTE_SNMP + m_routeData);
    m_from.SetFocus();
    // FALSE tells the framework that the focus has been set here, so it does not move it to the
    // first control.
    return FALSE;
}

// Finds the workspace's own spelling of a typed device name. An exact match wins; otherwise the
// first device that differs only in case is taken, so "core-1" gives "Core-1" when that is the
// stored name. Empty means no such device.
std::string CRoutePropDlg::WorkspaceDeviceNamed(const std::string& text) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || text.empty())
        return {};
    if (topo->HasDevice(text))
        return text;
    // Engineers type host names in any case.
    for (const TopoDevice& d : topo->GetDevices())
        if (strcasecmp(d.getName().c_str(), text.c_str()) == 0)
            return d.getName();
    return {};
}

// Works out the address ShowSide would give a device, but with local vectors, so neither the
// members nor the controls change. The first usable interface comes first, then the management
// address, and for a destination the device name last.
std::string CRoutePropDlg::DeviceEndAddress(const std::string& device, bool source) {
    std::vector<std::string> names, addresses, masks;
    FillInterfaces(device, names, addresses, masks);
    if (!addresses.empty())
        return addresses.front();
    const std::string managed = ManageAddress(device);
    return managed.empty() && !source ? device : managed;
}

// Replaces a typed device name by that device's address and records the device for that end. Empty
// text, a valid IP address and a name the workspace does not know are left exactly as typed.
void CRoutePropDlg::TakeTypedDevice(bool source) {
    std::string& address = source ? m_sourceAddress : m_destAddress;
    if (address.empty() || IpAddress::isValidIpAddress(address))
        return;
    const std::string device = WorkspaceDeviceNamed(address);
    if (device.empty())
        return;
    // A typed name stands for what Select Device gives for that device:
    // its first up interface, else its management address.
    (source ? m_sourceDevice : m_destDevice) = device;
    if (source)
        FillInterfaces(device, m_sourceIfNames, m_sourceIfAddresses, m_sourceIfMasks);
    else
        FillInterfaces(device, m_destIfNames, m_destIfAddresses, m_destIfMasks);
    // The reference is to the member itself, so this overwrites the typed name; the lookup above
    // has to be done by then.
    address = DeviceEndAddress(device, source);
}

// Opens the picker with the end's present device preselected. Cancel or an empty pick leaves that
// end as it was; otherwise the device reference updates the member, which ShowSide then reads.
void CRoutePropDlg::PickDevice(bool source) {
    std::string& device = source ? m_sourceDevice : m_destDevice;
    CPickDeviceDlg picker(CPickDeviceDlg::WorkspaceDevices(), device, this);
    if (picker.DoModal() != IDOK || picker.GetPicked().empty())
        return;
    device = picker.GetPicked();
    ShowSide(source);
}

void CRoutePropDlg::OnPickSource() {
    PickDevice(true);
}

void CRoutePropDlg::OnPickDestination() {
    PickDevice(false);
}

void CRoutePropDlg::OnSimulate() {
    CDlgSimulation simulation(this);
    simulation.DoModal();
    // Selects the simulation radio however the simulation dialog was closed. OnOK checks later
    // whether simulated tables exist.
    OnRouteData(IDC_ROUTE_SIMULATION);
}

// Only the edit box is changed, because OnOK reads the address from there. The range test also
// covers -1, no selection.
void CRoutePropDlg::OnSourceInterface() {
    const int i = m_sourceList.GetCurSel();
    if (i >= 0 && i < static_cast<int>(m_sourceIfAddresses.size()))
        m_from.SetWindowText(m_sourceIfAddresses[i].c_str());
}

void CRoutePropDlg::OnDestInterface() {
    const int i = m_destList.GetCurSel();
    if (i >= 0 && i < static_cast<int>(m_destIfAddresses.size()))
        m_to.SetWindowText(m_destIfAddresses[i].c_str());
}

// Stores the choice as the offset from the first radio id and lets the map list be used only for
// an existing map, and only when it has entries.
void CRoutePropDlg::OnMapChoice(UINT id) {
    CheckRadioButton(IDC_NEW_MAP, IDC_ACTIVE_MAP, id);
    m_mapChoice = static_cast<int>(id - IDC_NEW_MAP);
    m_mapList.EnableWindow(m_mapChoice == kExistingMap && m_mapList.GetCount() > 0);
}

void CRoutePropDlg::OnRouteData(UINT id) {
    CheckRadioButton(IDC_ROUTE_SNMP, IDC_ROUTE_SIMULATION, id);
    m_routeData = static_cast<int>(id - IDC_ROUTE_SNMP);
}

// What stops a route-data choice here: live retrieval is not on this
// platform; the simulated tables need a simulation run first. Empty when
// the choice can be calculated.
std::string CRoutePropDlg::RouteDataRefusal(int choice) {
    if (choice == kRouteSnmp)
        return outside::NotAvailableText("Retrieving route tables live over SNMP");
    if (choice == kRouteSimulation && SimulatedTablesFolder().empty())
        return kNoSimulationText;
    return {};
}

// Checks the route data first, then reads the ends and the target. Every early return leaves the
// dialog open with the user's entries in place.
void CRoutePropDlg::OnOK() {
    if (m_routeData == kRouteSimulation && SimulatedTablesFolder().empty()) {
        if (AfxMessageBox(kRunSimulationQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CDlgSimulation simulation(this);
        simulation.DoModal();
    }
    // Asked again after the simulation dialog, since the user may have closed it without producing
    // tables. The SNMP choice is turned away here too.
    if (const std::string refusal = RouteDataRefusal(m_routeData); !refusal.empty()) {
        AfxMessageBox((refusal + "\nChoose \"Cached Live Route Table\" to calculate the path from the "
                                 "route tables stored in the workspace.")
                          .c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString text;
    m_from.GetWindowText(text);
    // Trimmed before TakeTypedDevice, because a name with blanks around it would match no device.
    m_sourceAddress = Trimmed(text.GetString());
    m_to.GetWindowText(text);
    m_destAddress = Trimmed(text.GetString());
    TakeTypedDevice(true);
    TakeTypedDevice(false);
    // 0 means no particular map, and RunTrafficPathDialog then makes a new one. The active map
    // also ends up as 0 when there is no active view or it has no map.
    m_target = 0;
    if (m_mapChoice == kExistingMap) {
        const int i = m_mapList.GetCurSel();
        m_target = i >= 0 && i < static_cast<int>(m_mapIds.size()) ? m_mapIds[i] : kNoTarget;
    } else if (m_mapChoice == kActiveMap) {
        const CTopologyBaseView* view = ActiveMapView();
        m_target = view && view->GetNetMap() ? view->GetNetMap()->GetId() : 0;
    }
    EndDialog(IDOK);
}

// Runs the dialog, calculates the path and draws it; false means cancelled, no path, no map, or a
// drawing that failed. The ends come from the dialog's getters, so they are read after DoModal has
// returned with OK.
bool RunTrafficPathDialog(CRoutePropDlg& dlg, CTopologyBaseView*) {
    if (dlg.DoModal() != IDOK)
        return false;
    const std::optional<PathEntity> path =
        dlg.GetPropagationMode() == CRoutePropDlg::kRouteSimulation
            ? CalculateSimulatedPath(dlg.GetSourceAddress(), dlg.GetDestinationAddress())
            : CalculatePathByAddress(dlg.GetSourceAddress(), dlg.GetDestinationAddress());
    // Leaving before the map is looked up means a failed calculation does not create an empty map.
    if (!path)
        return false;
    CTopologyBaseView* target = nullptr;
    if (dlg.GetTargetId() != 0) {
        std::vector<CTopologyBaseView*> views;
        ChartroomCenter::Instance()->GetMapViews(views);
        for (CTopologyBaseView* v : views)
            if (v && v->GetNetMap() && v->GetNetMap()->GetId() == dlg.GetTargetId())
                target = v;
    }
    // Reached for target id 0 and also when no open view shows the wanted map any more; both get a
    // new L3 map named after the path.
    if (!target) {
        target = ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
        if (target && target->GetNetMap())
            target->GetNetMap()->SetName(path->GetName());
    }
    if (!target) {
        AfxMessageBox(kPathFailedText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return ShowPathOnView(*target, *path);
}

} // namespace mapcommands
