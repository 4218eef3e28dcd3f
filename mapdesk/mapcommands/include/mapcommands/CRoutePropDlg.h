// "Map Traffic Path": the engineer confirms the two ends of a path before it
// is calculated (each a device with one of its up interfaces, or a bare
// address), the route data to use and the map that shows the path.
#pragma once

#include "canvas/CDrawObject.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CTopologyBaseView;

namespace mapcommands {

class CRoutePropDlg : public CDialog {
    DECLARE_DYNAMIC(CRoutePropDlg)
public:
    enum ControlId : UINT {
        IDD_TRAFFIC_PATH = 218,
        IDC_SOURCE_INTERFACES = 203,
        IDC_DEST_INTERFACES = 204,
        IDC_MAP_LIST = 205,
        IDC_FROM = 219,
        IDC_TO = 220,
        IDC_NEW_MAP = 221, // the map choice: new, existing, active
        IDC_EXISTING_MAP = 222,
        IDC_ACTIVE_MAP = 223,
        IDC_ROUTE_SNMP = 936, // the route data: SNMP, cached live tables, simulation
        IDC_ROUTE_CACHED = 937,
        IDC_ROUTE_SIMULATION = 938,
        IDC_PICK_SOURCE = 242, // "...": the device picker for each side
        IDC_PICK_DEST = 1317,
        IDC_SIMULATE = 939, // "Simulate...": runs the route table simulation
    };
    enum MapChoice { kNewMap = 0, kExistingMap = 1, kActiveMap = 2 };
    // The target before OK: no map chosen yet.
    static constexpr canvas::ObjectId kNoTarget = ~canvas::ObjectId{0};
    static constexpr const char* kHostMask = "255.255.255.255";
    static constexpr const char* kNoSimulationText =
        "The workspace has no simulated route tables yet: run the route table simulation first.";
    // Asked on OK when "Simulation" is chosen before any simulation ran:
    // Yes opens the simulation dialog, and the path is calculated over its
    // tables once it made some.
    static constexpr const char* kRunSimulationQuestion =
        "The workspace has no simulated route tables yet.\nRun the route table simulation now?";

    explicit CRoutePropDlg(CWnd* pParent = nullptr);

    void SetSourceDevice(const std::string& device);
    void SetSourceByIp(const std::string& address);
    void SetDestination(const std::string& address, const std::string& mask);

    const std::string& GetSourceAddress() const { return m_sourceAddress; }
    const std::string& GetDestinationAddress() const { return m_destAddress; }
    std::string GetSourceMask() const {
        return MaskOf(m_sourceAddress, m_sourceIfAddresses, m_sourceIfMasks);
    }
    std::string GetDestinationMask() const { return MaskOf(m_destAddress, m_destIfAddresses, m_destIfMasks); }
    // The page that shows the path: 0 for a new map, else the page's id.
    canvas::ObjectId GetTargetId() const { return m_target; }
    int GetMapChoice() const { return m_mapChoice; }
    int GetPropagationMode() const { return m_routeData; }
    // The route-data choices, in the order of their buttons.
    enum { kRouteSnmp = 0, kRouteCached = 1, kRouteSimulation = 2 };
    static std::string RouteDataRefusal(int choice);

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CRoutePropDlg"; }

    void OnSourceInterface();
    void OnDestInterface();
    void OnMapChoice(UINT id);
    void OnRouteData(UINT id);
    void OnPickSource();
    void OnPickDestination();
    // Opens the simulation dialog; afterwards "Simulation" is the route data.
    void OnSimulate();

protected:
    void BuildLayout() override;
    DECLARE_MESSAGE_MAP()

private:
    struct Side;
    static std::string MaskOf(const std::string& address, const std::vector<std::string>& addresses,
                              const std::vector<std::string>& masks);
    static void FillInterfaces(const std::string& device, std::vector<std::string>& names,
                               std::vector<std::string>& addresses, std::vector<std::string>& masks);
    // Shows one side from its device: its up interfaces, the first chosen.
    void ShowSide(bool source);
    // The device picker for one side; a picked device fills the side.
    void PickDevice(bool source);
    // A side whose text names a workspace device (in any case) takes that
    // device as the picker does; an address or an unknown name stays as typed.
    void TakeTypedDevice(bool source);
    static std::string WorkspaceDeviceNamed(const std::string& text);
    // The address a device stands for at one end: its first up interface,
    // else its management address (a destination without either, its name).
    static std::string DeviceEndAddress(const std::string& device, bool source);

    CEdit m_from, m_to;
    CComboBox m_sourceList, m_destList, m_mapList;
    CStatic m_fromLabel, m_toLabel, m_mapLabel, m_routeLabel, m_note;
    CButton m_pickSource, m_pickDest, m_newMap, m_existingMap, m_activeMap, m_snmp, m_cached, m_simulation,
        m_simulate, m_ok, m_cancel;

    std::string m_sourceDevice, m_sourceAddress;
    std::vector<std::string> m_sourceIfAddresses, m_sourceIfNames, m_sourceIfMasks;
    std::string m_destDevice, m_destAddress;
    std::vector<std::string> m_destIfAddresses, m_destIfNames, m_destIfMasks;
    canvas::ObjectId m_target = kNoTarget;
    int m_mapChoice = kNewMap;
    std::vector<canvas::ObjectId> m_mapIds; // the listed pages, by list position
    // Paths are calculated from the workspace's stored tables here.
    int m_routeData = kRouteCached;
};

// Runs the dialog and, on OK, calculates the path between its two addresses
// and draws it on the map it names (a new design map when asked). view is
// the active map view, or null. True when a path was drawn.
bool RunTrafficPathDialog(CRoutePropDlg& dlg, CTopologyBaseView* view);

} // namespace mapcommands
