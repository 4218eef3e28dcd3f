// The floating bars' commands of a map view (slot 7).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

class CBarCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    void OnClearHighlight();
    void OnUpdateClearHighlight(CCmdUI*) {}
    void OnShowMapNotePane();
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
    };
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
    // Where a neighbour list opens for a symbol whose zoomed rectangle is
    // given (window coordinates before the scroll is taken off).
    static QPoint DeviceListPoint(const QRect& zoomed) { return {zoomed.right() - 10, zoomed.top() + 10}; }
    static QPoint SiteListPoint(const QRect& zoomed);
    DECLARE_MESSAGE_MAP()

private:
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
