// The base view of a map page: it shows one CNetMap, zooms and scrolls it,
// turns mouse and keys into edit-control actions, undoes and redoes them, and
// offers every command routed to it to the command targets registered under
// their slot numbers.
#pragma once

#include "canvas/CMapEditCtrl.h"
#include "canvas/MapViewport.h"
#include "chartroom/MapNeighbours.h"
#include "chartroom/MapOpContext.h"
#include "corelib/QVGuid2.h"

#include "mfc/CView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GlobalDevstock;
class DeviceList;
class AutoLinkFilter;
class CTopologyBaseDoc;
class CDlgExtendNeighbor;
class CDlgExtendSiteNeighbor;
class CEdit;
namespace canvas {
class CNetMap;
class CCompBase;
class CCompDevice;
class CCompLabel;
class CCompText;
} // namespace canvas

namespace chartroom {

// How dragging and zooming move a page's scroll position, apart from any
// window. Points are client points, scroll positions zoomed map points.
class MapScrollRules {
public:
    // The page follows the mouse from last to now; on an axis where the whole
    // zoomed map fits the client area the position stays 0.
    static CPoint PanTarget(CPoint scroll, CPoint last, CPoint now, CSize client, CSize zoomed);
    // The position after zooming from zoom back to 100 %, keeping the map
    // point under the client point where it is (quotients truncated).
    static CPoint ResetZoomScroll(CPoint scroll, CPoint point, double zoom);
};

// What one turn of the wheel does on a map page.
enum class WheelAction {
    Ignore,         // not handled: a symbol is being placed or the map is grabbed
    ScrollSideways, // Shift
    Scroll,         // the scroll view's own wheel handling
    ZoomIn,
    ZoomOut,
    Nothing, // a zooming turn of no distance
};
// zoomMode is the user's "HandleMap" "ZoomMode": 0 the wheel always zooms,
// any other value scrolls and zooms only with Ctrl.
WheelAction ChooseWheelAction(UINT flags, short delta, int zoomMode, bool placing, bool panning);

} // namespace chartroom

class CTopologyBaseView : public CScrollView {
    DECLARE_DYNCREATE(CTopologyBaseView)
public:
    CTopologyBaseView();
    ~CTopologyBaseView() override;

    CTopologyBaseDoc* GetDocument() const;
    canvas::CNetMap* GetNetMap() const { return m_pNetMap; }
    void SetNetMap(canvas::CNetMap* map);
    canvas::CMapEditCtrl* GetMapEditCtrl() { return &m_editCtrl; }

    // Keeps the target for the view's life (and frees it with the view); a
    // second target under the same type replaces the first. Returns the type.
    int RegisterCmdTarget(int type, CCmdTarget* target);
    CCmdTarget* GetCmdByType(int type) const;
    // A key that gives a command (the accelerators the menus show): pressed
    // in the view, the command is sent when one of the view's targets takes
    // it now (a device command with one device selected), else nothing.
    void SetKeyCommand(UINT virtualKey, bool control, UINT command);
    // The view's own message map first, then the targets in type order, then
    // the document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The map is operated under the open workspace: the context holds its
    // network document (null while no workspace is open).
    BOOL GetMapOpContext(MapOpContext* context) const;
    // The open workspace's topology, or null.
    GlobalDevstock* GetCurrentGlobalDevstock() const;
    // The names of the live devices of the map, in map order.
    void GetMapDeviceNames(std::vector<std::string>& names) const;
    // An overview site map is the map page the overview command draws (named
    // "Overview Map"); it shows sites rather than devices.
    bool IsOverviewSiteMap() const;
    static constexpr const char* kOverviewMapName = "Overview Map";
    void OnUpdateCmdUI_BaselineActive(CCmdUI* pCmdUI);
    void OnUpdateCmdUI_BaselineOpen(CCmdUI* pCmdUI);
    void OnUpdateBaselineOpenAndL3Map(CCmdUI* pCmdUI);

    // Tool 0 with true leaves drawing to the edit control; 0 with false
    // switches drawing off; other numbers select the view's own draw tools:
    // the polyline and the curve, which a drag draws (and the free hand,
    // tool 8, drawn as the edit control's shape 8).
    static constexpr int kToolFreehand = 8;
    static constexpr int kToolPolyline = 102;
    static constexpr int kToolCurve = 103;
    void SetDrawToolType(int tool, bool flag);
    int GetDrawToolType() const { return m_drawTool; }
    // The shape or tool the map's drawing button draws next: codes up to 100
    // are the edit control's shapes, higher ones the view's draw tools; 104
    // until one is chosen.
    static constexpr int kNoDrawShapeChosen = 104;
    void SetCurrentDrawShape(int code) { m_nDrawShape = code; }
    int GetCurrentDrawShape() const { return m_nDrawShape; }

    // The selection mode (0 hand, 1 area select, 2 multiple select) and
    // whether dragging empty map space pans; the map commands set both.
    virtual void SetSelectMode(int mode, bool panOnDrag);
    virtual int GetSelectMode() const { return m_selectMode; }
    bool IsPanOnDrag() const { return m_bPanOnDrag; }
    // A drag of the map with the left or middle button is in progress.
    bool IsPanning() const { return m_bPanning; }
    void SetPanning(bool panning) { m_bPanning = panning; }

    // Zoom, kept between 5 % and 500 %, and the conversions the mouse needs.
    void OnSetZoom(double zoom);
    // One zoom step in (32819) or out (32820) by kZoomStep around a client
    // point.
    static constexpr UINT kCmdZoomIn = 32819;
    static constexpr UINT kCmdZoomOut = 32820;
    static constexpr double kZoomStep = 1.25;
    void ZoomStep(UINT nID, CPoint anchor);
    // Zooms so that the map point under the client point stays under it.
    void ZoomAt(double zoom, CPoint anchor);
    // Gives the page the size of what it holds, plus a margin; not undoable.
    void ReCropMapSize();
    // The names of the page's live devices and of the interfaces its links
    // end on ("device:interface"), each sorted; a drawing compares them
    // before and after (CTopologyBaseViewPaths.cpp).
    void GetDevicesAndIfs(std::vector<std::string>& devices, std::vector<std::string>& interfaces) const;
    // Scrolls so that the component's centre is in the middle of the view.
    void CenterComp(const canvas::CCompBase* comp);
    // A drawing added devices or interfaces to the page: the lists after and
    // before it. The map view gives the page room for them.
    virtual void OnDevicesDrawn(const std::vector<std::string>& devicesAfter,
                                const std::vector<std::string>& devicesBefore,
                                const std::vector<std::string>& interfacesAfter,
                                const std::vector<std::string>& interfacesBefore);
    // Draws the workspace topology's links between the selected devices that
    // the page does not show yet, with the given width: into bundle when one is
    // given, else as an undo step of their own. Returns how many were added.
    int AutoLinkSelected(int width, canvas::CXCmdMultiple* bundle = nullptr);
    // The same under the given rules: flag draws the links of both layers;
    // drawLans draws a LAN two devices share that the page lacks (without a
    // filter); layer -1 is the page's own layer, 2 or 3 that one; filter
    // restricts the links (chartroom/AutoLinkFilter.h); lansOnMap lets the
    // LANs and clouds the page shows take links; wholeMap links every device
    // of the page when nothing is selected. Returns how many were added.
    int AutoLinkSelected(int width, bool flag, bool drawLans, canvas::CXCmdMultiple* bundle, int layer,
                         AutoLinkFilter* filter, bool lansOnMap, bool wholeMap);
    // Brings the page's devices up to the workspace topology: the links the
    // workspace has between devices of the page and the page lacks are drawn
    // into bundle (the caller owns the undo step). Returns what was added.
    int UpdateByWorkspaceTopo(canvas::CXCmdMultiple* bundle, int flag);
    // Shows the result of the page's last comparison with the workspace
    // (the marks of devices that failed it, while the page shows them).
    void DGraphValidate(canvas::CXCmdMultiple* bundle, bool flag);

    // Neighbours from the workspace topology: the named ones (every one
    // when names is empty) are drawn around the device with their links, as
    // one undo step. Refused on a read-only map. Returns what was added.
    int ExtendNeighbours(const std::string& device, const std::vector<std::string>& names = {},
                         chartroom::NeighbourKind kind = chartroom::NeighbourKind::MapLayer);
    // Draws the named workspace devices onto the page with their links and
    // lays it out; the additions are one undo step. Returns what was added.
    int DiagramDeviceNames(const std::vector<std::string>& names);
    // The double-click and bar forms: every neighbour of the device on the
    // map's layer (IP neighbours also for clouds, LANs and end systems).
    int OnExtendNeighbour(const canvas::CCompDevice* device);
    int OnExtendIPNeighbour(const canvas::CCompDevice* device);
    int OnExtendL2Neighbor(const canvas::CCompDevice* device);
    int OnExtendSwitchAllNeighbors(const canvas::CCompDevice* device);
    // The addresses the ARP tables of the device's LANs (a LAN symbol's own
    // LAN) hold that no workspace device owns, drawn around it as unknown
    // devices linked to it, one undo step. Returns how many were added.
    int OnExtendUnKnowDeviceOnLan(const canvas::CCompDevice* device);
    // The view's neighbour windows, made on first use and kept with the view.
    CDlgExtendNeighbor* GetDlgExtendNeighbor();
    CDlgExtendNeighbor* GetDlgExtendNeighborL2();
    CDlgExtendNeighbor* GetDlgExtendNeighborMpls();
    // Hides those that exist (IP, MPLS, layer 2, site).
    void HideExtendNeighbourWindows();

    // Sites of the workspace: the names of the devices of the named site
    // (without regard to case), in the site's order; false when the
    // workspace knows no such site. The base view knows none; the map view
    // asks the open workspace.
    virtual bool GetSiteDeviceNames(const std::string& site, std::vector<std::string>& names) const;
    // Shows the selection in the main window's property pane (with activate
    // and nothing selected, the map). The base view has no pane; the map view
    // fills it, after a click and after an edit typed into the page.
    virtual void ShowSelectionProperties(bool /*activate*/) {}
    // The site object of that name on the page, or null.
    canvas::CCompBase* FindSiteObject(const std::string& site) const;
    // A site's neighbours from the workspace topology: the named ones (every
    // one when names is empty) are drawn around the site object with their
    // links, as one undo step. Refused on a read-only map. Returns what was
    // added.
    int ExtendSiteNeighbours(const std::string& site, const std::vector<std::string>& names = {});
    // The view's site-neighbour window, made on first use and kept with the
    // view.
    CDlgExtendSiteNeighbor* GetDlgExtendSiteNeighbor();

    // The port under the mouse, drawn highlighted on the page.
    void HighlightPort(const std::string& device, const std::string& port);
    void ClearPortHighlight();
    double GetZoom() const { return m_viewport.GetZoom(); }
    canvas::MapViewport GetViewport() const;
    CPoint ClientToMap(CPoint client) const;
    canvas::CCompBase* HitTest(CPoint client) const;
    void GetAddPoint(CPoint& point) const;

    // The map's active path (a saved path object the path commands work
    // on): its id (the null id when none) and its kind (1 point-to-point).
    // CalcCompState marks the active path's objects after a change.
    QVGuid2 GetActivePathletID() const { return m_activePathlet; }
    void SetActivePathletID(QVGuid2 id) { m_activePathlet = id; }
    int GetActivePathletType() const { return m_activePathletType; }
    void SetActivePathletType(int type) { m_activePathletType = type; }
    void CalcCompState();
    void SyncScrollBar();

    // Set while a page that came without devices has had nothing dropped on
    // it: the first drop of a single device then offers its neighbours.
    bool IsFirstDrop() const { return m_bFirstDrop; }
    void SetFirstDrop(bool first) { m_bFirstDrop = first; }

    // Undo and redo of one user action: the quick-access commands, and
    // Ctrl+Z and Ctrl+Y on the view itself. Both are refused on a read-only
    // map and while the mouse drags something.
    static constexpr UINT kCmdUndo = 32987;
    static constexpr UINT kCmdRedo = 32986;
    void OnFileUndo();
    void OnFileRedo();
    void OnUpdateFileUndo(CCmdUI* pCmdUI);
    void OnUpdateFileRedo(CCmdUI* pCmdUI);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Highlights the named devices (and the links between two of them), or
    // takes the highlight off them; ClearAllHighlight takes it off everything.
    void HighlightDevices(const std::vector<std::string>& names, bool on);
    void ClearAllHighlight();
    // Device groups on the page: the group's devices are lit and drawn on
    // the group's colour, a colour category of the group's name that the
    // legend lists; keepOthers false takes the other groups' highlight off
    // first. NoHighlightDeviceList takes one group's highlight off.
    void HighlightDeviceList(const DeviceList& group, bool keepOthers);
    void NoHighlightDeviceList(const DeviceList& group);
    static constexpr const char* kDeviceGroupCategory = "DeviceGroup";
    // The colour a group is drawn on: its own, or one of a fixed set by the
    // number of groups lit before it when it has none.
    static QColor DeviceGroupColour(unsigned colorRef, int index);
    // The legend of the page's colour categories, drawn in the view's
    // top-left corner while it is shown; the legend button toggles it.
    void OnBtnClickedLegend();
    void ShowLegend(bool show);
    bool IsShowLegend() const { return m_bShowLegend; }
    bool IsLengendVisible() const { return m_bShowLegend; }
    // Whether a monitor chart was shown from the page; the map view keeps
    // the flag, the monitor commands clear it when the instant monitor stops.
    virtual void SetMonitorChartActive(bool /*active*/) {}
    // Lights up the devices of the page whose configurations in the
    // workspace run a dynamic routing protocol, and the links between them;
    // returns how many devices.
    int OnHighlightBothProtocol();
    // Lights up the links of the page at the ports that spanning tree
    // blocks, as the workspace's STP tables give them, and their devices;
    // returns how many ports (CTopologyBaseViewLayer2Highlight.cpp).
    int OnHighlightSTPBlockedports();

    // Text (32893): the next press on the page puts a text there and opens
    // its editor. Refused on a read-only map.
    static constexpr UINT kCmdDrawText = 32893;
    void OnDrawText();
    void OnUpdateDrawText(CCmdUI* pCmdUI);
    // Export (3976): the page as a picture file (PNG, JPEG or BMP) the
    // engineer names.
    static constexpr UINT kCmdExportPicture = 3976;
    void OnExportPicture();
    void OnUpdateExportPicture(CCmdUI* pCmdUI);
    // Writes the page's picture; the format follows the file's extension
    // (PNG when it has none of the known ones). False when nothing was written.
    bool ExportPicture(const std::string& path) const;
    // Opens the editor of a text the last press placed; the map view calls
    // it once it has taken the focus for the press.
    void EditJustPlacedText();

    // In-place editing of a text, a map note or a free label in an edit
    // control over it. Ending it writes a changed text back as one undo
    // step; Escape in the editor cancels, the editor losing the focus ends it.
    bool StartTextEditing(canvas::CCompText* text);
    bool StartLabelEditing(canvas::CCompLabel* label);
    static constexpr UINT kInPlaceEditId = 7110;
    void EndEditing();
    void CancelEditing();
    canvas::CCompText* GetEditingText() const;
    canvas::CCompBase* GetEditingObject() const { return m_pEditing; }
    CEdit* GetTextEditCtrl() const { return m_pTextEdit.get(); }

    // Print and Print Preview of the page shown, fitted to one sheet.
    static constexpr UINT kCmdFilePrint = 57607;
    static constexpr UINT kCmdFilePrintPreview = 57609;
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI* pCmdUI);

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Ctrl zooms around the cursor; otherwise the scroll view's scrolling.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

protected:
    canvas::CNetMap* m_pNetMap = nullptr;
    canvas::CMapEditCtrl m_editCtrl;
    canvas::MapViewport m_viewport;
    int m_drawTool = 0;
    int m_nDrawShape = kNoDrawShapeChosen;

private:
    int HitTolerance() const;
    bool StartInPlaceEditing(canvas::CCompBase* comp, const CRect& rect);
    // Runs draw (which adds to the page what the workspace topology gives)
    // as one undo step; refused without a map or topology, or on a
    // read-only map. Returns what draw added.
    int DrawFromTopology(const std::function<int(const GlobalDevstock&, canvas::CXCmdMultiple&)>& draw);
    void FinishTextEditing(bool keep);
    std::map<int, std::unique_ptr<CCmdTarget>> m_cmdTargets;
    std::map<std::pair<UINT, bool>, UINT> m_keyCommands;
    QVGuid2 m_activePathlet;
    int m_activePathletType = 0;
    int m_selectMode = 0;
    bool m_bPanOnDrag = true;
    bool m_bPanning = false;
    bool m_bFirstDrop = false;
    bool m_bShowLegend = false;
    std::unique_ptr<CEdit> m_pTextEdit;
    canvas::CCompBase* m_pEditing = nullptr;
    std::unique_ptr<CDlgExtendNeighbor> m_dlgExtendNeighbor;
    std::unique_ptr<CDlgExtendNeighbor> m_dlgExtendNeighborL2;
    std::unique_ptr<CDlgExtendNeighbor> m_dlgExtendNeighborMpls;
    std::unique_ptr<CDlgExtendSiteNeighbor> m_dlgExtendSiteNeighbor;
    DECLARE_MESSAGE_MAP()
};
