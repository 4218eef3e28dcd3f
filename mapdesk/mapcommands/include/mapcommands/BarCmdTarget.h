// The floating bars' commands of a map view (slot 7).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

#include "pathpanel/PathEntity.h"

namespace mapcommands {

class CBarCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    void OnClearHighlight();
    void OnUpdateClearHighlight(CCmdUI*) {}
    void OnShowMapNotePane();
    // Checked while the map's frame shows its note pane.
    void OnUpdateShowMapNotePane(CCmdUI* pCmdUI);
    void OnValidateMap();
    void OnUpdateValidateMap(CCmdUI* pCmdUI);
    void OnUpdateRevalidateMap(CCmdUI* pCmdUI);
    void OnCloseValidation();
    void OnToggleConfigLock();
    void OnUpdateToggleConfigLock(CCmdUI* pCmdUI);
    void OnHighlightRoutingProtocols();
    void OnUpdateHighlightRoutingProtocols(CCmdUI* pCmdUI);

    // The bars' own command ids and the view commands some of them repeat.
    enum : UINT {
        ID_BAR_EXTEND_NEIGHBORS = 33863,
        ID_BAR_EXTEND_PATH_NEIGHBORS = 34372,
        ID_BAR_EXTEND_MPLS_NEIGHBORS = 34234,
        ID_BAR_EXTEND_LAN_NEIGHBORS = 33909,
        ID_BAR_GROUP_SITE_NEIGHBORS = 34201,
        ID_BAR_DEVICES_TO_LIVE_ACCESS = 33906,
        ID_BAR_ROUTE_PROPAGATION = 33907,
        ID_BAR_AUTO_LINK = 33908,
        ID_BAR_AUTO_LAYOUT = 34192,
        ID_BAR_DEVICE_GROUP = 34193,
        ID_BAR_GROUP_MAP_ALL = 34202,
        ID_BAR_RETRIEVE_LIVE_DATA = 33870,
        ID_BAR_LAN_RETRIEVE_LIVE_DATA = 34032,
        ID_VIEW_DEVICES_TO_LIVE_ACCESS = 33092,
        ID_VIEW_ROUTE_PROPAGATION = 33146,
        ID_VIEW_AUTO_LINK = 32887,
        ID_VIEW_AUTO_LAYOUT = 33511,
        ID_VIEW_DEVICE_GROUP = 33140,
        ID_VIEW_GROUP_MAP_ALL = 33186,
        ID_VIEW_RETRIEVE_LIVE_DATA = 33090,
        ID_VIEW_GROUP_EXTEND_NEIGHBOR = 33894,
        ID_VIEW_SWITCH_PORT_NEIGHBORS = 33950,
        // The path bar's commands on a selected drawn path: the path again
        // from the workspace's tables, from the live route tables, from the
        // simulated tables, or handed to the path module.
        ID_BAR_SHORTEST_PATH = 33882,
        ID_BAR_LIVE_TABLE_PATH = 33883,
        ID_BAR_SIMULATION_PATH = 33884,
        ID_BAR_PATH_MODULE = 33885,
        // The device bars' commands that repeat a device command of the map
        // (BarDeviceCommands.cpp), and the configuration files of the map.
        ID_BAR_DEVICE_CONFIG = 33871,
        ID_BAR_CLI = 33878,
        // The show-command outputs of the selected device, whose update the
        // CLI button's rule decides.
        ID_BAR_SHOW_OUTPUTS = 34153,
        ID_BAR_DEVICE_SETTINGS = 33881,
        ID_BAR_READ_ONLY_CHECKED = 33990,
        ID_BAR_NO_REQUIREMENT = 34190,
        ID_BAR_TRACE_TO_LAN = 33910,
        ID_BAR_INSTANT_MONITOR = 33858,
        ID_BAR_PASTE_CONFIG = 34191,
        ID_BAR_REGENERATE_CONFIGS = 34687,
        ID_BAR_COPY_CONFIGS_TO_WORKSPACE = 34688,
        ID_BAR_CLEAR_CONFIGS = 34689,
        ID_VIEW_DEVICE_CONFIG = 33052,
        ID_VIEW_CLI = 33048,
        ID_VIEW_DEVICE_SETTINGS = 33051,
        ID_VIEW_READ_ONLY_CHECKED = 33948,
    };
    static constexpr const char* kNoRequirementText = "No requirement";
    // How a repeating button's enabling is decided.
    enum class BarRule { None, Workspace, HiddenWorkspace, Action, Monitor, NotOnL3Map, GroupOrSite };
    struct BarForward {
        UINT bar;
        UINT command;
        BarRule rule;
    };
    // The device, path and LAN bars' repeating buttons.
    static const std::vector<BarForward>& DeviceForwards();
    static constexpr const char* kNoShortestPathText = "The system failed to find the shortest path.";
    static constexpr const char* kNoLiveTablePathText =
        "The system failed to find the live route table path.";
    static constexpr const char* kNoSimulationPathText = "The system failed to find the path via simulation.";
    static constexpr const char* kPathModuleFeature = "Discovering a drawn path in the path module";
    // The commands that the bars repeat: bar id and the view command sent.
    static const std::vector<std::pair<UINT, UINT>>& ForwardedCommands();
    void OnForward(UINT id);
    // Neighbours of the selected device or site: a neighbour list next to the
    // symbol when the workspace knows neighbours for it, else drawn at once.
    void OnExtendNeighbours();
    void OnUpdateExtendNeighbours(CCmdUI* pCmdUI);
    void OnUpdateExtendLanNeighbours(CCmdUI* pCmdUI);
    void OnGroupSiteNeighbours();
    void OnUpdateWorkspaceRule(CCmdUI* pCmdUI);
    void OnUpdateNotOnL2Map(CCmdUI* pCmdUI);
    void OnUpdateDeviceOnMap(CCmdUI* pCmdUI);
    void OnUpdateEmpty(CCmdUI*) {}
    // The device bars' commands (BarDeviceCommands.cpp).
    void OnDeviceForward(UINT id);
    void OnUpdateDeviceForward(CCmdUI* pCmdUI);
    // The device's type allows the command's device action (and the map
    // shows a device of the workspace); nothing decided without a map.
    void OnUpdateActionRule(CCmdUI* pCmdUI);
    void OnUpdateDeviceConfig(CCmdUI* pCmdUI);
    void OnDeviceConfig();
    void OnCli();
    void OnUpdateCliShared(CCmdUI* pCmdUI);
    void OnDeviceSettings();
    void OnReadOnlyChecked();
    void OnNoRequirement();
    void OnInstantMonitor();
    void OnPasteConfig();
    // Enabled where the configuration clipboard may paste: not on the map
    // the files were copied from.
    void OnUpdatePasteConfig(CCmdUI* pCmdUI);
    // The map bar's search for maps that hold the selection
    // (MapSearchCommands.cpp); its button stays hidden.
    static constexpr UINT ID_BAR_SEARCH_MAPS = 34727;
    void OnSearchMaps();
    void OnUpdateSearchMaps(CCmdUI* pCmdUI);
    void OnTraceToLan();
    void OnUpdateTraceToLan(CCmdUI* pCmdUI);
    // The map bars' commands on the whole map (BarMapCommands.cpp): link
    // information, the layer-2 map's voice VLAN and blocked-port highlights,
    // the instant monitor's hidden button.
    enum : UINT {
        ID_BAR_SHOW_LINK_INFOS = 33857,
        ID_BAR_HIGHLIGHT_VOICE_VLAN = 34407,
        ID_BAR_HIGHLIGHT_STP_BLOCKED = 34408,
    };
    static constexpr const char* kLinkInfosFeature = "Showing the information of every link";
    static constexpr const char* kVoiceVlanFeature = "Highlighting the voice VLAN ports";
    void OnShowLinkInfos();
    void OnHighlightVoiceVlan();
    void OnHighlightStpBlocked();
    void OnUpdateInstantMonitor(CCmdUI* pCmdUI);
    // Makes the item's bar control invisible when the update comes from one.
    static constexpr const char* kNoBlockedPorts =
        "The spanning trees of this map's switches block none of the ports its links use.";
    static void HideControl(CCmdUI* pCmdUI) { ShowControl(pCmdUI, false); }
    static void ShowControl(CCmdUI* pCmdUI, bool shown);
    void OnRegenerateConfigs();
    void OnUpdateRegenerateConfigs(CCmdUI* pCmdUI);
    void OnCopyConfigsToWorkspace();
    void OnClearConfigs();
    void OnUpdateConfigFiles(CCmdUI* pCmdUI);
    // The action rule for one id: null when nothing is decided.
    std::optional<bool> ActionRule(UINT id) const;
    // The map carries a configuration file for the selected device.
    bool MapHasConfigFile() const;
    // The path commands (BarPathCommands.cpp).
    void OnShortestPath();
    void OnLiveTablePath();
    void OnSimulationPath();
    void OnPathModule();
    // Where a neighbour list opens for a symbol whose zoomed rectangle is
    // given (window coordinates before the scroll is taken off).
    static QPoint DeviceListPoint(const QRect& zoomed) { return {zoomed.right() - 10, zoomed.top() + 10}; }
    static QPoint SiteListPoint(const QRect& zoomed);
    DECLARE_MESSAGE_MAP()

private:
    // A LAN, WAN or WAN-cloud symbol type.
    static bool IsLanObject(int type);
    // The path request of the selected drawn path: its two ends (the
    // destination set first), direction 1, no gateways, this map's id.
    // False unless exactly one drawn path is selected on a map.
    bool SelectedPathRequest(PathletEntity& out) const;
    // Draws the discovered path, or says failed and leaves the map alone.
    void ShowFoundPath(const std::optional<PathEntity>& path, const char* failed);
    void ExtendSiteNeighbours(canvas::CCompBase& site);
    void ExtendL3Neighbours(canvas::CCompDevice& device);
    void ExtendL2Neighbours(canvas::CCompDevice& device);
    // The symbol's rectangle at the view's zoom, in window coordinates.
    QRect ZoomedRect(const canvas::CCompBase& comp) const;
    // A window point in screen coordinates; with centre, a point outside the
    // view first scrolls the symbol to the middle and is computed again.
    QPoint ScreenPoint(const canvas::CCompBase& comp, QPoint (*place)(const QRect&), bool centre) const;
};

} // namespace mapcommands
