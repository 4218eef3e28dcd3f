// The window in which one page of a design map is shown and edited: the base
// map view with the program's seven command targets, its selection modes and
// the refusal of changes to a read-only map.
#pragma once

#include "canvas/CDrawObject.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ConnectRelation.h"
#include "corelib/FrameMessages.h"
#include "mapcommands/Layer2GroupView.h"
#include "maps/PropagationHops.h"
#include "maps/TopologyViewIds.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AutoLinkFilter;
struct LinkEndEntry;
struct DeviceEntry;
class DeviceSetting;
class QObject;
class LinkGroup;
class DeviceList;
class Site;
class CChildFrame;
class CMapNoteWnd;
class CMapDataWnd;
class CDlgExtendNeighbor;
class CXTTipWindowEx;
class CZoomWnd;
class TopEventSubscriber;
class TopMessageReceiver;
class CEdit;
class CDlgSimilarVisios;
namespace maps {
class CXCmdStyleChange;
struct HyperlinkStep;
struct HyperlinkNoteRecord;
} // namespace maps

class CTopologyView : public CTopologyBaseView,
                      public maps::TopologyViewIds,
                      public mapcommands::ILayer2GroupView {
    DECLARE_DYNCREATE(CTopologyView)
public:
    // Hands a saved map package to the network documentation with the view
    // as owner; the program sets it at start-up (the documentation lives
    // beside the maps, not in them).
    using NetworkDocumentHook = std::function<void(CWnd* owner, const std::string& package)>;
    static void SetNetworkDocumentHook(NetworkDocumentHook hook);
    CTopologyView();
    ~CTopologyView() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // A command carried out on the map leaves the property pane with the
    // selection it left behind.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // view core: attaching the map, notices from the modules, the tip window
    // (CTopologyViewCore.cpp)
    // Makes the map the view's own and binds the edit control to it; the
    // map's modified state is left as it was.
    void AttachNetMap(canvas::CNetMap* map);
    // A saved path deleted in the workspace leaves the map: every path
    // object of that workspace id, and its branches, is deselected and
    // marked deleted. 1 when done, 0 without a context.
    int RemovePathComponents(std::uint64_t pathId);
    // Takes off the first live label of the device and port with that value
    // type (1 done or nothing to do, 0 on another map); a monitored map keeps
    // its labels.
    int RemoveDeviceValueLabels(std::uint64_t mapId, const std::string& device, const std::string& port,
                                int valueType);
    CXTTipWindowEx* GetTipWnd() const { return m_pTipWnd.get(); }
    // The hover tip for a component: its name and what the workspace knows
    // of it (an empty text for nothing worth telling).
    std::string TipTextFor(const canvas::CCompBase* comp) const;
    void ShowHoverTip(const canvas::CCompBase* comp, CPoint client);
    void HideHoverTip();
    // The tip goes when the view loses the focus.
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    int GetMessageReceiverId() const { return m_nMessageReceiverId; }
    // The view's tip window, subscriber and receiver: made with the view and
    // taken off the dispatchers before anything else of the view goes.
    void ConstructCore();
    void DestroyCore();
    // The window goes: nothing published from now on reaches the view (its
    // map may go before the view object does).
    afx_msg void OnDestroy();
    // end of view core

    // private messages and map objects kept in step
    // (CTopologyViewMessages.cpp)
    // The payloads of the page's private messages (kMsgBlinkObject,
    // kMsgEditMapNote, kMsgEditText), lent by the sender around the
    // SendMessage: the name of the object to blink, the object id of the
    // note or text to edit.
    using BlinkObjectRequest = ValuePayload<0x424C4E4B, std::string>;   // "BLNK"
    using EditMapNoteRequest = ValuePayload<0x45444E54, std::uint64_t>; // "EDNT"
    using EditTextRequest = ValuePayload<0x45445458, std::uint64_t>;    // "EDTX"
    afx_msg LRESULT OnBlinkObjectRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditMapNoteRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditTextRequest(WPARAM wParam, LPARAM lParam);
    // A saved path renamed in the workspace: the page's path objects of it
    // take its name now. Nothing for a path the workspace or the page lacks.
    void RefreshPathComponentName(std::uint64_t pathId);
    // A name the page shows changes: the object (a label's value text and
    // alias, any other object's name) takes the text, the map is marked
    // modified and both the old and the new place are repainted.
    void UpdateLabelValue(canvas::CCompBase* shown, const std::string& text);
    // end of private messages and map objects kept in step

    // Shows or hides the page (the page container hides every page but one).
    void ShowChildWnd(BOOL show);
    // A map window that loses the activation hides only what floats over
    // its page (the tip, the neighbour windows); the page stays in sight
    // beside the active window.
    void HideFloatingWindows();
    bool IsMonitorChartActive() const { return m_bMonitorChartActive; }
    void SetMonitorChartActive(bool active) override { m_bMonitorChartActive = active; }
    virtual bool IsTipEnabled() const { return m_bShowTip; }
    virtual bool AllowShowMapTreeButton() const { return true; }
    // The main window's zoom box shows this page's zoom.
    virtual void SetZoomComboValue();
    // Shows the page's zoom in the main window's box when its map window is in front.
    void ShowZoomIfInFront();
    // The design-map frame around the view, or null.
    CChildFrame* GetChildFrame() const;
    // The two windows the frame's panes show: the page's note and its data
    // list. Null until made; Make... makes it (with parent as its parent)
    // on first use and returns it.
    CMapNoteWnd* GetMapNoteWnd() const { return m_pNoteWnd.get(); }
    CMapDataWnd* GetMapDataWnd() const { return m_pDataWnd.get(); }
    CMapNoteWnd* MakeMapNoteWnd(CWnd* parent);
    CMapDataWnd* MakeMapDataWnd(CWnd* parent);
    // Shows "The current D-graph is read only." and returns true on a
    // read-only map; handlers that change the map ask first.
    bool RefuseReadOnly() const;
    // A map note for a device (address a host-order IPv4 address or 0) and
    // the router that polls it, both drawn when missing, then the saved path
    // from the router to the device when the workspace knows both. The note,
    // the devices and the path are an undo step each; false without a map
    // or a workspace, on a read-only map or when the note fails.
    bool CreateDMemoForObject(const std::string& router, const std::string& device, std::uint32_t address,
                              const std::string& note);
    // The page as a picture, at the map's own size.
    bool Exportpng(const std::string& path) const;
    // The picture into the page's image folder, as "<page name>.png".
    bool ExportPagePicture() const;

    // Hands the saved map to the procedure studio, asking to save it first
    // when it has changes or was never saved.
    void RunProceduresOnMap();
    void SaveMap();
    void SaveMapAs();

    // 0 hand (dragging empty space pans), 1 area select, 2 multiple select.
    int m_nSelectMode = 0;
    bool m_bFirstClickInfo = true;

    // map commands, enabling and housekeeping (CTopologyViewCommands.cpp)

    void SendMapByInstantMessage();
    void CreateMapNetworkDocument();
    void LaunchAnalysisTaskForMap();
    void LaunchAnalysisTaskForSelection();
    void ShowProjectPane();
    void ToggleMapTips();
    void RefreshMapDataPane();
    // True when the selection is a device the workspace topology knows.
    virtual bool CheckSelectedDeviceInWorkspace() const;
    // The selection (one object), or with activate and nothing selected the
    // map itself, in the main window's property pane ("Properties...").
    virtual void ShowSelectionProperties(bool activate);
    // The pane follows the page: its one selected object is shown; an object
    // the pane shows that was taken off this page, or that belongs to another
    // page once this one is active, is no longer shown.
    void FollowSelectionInPane(bool activated);
    // Another window in front: the pane shows nothing of this page.
    void LetGoOfPane();
    using SiteFile = ValuePayload<0x53495446, const Site*>;              // "SITF"
    using DeviceGroupFile = ValuePayload<0x44474646, const DeviceList*>; // "DGFF"
    void OnShowProperties() { ShowSelectionProperties(true); }
    // Lays the whole map out (command 33511); refused on a read-only map.
    afx_msg void AutoLayoutMap();
    bool IsSelectedDeviceInWorkspace() const { return CheckSelectedDeviceInWorkspace(); }
    // Enabling tests the map command targets ask for their own commands.
    void UpdateCmdUINetworkDevice(CCmdUI* pCmdUI);
    void UpdateCmdUINetworkDeviceL2(CCmdUI* pCmdUI) { UpdateCmdUINetworkDevice(pCmdUI); }
    void UpdateCmdUIDeviceAction(CCmdUI* pCmdUI);
    void UpdateCmdUISingleDeviceAction(CCmdUI* pCmdUI);
    // The zoom percentage a typed zoom text stands for ("150%" or "150"),
    // or 0 when it is outside 5..500 or no number.
    static int ZoomRateOf(const char* text);
    // How much room the vertical scroll bar takes beside the view, for
    // windows that float at its edge; 0 on the first query.
    int GetScrollBarAllowance();
    // The zoom window 20 pixels into the page's top-left corner, shown only
    // while it leaves more than 20 pixels to spare both ways.
    CZoomWnd* GetZoomWnd() const { return m_zoomWnd.get(); }
    void PositionZoomWindow();
    // Makes the zoom window when the page has none yet (pages of a new map
    // may be shown before their initial update).
    void EnsureZoomWindow();
    // Pages with a zoom control of their own make no zoom window.
    virtual bool WantsZoomWindow() const { return true; }
    // Where the zoom window goes on a page of that size: the top-left
    // corner, or along the top beside what the page shows there (its map
    // note, a site's title) when the corner is taken; null when it does not
    // fit.
    QRect ZoomWindowPlace(QSize bar, QSize page) const;
    // The design reader for the clicked (or first selected) object, when the
    // view asks for it on a click.
    void ShowReaderForClick();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    afx_msg void OnCommandWithoutBody() {}
    afx_msg void OnShowMapNote();
    afx_msg void OnUpdateShowMapNote(CCmdUI* pCmdUI);
    afx_msg void OnAnalyseMap();
    afx_msg void OnUpdateAnalyseMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLocateInWorkspace(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowProjectPane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleMapTips(CCmdUI* pCmdUI);
    // The device commands whose rule is the command test of the selected
    // workspace device (33055, 33045, 33047, 34357, 33046, 33152).
    afx_msg void OnUpdateDeviceCommand(CCmdUI* pCmdUI);
    // The device commands of the device's context menu as the ribbon offers
    // them: with a device symbol selected, enabled exactly when its type
    // allows them; with none, the frame decides.
    afx_msg void OnUpdateSelectedDeviceCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelectedWorkspaceDevice(CCmdUI* pCmdUI);
    afx_msg void OnUpdateIpAccounting(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowMapConfigFile(CCmdUI* pCmdUI);
    // Links the selected devices as the workspace topology links them.
    afx_msg void OnAutoLinkSelected();
    afx_msg void OnUpdateAutoLinkSelected(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAutoLayoutMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleMapLock(CCmdUI* pCmdUI);
    afx_msg void OnShowMapValidation();
    afx_msg void OnCloseMapValidation();
    afx_msg void OnPaint();
    afx_msg void OnMove(int x, int y);
    afx_msg void OnZoomValueEntered(NMHDR* pNMHDR, LRESULT* pResult);
    // The highlight buttons (6693, 34368): the highlight that fits the map.
    afx_msg void OnHighlightRequest(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    // A colour picker's "Automatic": it becomes the edit control's current
    // colour, and the picker's command gives it to the selection
    // (CTopologyViewFormatting.cpp).
    afx_msg void OnDrawingPicked(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    // The map command target's formatting commands that make no undo step
    // of their own, as one undo step: the alignment buttons (34244 to 34246)
    // and the menus' Background Color (34254) (CTopologyViewFormatting.cpp).
    afx_msg void OnFormattingStep(UINT id);
    void LaunchAnalysisTask(const std::vector<std::string>& devices);
    bool m_bFirstScrollQuery = true;

public:
    // end of map commands, enabling and housekeeping

    // automatic diagrams of devices, device lists and groups
    // (CTopologyViewDiagrams.cpp). Each request is one undo step; the
    // settings "AutoDiagram" "MaxColumn"/"HSpace"/"VSpace" and "MapDesk"
    // "AutoLayoutLimition" are read at its start. Above the limit the
    // devices stay in the grid, unlinked.
    // The names and then the further names, placed on the grid, linked
    // (the further names are picked for the filter only with includeSet),
    // laid out, then each (device, port) of ports extended. Layer-3 maps
    // only. Returns how many devices were added.
    virtual int AutoDiagramDevices(const std::vector<std::string>& names,
                                   const std::set<std::string>& further, int unused, bool copyConfigs,
                                   bool layoutWholeMap, AutoLinkFilter* filter, bool linkFlag,
                                   bool includeSet, const std::map<std::string, std::string>& ports);
    // The named devices placed on the grid, linked with autoLink, laid out.
    virtual int AutoDiagramDevicesByName(const std::vector<std::string>& names, int unused, bool copyConfigs,
                                         bool layoutWholeMap, AutoLinkFilter* filter, bool linkFlag,
                                         bool autoLink);
    // One device (role 1 or 2 remembers it as that end), linked to the
    // devices on the map. Returns 1 when it was added.
    virtual int AutoDiagramDevice(const std::string& name, int unused1, int unused2, int role);
    // The devices of device groups (each list a group's device names), with
    // a progress dialog over the main window. With applyColors each list's
    // devices take the list's colour (listColours[i], 0x00BBGGRR, 0 none).
    int AutoDiagramDeviceLists(const std::vector<std::vector<std::string>>& lists, bool applyColors,
                               bool layoutWholeMap, const std::vector<unsigned>& listColours = {});
    // Layer-2 maps: the layer-2 topology of each switch group (names) or of
    // the device groups' devices, from origin; nothing the page showed moves.
    // With applyColours each list's devices take the list's colour
    // (listColours[i], 0x00BBGGRR, 0 none).
    int MapSwitchGroups(const std::vector<std::string>& groups, bool unused1, CPoint& origin,
                        bool unused2) override;
    int MapDeviceGroups(const std::vector<std::vector<std::string>>& lists, bool applyColours, CPoint origin,
                        bool unused2, const std::vector<unsigned>& listColours = {}) override;
    afx_msg void OnMapDeviceGroup();
    afx_msg void OnDiagramSiteDevices();
    std::string m_strRole1Device;
    std::string m_strRole2Device;
    // end of automatic diagrams

    // site diagrams and the overview site map (CTopologyViewSites.cpp)
    // One site: its child sites in a grid, or for a leaf site its devices;
    // linked and laid out as one undo step. Returns what was placed.
    virtual int AutoDiagramSites(const Site* site, bool linkFlag, bool option);
    // The site tree below the site (null: the root) as site objects joined
    // to their parents by grey links of thickness 3, laid out as a tree; one
    // undo step.
    int LayoutSites(const Site* site);
    // Every site object of the map joined to its parent's object; returns
    // how many links were drawn.
    int LinkSitesToParents(canvas::CXCmdMultiple& bundle);
    // end of site diagrams

    // a split site's rebuild on a map of sites (CTopologyViewSiteRebuild.cpp)
    // The overview site map, or a page of site objects whose every device
    // is held by a site object.
    bool IsMapOfSites() const;
    // The page brought up to date with the sites cut off the split site;
    // one undo step. False (nothing changed) on a page that is no map of
    // sites, is read-only or does not show the split site.
    bool RebuildSiteTopology(const std::string& site, const std::vector<std::string>& made);
    afx_msg LRESULT OnRebuildSiteTopologyRequest(WPARAM wParam, LPARAM lParam);
    // end of the split site's rebuild

    // linking along link groups and auto link (CTopologyViewLinking.cpp)
    // The group's link ends and lone devices on a design map: what they
    // reach is drawn and linked only through the listed interfaces. The
    // third argument is the callers' and changes nothing.
    virtual void AutoLinkGroup(const LinkGroup* group, bool linkFlag, bool unused);
    // The devices and LANs the ends reach, and the lone devices, drawn,
    // linked through the ends that reach something (the lone devices too
    // with includeLone), loopback ports extended, laid out; one undo step.
    void AutoLinkGroups(const std::set<LinkEndEntry>& entries, const std::vector<DeviceEntry>& lone,
                        bool linkFlag, bool includeLone);
    // Choose link groups and link their devices (34447).
    afx_msg void OnAutoLinkGroups();
    // Link the selected devices (all of the map without a selection)
    // through the interfaces of the chosen link groups (34448).
    afx_msg void OnLinkGroupDiscovery();
    // end of link-group linking

    // device groups, the workspace tree and design tasks
    // (CTopologyViewGroups.cpp)
    afx_msg void OnOpenDeviceGroup();
    afx_msg void OnDeleteDeviceGroup();
    afx_msg void OnLocateDeviceInWorkspace();
    afx_msg void OnNewDesignTaskForDevice();
    // end of device groups

    // drawing for other modules: link groups, IP SLA links, unknown devices,
    // layer-2 relations, the lookup keys and the map check
    // (CTopologyViewDrawing.cpp)
    // The link group's link entries (both end devices and the link between
    // the named interfaces, as the workspace knows them) and its lone
    // devices, laid out, as one undo step. Only on a design map (type 1)
    // that is not read-only; false for a null group or when nothing was
    // added. The layout keeps the devices below a title box in the page's
    // head (add the title first, or lay the map out after adding it);
    // withTitle and flag are the caller's and change nothing here.
    bool DrawLinkGroup(const LinkGroup* group, bool withTitle, bool flag);
    // The rich-text title box of a map drawn from the group, in the window's
    // rectangle (100, 50) to (600, 150) at the page's zoom: the name on the
    // first line, blue, bold and centred, the description (when given; the
    // group keeps none) below it. One undo step; refused on a read-only map.
    void AddLinkGroupTitle(const LinkGroup& group, const std::string& description = {});
    // Adds the two devices when the page lacks them and an IP SLA link from
    // source to target whose port name and label read "IP SLA " + label1 +
    // ", " + label2, as one undo step. False without a map, on a read-only
    // map, or for an empty or doubled name; true when the link is there.
    bool DrawIpSlaLink(const std::string& source, const std::string& target, const std::string& label1,
                       const std::string& label2);
    // An unknown device of that name at the first free spot from point (map
    // units; point is moved there), linked to the page's devices on its LAN
    // when the name is an address the workspace's subnets hold; one undo
    // step, then the map check and a repaint.
    void AddUnknownDeviceOnLan(const std::string& name, CPoint& point);
    // "Add Host" on the selected LAN symbol: asks for an address of its
    // subnet and adds that host as an unknown device beside it.
    afx_msg void OnAddHost();
    // Layer-2 relations dropped at (x, y) in map units: devices the
    // workspace holds (end systems always) are drawn, with the link between
    // the two interfaces when both ends are known, as one undo step. Without
    // a workspace nothing happens; when no relation has a known end the user
    // is told kNoDeviceInWorkspace. On a page that is not a layer-2 page it
    // asks kAskCreateL2Page; on Yes the map gets a new layer-2 page and the
    // relations are dropped there.
    void DropItemsAsDevices(const std::vector<ConnectRelation>& relations, int x, int y);
    // Selects the named workspace devices on the page, drawing those it
    // lacks at free spots with the workspace's links among them (names the
    // workspace does not know are passed over), as one undo step; the page is
    // laid out with layoutWholeMap or when it showed no device before. Then
    // the map check. Returns how many devices were added.
    int SelectDevicesByName(const std::set<std::string>& names, bool layoutWholeMap);
    // The two texts a page is looked up by (GuiCenter::ActivateMapViewByKeys):
    // first the path of the map's package file, second the page's name.
    // False (both empty) while the page has no map or the map has never been
    // saved to a package of its own.
    bool GetViewKeys(std::string& first, std::string& second) const;
    // The map check after a drawing (command 33149): the page's name index
    // is rebuilt and the page repainted. There is no check of the page
    // against the workspace beyond that.
    void VerifyMap();
    // A drawing (a path shown by a module) added devices: the page grows to
    // hold them (CTopologyViewRoutes.cpp).
    void OnDevicesDrawn(const std::vector<std::string>& devicesAfter,
                        const std::vector<std::string>& devicesBefore,
                        const std::vector<std::string>& interfacesAfter,
                        const std::vector<std::string>& interfacesBefore) override;
    // Compares the route tables (and configurations) of the selected devices,
    // or of every device of the page when none is selected, between two data
    // folders the engineer chooses (CTopologyViewRoutes.cpp).
    afx_msg void OnCompareRouteTables();
    // Route illustration (CTopologyViewRoutes.cpp): the next-hop device is
    // drawn at (x, y) (both then grow by 40), linked to the source, and a red
    // curve labelled with the label runs from the source to it, once per
    // hop and label. Into bundle, or as an undo step of its own. 1 when drawn.
    int DrawRouteIllustration(canvas::CXCmdMultiple* bundle, const DeviceSetting& source, int& x, int& y,
                              const std::string& nextHop, const std::string& label,
                              const std::string& outInterface, const std::string& nextHopAddress);
    // The hop records of the propagation's last result for the route colour
    // categories; the folder, device set and flag are the caller's and not read.
    void CollectPropagationHops(const RoutePropagation& propagation, std::vector<maps::PropagationHop>& hops,
                                const std::string& folder, const std::set<std::string>& devices, bool flag,
                                int direction);
    // Drops onto the page and drags out of it (CTopologyViewDrops.cpp).
    // Drag item text, route entries of a route-table window and files can
    // be dropped on the page; made ready when the view is first shown.
    void AcceptDrops();
    // Whether a client point is outside the page.
    bool HasLeftThePage(CPoint client) const;
    // Selected symbols dragged past the page's edge leave it as drag item
    // text (the move inside the page is given up); false when the selection
    // holds nothing to drag out.
    bool DragSelectionOut();
    // The drop assistant's requests (maps::kMsgDropDeviceRequest,
    // maps::kMsgLayoutRequest), each with its lent payload in lParam.
    afx_msg LRESULT OnDropDeviceRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayoutRequest(WPARAM wParam, LPARAM lParam);
    // Placement requests of other modules (maps/PlacementRequests.h;
    // CTopologyViewRequests.cpp): a saved path dropped at a point (0x60D),
    // a LAN for a subnet (0x857F), the links of a device to its neighbours
    // on the page (0x687). Each change is one undo step.
    afx_msg LRESULT OnPathDropRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLanRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckNeighbor(WPARAM wParam, LPARAM lParam);
    // A device known by an address, at the page's add point: the workspace
    // device that owns the address under its own name (one undo step), or an
    // unknown device named by the address. Nothing for a text that is no
    // IPv4 address or without a workspace.
    virtual void AddUnknownDeviceByIp(const std::string& address);
    // The IP SLA operation's link from source to destination with its label
    // "IP SLA " + operation + ", " + target, the devices drawn when the page
    // lacks them; one undo step. False without a map or when a device could
    // not be drawn.
    virtual bool ShowIpSlaLinkLabels(const std::string& source, const std::string& destination,
                                     const std::string& operation, const std::string& target);
    // The page, and over it the define-path tool's stroke while it is dragged
    // (CTopologyViewInput.cpp).
    void OnDraw(CDC* pDC) override;
    // end of drawing for other modules

    // mouse, cursor and wheel (CTopologyViewInput.cpp)
    void SetSelectMode(int mode, bool panOnDrag) override;
    int GetSelectMode() const override { return m_nSelectMode; }
    // Last client point of a pan.
    CPoint m_ptPanLast;
    // 1 while the mouse is over empty map space that a drag would pan.
    int m_nHandCursor = 1;

protected:
    void BeginPan(UINT nFlags, CPoint point);
    void PanTo(UINT nFlags, CPoint point);
    void EndPan();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnEndPanRequest(WPARAM, LPARAM);
    afx_msg void OnCropMapAndResetScroll();
    // The pan was started by the middle button (which then also moves it).
    bool m_bMiddlePan = false;
    // end of mouse, cursor and wheel

public:
    // clicks on map objects: the expand marker and its neighbour window, the
    // hovered port, the double-click action of each kind of object
    // (CTopologyViewClicks.cpp)
    // Whether a device symbol carries the expand marker: a router the
    // workspace knows on a layer-3 map, a router or switch on a layer-2 map.
    bool QualifiesForExtendWindow(const canvas::CCompDevice& device) const;
    // The neighbour window that serves the device on this map, or null.
    CDlgExtendNeighbor* ExtendWindowFor(const canvas::CCompDevice& device);
    // Whether a site object carries the expand marker: on a map that is not
    // the overview site map, for a site the open workspace knows.
    bool QualifiesForSiteExtendWindow(const canvas::CCompBase& site) const;
    // What carries the expand marker when selected: the devices and sites
    // above.
    bool IsExpandableObject(const canvas::CCompBase& object) const;
    // The open workspace's devices of the named site.
    bool GetSiteDeviceNames(const std::string& site, std::vector<std::string>& names) const override;
    // Runs the "Double-click a device to:" preference on a device symbol;
    // false when the device refuses it (then the click is a plain press).
    bool RunDeviceDoubleClickAction(canvas::CCompDevice* device, int action);

protected:
    // A command-line session to the selected device named by its address.
    void OnTelnetToAddress();
    // After a release: the neighbour window of a device or site released on
    // its expand marker.
    void OpenExtendNeighbourWindow(UINT nFlags, CPoint point);
    void OpenExtendSiteNeighbourWindow(canvas::CCompBase& site, UINT nFlags, CPoint point);
    // The port under the mouse is highlighted on its links and ports.
    void HighlightHoveredPort(const canvas::CCompBase* previous, CPoint point);
    // The double-click on what lies under the mouse, after the selection's
    // own (in-place editing) was offered.
    void DoubleClickComponent(canvas::CCompBase* comp, UINT nFlags, CPoint point);
    const canvas::CCompBase* m_pHoveredComp = nullptr;
    // end of clicks on map objects

public:
    // style, label and text commands of the drawing toolbar, the floating
    // bar that fits the selection, in-place renaming of a drawn device
    // (CTopologyViewStyles.cpp, CTopologyViewContextBar.cpp,
    // CTopologyViewRename.cpp)
    // The bar that fits the selection (0 none; the main frame's bar kinds).
    virtual int GetContextBarKind();
    // Where that bar sits: the page's top-right corner, kTipAnchorDrop
    // pixels down, in screen coordinates; false while the page is hidden.
    virtual bool GetTipAnchorPoint(QPoint& anchor) const;
    // Opens the name editor over a device the workspace does not know (the
    // workspace names its own devices); false when refused.
    bool StartDeviceRenaming(canvas::CCompDevice* device);
    // Renames the device, the ends of its links and its labels as one undo
    // step; false for an empty name, the same name or one another device
    // of the page has.
    bool RenameDevice(canvas::CCompDevice& device, const std::string& name);
    void EndDeviceRenaming(bool keep);
    CEdit* GetRenameEdit() const { return m_pRenameEdit.get(); }

protected:
    afx_msg void OnLineWidthNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLineStyleNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnArrowStyleNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLineColorNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFillColorNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTextColorNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBackColorNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNoFillNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMoveLabel(UINT id);
    afx_msg void OnEditTextComponent();
    // The colour, fill and font commands of the ribbon and the menus, which
    // the map command target carries out, as one undo step each.
    afx_msg void OnFormattingCommand(UINT id);
    afx_msg void OnRenameDevice();
    afx_msg void OnUpdateRenameDevice(CCmdUI* pCmdUI);
    // A change of the selection's styles as one undo step: taken before the
    // change, handed to the undo list after it when anything changed.
    std::unique_ptr<maps::CXCmdStyleChange>
    BeginStyleChange(const std::vector<canvas::CCompBase*>& objects = {}) const;
    bool CommitStyleChange(std::unique_ptr<maps::CXCmdStyleChange> change);
    // Shared so that the page needs no more than the name of the edit class.
    std::shared_ptr<CEdit> m_pRenameEdit;
    canvas::CCompDevice* m_pRenaming = nullptr;
    // end of style, label and text commands

public:
    // device commands and key shortcuts (CTopologyViewDevices.cpp)
    // The device commands of the device menu, the map bars and the keys on
    // the current selection: a real device (or MPLS cloud, or traced
    // address) goes to the context helper with its name and sub type;
    // nothing selected, a drawing object or an unnamed device runs the
    // command's fallback with an empty name.
    afx_msg void OnDeviceCommand(UINT id);
    // Ctrl+U, Ctrl+T, Ctrl+G and Ctrl+R give 33913, 33048, 33050 and 33057.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The device type of a device component: the workspace's main and sub
    // type when the topology knows it, else its default symbol's. False for
    // anything but a device component.
    static bool DeviceTypeOf(const canvas::CCompBase* comp, const GlobalDevstock* topo, int& mainType,
                             int& subType);
    // The selection's first port label (value type 9): its device text
    // (the label's device name without "-<port>") and its port name; false,
    // both empty, when none is selected.
    bool SelectedPortLabel(std::string& device, std::string& port) const;
    // The text the live-access centre gets for a port label's device name.
    static std::string PortLabelDeviceText(const std::string& labelDevice, const std::string& port);

protected:
    afx_msg void OnLiveAccessForBrowserDevice();
    afx_msg void OnLiveAccessBetweenTwo();
    afx_msg void OnPingUnknownAddress();
    afx_msg void OnLiveAccessUnknownAddress();
    afx_msg void OnLiveAccessUnknownDevice();
    afx_msg void OnMapDevicesToLiveAccess();
    afx_msg void OnDevicesToLiveAccess();
    afx_msg void OnFixupRouteTable();
    afx_msg void OnNatTable();
    afx_msg void OnEndSystemToDeviceCentre();
    afx_msg void OnCallManagerToDeviceCentre();
    afx_msg void OnIpPhoneToDeviceCentre();
    afx_msg void OnPortLabelLiveAccess();
    afx_msg void OnPortLabelNetflow();
    afx_msg void OnIpSlaCommand();
    afx_msg void OnNetflowCommand();
    afx_msg void OnIpAccountingCommand();
    afx_msg void OnComputeMplsRoutingTable();
    afx_msg void OnViewMplsRoutingTable();
    // The selected device (the edit control's current one, else the first
    // selected) that the route-table commands take; null when none.
    canvas::CCompBase* RouteTableDevice() const;
    // The names of a path link's devices, joined by line feeds; empty when
    // the link holds no path.
    std::string PathLinkDeviceNames(canvas::CCompBase* link) const;
    // end of device commands and key shortcuts

public:
    // device lists, removal and the selection's workspace devices
    // (CTopologyViewDeviceLists.cpp)
    // 235 selected (else all) devices and 236 selected devices to the
    // device centre, 243 a route propagation, 244 the map's links to the
    // device centre; other codes do nothing.
    afx_msg void OnDeviceListCommand(UINT code);
    // The selected device components the workspace knows, LANs and WANs
    // left out: name to sub type.
    void GetSelectedWorkspaceDevices(std::map<std::string, int>& devices) const;
    // The selected device components' names (not deleted), in selection order.
    std::vector<std::string> SelectedDeviceNames() const;

protected:
    afx_msg void OnDeviceListSelectedOrAll() { OnDeviceListCommand(235); }
    afx_msg void OnDeviceListSelected() { OnDeviceListCommand(236); }
    afx_msg void OnRoutePropagationRequest();
    afx_msg void OnLinkListToCentre() { OnDeviceListCommand(244); }
    // Delete (33129): one selected object; an end system is asked about and
    // leaves the workspace too.
    afx_msg void OnDeleteSelectedObject();
    afx_msg void OnRemoveSelectedDevices();
    afx_msg void OnRemoveMplsCloud();
    afx_msg void OnChangeDeviceSubType(UINT id);
    afx_msg void OnRemoveDevicesFromWorkspace();
    afx_msg void OnDeviceListToCentreWithOwner();
    afx_msg void OnDeviceListToCentre();
    afx_msg void OnIpAccountingForSelection();
    // The workspace's removal of the named devices; its error text is shown.
    void RemoveWorkspaceDevices(const std::vector<std::string>& names);
    // end of device lists, removal and the selection's workspace devices

public:
    // command results, live access and note hyperlinks
    // (CTopologyViewResults.cpp, CTopologyViewHyperlinks.cpp)
    // Follows the note's hyperlink: a show-command result, a stored result,
    // an address, an attached file or a one-IP table. Nothing for null.
    void FollowHyperlink(canvas::CCompRichTextHyperlink* note);
    // A link that is not of kind 0 (whose fields are the note's own).
    void RunHyperlinkAction(const canvas::HyperlinkParams& params, int kind, const std::string& text);
    // A note with the record's hyperlink at (70, 50), one undo step; true for
    // a null record, false without a map or for a record of another map.
    virtual bool AddDMemoWithHyperlink(const maps::HyperlinkNoteRecord* record);
    // After a release that did not move anything: the hyperlink of a note
    // under the point is followed (with a workspace open). True when one was.
    bool FollowClickedHyperlink(CPoint point);

protected:
    // Message 0x4B2 (lParam a lent maps::HyperlinkRequestPayload): 1 when
    // the link was run, 0 for no record, a wrong one or kind -1.
    afx_msg LRESULT OnHyperlinkRequest(WPARAM wParam, LPARAM lParam);
    void CarryOutHyperlink(const maps::HyperlinkStep& step);
    // The devices of the selection or the map, handed to live access, to the
    // stored show-command results of the map or of the workspace, and to the
    // result of one device.
    afx_msg void OnLiveAccessForMapObjects();
    afx_msg void OnShowMapDataResults();
    afx_msg void OnShowWorkspaceDeviceResults();
    afx_msg void OnShowDeviceCommandResult();
    // The members of the map's device groups, once each, that are not yet in
    // names and whose type allows show commands.
    void AddDeviceGroupMembers(std::vector<std::string>& names) const;
    // end of command results, live access and note hyperlinks

public:
    // map state commands and the instant monitor (CTopologyViewMonitor.cpp)
    // Restarts a running instant monitor in mode 1 after the map changed; a
    // monitor that does not come back is stopped.
    void RestartInstantMonitor() override;
    // What the monitor module reports to the view: a monitor document was
    // deleted (its component goes), monitoring of a device (message 2561)
    // or an interface (2562) ended (its value labels go). 1 when done.
    int RemoveMonitorComponentOf(std::uint64_t monitorId);
    int RemoveMonitorLabelsOf(UINT message, std::uint64_t mapId, const std::string& device,
                              const std::string& port);
    // A double-click on a monitor component opens its monitor.
    void OpenMonitorComponent();

protected:
    afx_msg void OnToggleMapLock();
    afx_msg void OnToggleMapNotePane();
    afx_msg void OnUpdateToggleMapNotePane(CCmdUI* pCmdUI);
    // Message 0x4AA: the running instant monitor restarts in mode 2; 1.
    afx_msg LRESULT OnRestartMonitorRequest(WPARAM wParam, LPARAM lParam);
    void RestartMonitor(int mode);
    // end of map state commands and the instant monitor

public:
    // the search for maps that hold the map's devices (CTopologyViewMapSearch.cpp)
    // Shows the relevant-maps finder at the screen point for the selected
    // devices (all of the map's when none is selected); false when nothing
    // was searched or found.
    bool SearchMapObjects(CPoint point);
    bool IsSimilarMapsDlgOpen() const;
    // The view's finder, created hidden on first use; null when it cannot be.
    CDlgSimilarVisios* GetSimilarMapsDlg();

protected:
    // mapcommands::kMsgSearchMapObjects from the map and bar targets.
    afx_msg LRESULT OnSearchMapObjectsRequest(WPARAM wParam, LPARAM lParam);
    std::vector<std::string> MapSearchNames() const;
    // Puts the finder away when it has a window: a click on the map, the
    // view giving way to another view.
    void HideSimilarMapsDlg();
    // After a wheel zoom: the finder goes at or below the zoom of the
    // user's "canvas.ini" ("RelevantMap", "Show"; 3.0).
    void HideSimilarMapsDlgAfterZoom();
    struct SimilarMapsDlgDeleter {
        void operator()(CDlgSimilarVisios* finder) const;
    };
    std::unique_ptr<CDlgSimilarVisios, SimilarMapsDlgDeleter> m_pSimilarMapsDlg;
    // end of the search for maps

protected:
    void PostNcDestroy() override;

    std::unique_ptr<CXTTipWindowEx> m_pTipWnd;
    std::unique_ptr<CZoomWnd> m_zoomWnd;
    std::unique_ptr<CMapNoteWnd> m_pNoteWnd;
    std::unique_ptr<CMapDataWnd> m_pDataWnd;
    std::unique_ptr<TopEventSubscriber> m_pEventSubscriber;
    std::unique_ptr<TopMessageReceiver> m_pMessageReceiver;
    int m_nMessageReceiverId = -1;
    const canvas::CCompBase* m_pTipComp = nullptr;

    bool m_bShowTip = true;
    bool m_bMonitorChartActive = false;
    CPoint m_ptRightClick;

    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVerifyMap();
    afx_msg void OnToggleDatasetPane();
    afx_msg void OnUpdateToggleDatasetPane(CCmdUI* pCmdUI);
    afx_msg void OnRunProcedureOnDevices();
    afx_msg void OnRunProcedureOnLink();
    afx_msg void OnUpdateSaveMap(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
    std::shared_ptr<QObject> m_dropFilter;
};
